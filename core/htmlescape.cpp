#include "core/htmlescape.h"

namespace kalamo {

namespace {
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QString escaped(const QString &s, bool attribute)
{
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('&')) {
            if (const qsizetype ref = htmlReferenceAt(s, i)) {
                out += QStringView(s).mid(i, ref);
                i += ref - 1;
            } else {
                out += QLatin1String("&amp;");
            }
        } else if (c == QLatin1Char('<')) {
            out += QLatin1String("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
        } else if (attribute && c == QLatin1Char('"')) {
            out += QLatin1String("&quot;");
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

qsizetype htmlReferenceAt(const QString &s, qsizetype i)
{
    if (i >= s.size() || s.at(i) != QLatin1Char('&'))
        return 0;
    qsizetype j = i + 1;
    if (j < s.size() && s.at(j) == QLatin1Char('#')) {
        ++j;
        const bool hex = j < s.size() && (s.at(j) == QLatin1Char('x') || s.at(j) == QLatin1Char('X'));
        if (hex)
            ++j;
        const qsizetype digits = j;
        while (j < s.size() && (hex ? isHexDigit(s.at(j)) : s.at(j).isDigit()))
            ++j;
        if (j == digits)
            return 0;
    } else {
        const qsizetype letters = j;
        while (j < s.size() && s.at(j).unicode() < 128 && s.at(j).isLetterOrNumber())
            ++j;
        if (j == letters || !s.at(letters).isLetter())
            return 0;
    }
    return j < s.size() && s.at(j) == QLatin1Char(';') ? j + 1 - i : 0;
}

QString htmlAttribute(const QString &value)
{
    return escaped(value, true);
}

QString htmlText(const QString &text)
{
    return escaped(text, false);
}

QString htmlAttributeValueRead(const QString &value)
{
    static const struct
    {
        QLatin1String ref;
        QChar c;
    } plain[] = {{QLatin1String("&quot;"), QLatin1Char('"')}, {QLatin1String("&#34;"), QLatin1Char('"')},
                 {QLatin1String("&lt;"), QLatin1Char('<')},   {QLatin1String("&gt;"), QLatin1Char('>')},
                 {QLatin1String("&#39;"), QLatin1Char('\'')}};
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype ref = htmlReferenceAt(value, i);
        if (!ref) {
            out += value.at(i);
            continue;
        }
        const QStringView r = QStringView(value).mid(i, ref);
        bool done = false;
        for (const auto &p : plain) {
            if (r.compare(p.ref, Qt::CaseInsensitive) == 0) {
                out += p.c;
                done = true;
                break;
            }
        }
        if (!done && r.compare(QLatin1String("&amp;"), Qt::CaseInsensitive) == 0) {
            // "&amp;copy;" stands for the text "&copy;": it stays written so.
            QString rest = QStringLiteral("&") + value.mid(i + ref, 40);
            if (!htmlReferenceAt(rest, 0)) {
                out += QLatin1Char('&');
                done = true;
            }
        }
        if (!done)
            out += r;
        i += ref - 1;
    }
    return out;
}

} // namespace kalamo
