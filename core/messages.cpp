#include "core/messages.h"

#include "varnel/safefile.h"

#include <QFile>

namespace kalamo {

namespace {
QStringList g_tables[Messages::TableCount];
const char *const g_names[Messages::TableCount] = {"words", "egy", "mes", "mhelp", "mHibabejelento"};
} // namespace

QString Messages::tableName(Table t)
{
    return QString::fromLatin1(g_names[t]);
}

bool Messages::load(const QString &programDir)
{
    bool ok = true;
    for (int t = 0; t < TableCount; ++t) {
        const std::optional<QByteArray> bytes =
            readOwnFile(programDir + QStringLiteral("Lang/") + tableName(Table(t)) + QStringLiteral(".txt"),
                        FileLimit::List);
        QStringList lines;
        if (bytes) {
            QString text = QString::fromUtf8(*bytes);
            // A hand-edited table may carry a byte order mark or CR LF line ends.
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            text.remove(QLatin1Char('\r'));
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            if (!text.isEmpty())
                lines = text.split(QLatin1Char('\n'));
        } else {
            ok = false;
        }
        g_tables[t] = lines;
    }
    return ok;
}

const QStringList &Messages::table(Table t)
{
    return g_tables[t];
}

QString Messages::line(Table t, int index)
{
    const QStringList &l = g_tables[t];
    return index >= 0 && index < l.size() ? l[index] : QString();
}

} // namespace kalamo
