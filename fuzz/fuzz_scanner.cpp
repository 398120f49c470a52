// Fuzz target for the highlighter's scanner: any bytes in any language style
// without a crash, every style is a known one, and styling resumed at a line
// start from the state recorded there gives the same styles as styling the
// whole text (what an editor relies on when it restyles only some lines).
#include "core/highlight/scanner.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kalamo::highlight;

namespace {
struct Starts : LineStateSink
{
    std::vector<std::pair<int, int>> at;
    void lineStart(int offset, int state) override { at.emplace_back(offset, state); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const LexMode mode = LexMode(data[0] % 7);
    const char *text = reinterpret_cast<const char *>(data + 2);
    const int length = int(size - 2);

    std::vector<unsigned char> styles(size_t(length) + 1, 0xEE);
    Starts starts;
    const int end = lexText(mode, text, length, 0, styles.data(), &starts);
    (void)end;
    if (styles[size_t(length)] != 0xEE)
        abort(); // wrote past the end
    for (int i = 0; i < length; ++i)
        if (styles[size_t(i)] >= StyleCount)
            abort();

    int previous = 0;
    for (const auto &[offset, state] : starts.at) {
        if (offset <= previous - 1 || offset > length)
            abort();
        previous = offset;
    }
    if (!starts.at.empty()) {
        const auto &[offset, state] = starts.at[data[1] % starts.at.size()];
        std::vector<unsigned char> again(size_t(length - offset) + 1, 0xEE);
        lexText(mode, text + offset, length - offset, state, again.data());
        for (int i = 0; i < length - offset; ++i)
            if (again[size_t(i)] != styles[size_t(offset + i)])
                abort();
    }
    return 0;
}
