// Fuzz target for the document byte layer: any file bytes decode without a
// crash; a load called exact encodes back to the very same bytes; a load that
// is not exact says why; any editor text either encodes in each format or is
// refused with a reason, and what a wide encoding wrote reads back.
#include "core/doccodec.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));

    // File bytes -> editor bytes -> file bytes.
    const DocBytes d = decodeDocument(raw, DocEol(size % 3));
    if (d.exact) {
        QByteArray back;
        if (!encodeDocument(d.editorBytes, d.format, &back) || back != raw)
            abort();
    } else if (d.problem.isEmpty()) {
        abort();
    }
    // Only UTF-8 documents may hold bytes that are not UTF-8 in the editor.
    if (d.format.encoding != DocEncoding::Utf8 && !docIsValidUtf8(d.editorBytes))
        abort();
    if (docIsWideEncoding(d.format.encoding) && !d.format.bom)
        abort();
    (void)docEncodingName(d.format);
    (void)docEolName(d.format);

    // The input as editor text, saved in every format.
    static const DocEncoding all[] = {DocEncoding::Utf8,    DocEncoding::Windows1250, DocEncoding::Iso8859_2,
                                      DocEncoding::Utf16Le, DocEncoding::Utf16Be,     DocEncoding::Utf32Le,
                                      DocEncoding::Utf32Be};
    for (DocEncoding enc : all) {
        DocFormat f;
        f.encoding = enc;
        f.bom = docIsWideEncoding(enc) || (size & 1);
        QByteArray out;
        QString error;
        if (!encodeDocument(raw, f, &out, &error)) {
            if (error.isEmpty() || enc == DocEncoding::Utf8)
                abort();
            continue;
        }
        if (!docIsWideEncoding(enc))
            continue;
        // A wide file holds only code points: it comes back exactly.  (A
        // UTF-16 LE text that begins with U+0000 may read as UTF-32 LE; its
        // bytes still come back.)
        const DocBytes again = decodeDocument(out);
        if (!again.exact)
            abort();
        const bool ambiguous = enc == DocEncoding::Utf16Le && raw.startsWith('\0');
        if (!ambiguous && (again.format.encoding != enc || again.editorBytes != raw))
            abort();
    }

    (void)docDeclaredCharset(raw);
    bool mixed = false;
    (void)docDetectEol(raw, &mixed);
    return 0;
}
