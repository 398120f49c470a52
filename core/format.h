#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// Fills the "%s" places of a message in order; surplus places stay empty.
inline QString fmt(const QString &tmpl, const QStringList &args)
{
    QString out;
    out.reserve(tmpl.size() + 32);
    int next = 0;
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == QLatin1Char('%') && i + 1 < tmpl.size() && tmpl[i + 1] == QLatin1Char('s')) {
            if (next < args.size())
                out += args[next];
            ++next;
            ++i;
        } else {
            out += tmpl[i];
        }
    }
    return out;
}

} // namespace kalamo
