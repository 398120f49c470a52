#pragma once
// The useful tips: a text that begins with an empty line; every tip is an
// empty line, its title line and its text lines up to the next empty line.
// Tip n (from 1) is the block after the n-th empty line.
#include <QString>
#include <QStringList>

namespace kalamo {

struct Tip
{
    QString title;
    QStringList lines;
};

class TipsText
{
public:
    explicit TipsText(const QString &text);

    // The number of empty lines.
    int count() const { return int(m_starts.size()); }
    // The number of the tip to show for `n`: above the count it is 1, 0 (or
    // less) the count.  0 when there are no tips.
    int normalise(int n) const;
    // Tip n after normalise(); empty without tips.
    Tip tip(int n) const;
    // The text lines each followed by CR LF.
    QString body(int n) const;
    // The title and the text, for the clipboard.
    QString clipboardText(int n) const;
    const QString &text() const { return m_text; }

private:
    QString m_text;
    QStringList m_lines;
    QList<int> m_starts; // line index of each empty line
};

// The program's own tips.
const QString &builtinTips();

} // namespace kalamo
