// Fuzz target for the profile-file reader: any bytes parse without a crash,
// and what the writer produces reads back to the same values.
#include "varnel/profile_core.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kalamo::ini;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Document doc(decodeText(bytes));
    // Read a few keys that the input may name.
    const QStringList lines = doc.lines();
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
        const QString &l = lines[i];
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq > 0)
            (void)doc.value(QStringLiteral("a"), l.left(eq));
    }
    (void)doc.list(QStringLiteral("a"), QStringLiteral("l"), false);
    (void)doc.list(QStringLiteral("a"), QStringLiteral("l"), true);
    (void)parseInt(QString::fromUtf8(bytes.left(40)));

    // A value written into the document reads back whole, and so does the
    // document after a trip through its bytes.
    const QString value = QString::fromUtf8(bytes.left(200)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    doc.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), value);
    if (doc.value(QStringLiteral("Fuzz"), QStringLiteral("Key")) != value)
        abort();
    Document again(decodeText(doc.toBytes()));
    if (again.value(QStringLiteral("Fuzz"), QStringLiteral("Key")) != doc.value(QStringLiteral("Fuzz"), QStringLiteral("Key")))
        abort();
    return 0;
}
