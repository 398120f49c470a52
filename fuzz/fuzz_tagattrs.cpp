// Fuzz target for the tag attribute reader: any tag text parses without a
// crash into attributes whose positions lie in the text and follow each
// other; reading, recognising and link walking never fail on it.
#include "editing/tagattrs.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qsizetype index = text.isEmpty() ? 0 : qsizetype(data[0]) % (text.size() + 1);

    const QList<TagAttribute> attrs = parseTagAttributes(text);
    qsizetype last = 0;
    for (const TagAttribute &a : attrs) {
        if (a.start < last || a.end < a.start || a.end > text.size() || a.name.isEmpty())
            abort();
        if (!a.hasValue && !a.value.isEmpty())
            abort();
        last = a.end;
    }

    QStringList known;
    for (const char *name : {"href", "src", "size", "name", "noshade", "color"})
        (void)Tulaj(text, index, QString::fromLatin1(name), &known);
    for (const char *tag : {"font", "img", "a", "hr", "marquee", "body", "p"})
        (void)recogniseTag(text, index, QString::fromLatin1(tag), &known);
    (void)pendingExtraAttributes(text, &known, false);
    (void)pendingExtraAttributes(text, &known, true);
    (void)statusTextOf(text);
    (void)isColourCode(text);

    LinkReadOptions o;
    o.table = defaultLinkTable();
    o.localDrive = data[0] & 1;
    o.localRoot = QStringLiteral("/site");
    o.baseAddress = QStringLiteral("http://example.test/a/");
    for (const FoundLink &l : PropErtek_Keres(text, o))
        if (l.index < 0 || l.index >= text.size())
            abort();
    return 0;
}
