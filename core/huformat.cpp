#include "core/huformat.h"

#include <iterator>

namespace kalamo {

QString huNumber(qint64 n)
{
    const bool negative = n < 0;
    QString digits = QString::number(n).remove(QLatin1Char('-'));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(kHuGroupSeparator));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString huBytes(qint64 n)
{
    return huNumber(n) + QStringLiteral(" bájt");
}

QString huDataSize(qint64 n)
{
    if (n < 1024)
        return huBytes(n);
    static const char *const units[] = {"kB", "MB", "GB", "TB", "PB"};
    double v = double(n) / 1024.0;
    int unit = 0;
    while (v >= 1024.0 && unit + 1 < int(std::size(units))) {
        v /= 1024.0;
        ++unit;
    }
    // One decimal, rounded, with a decimal comma and grouped whole part.
    const qint64 tenths = qint64(v * 10.0 + 0.5);
    return huNumber(tenths / 10) + QLatin1Char(',') + QString::number(tenths % 10) + QLatin1Char(' ')
           + QLatin1String(units[unit]);
}

QString huDate(const QDate &d)
{
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1. %2. %3.")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString huTime(const QTime &t, bool seconds)
{
    if (!t.isValid())
        return QString();
    QString s = QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (seconds)
        s += QStringLiteral(":%1").arg(t.second(), 2, 10, QLatin1Char('0'));
    return s;
}

QString huDateTime(const QDateTime &t, bool seconds)
{
    if (!t.isValid())
        return QString();
    return huDate(t.date()) + QLatin1Char(' ') + huTime(t.time(), seconds);
}

} // namespace kalamo
