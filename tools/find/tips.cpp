/*
 * Splits a tips text into lines and records every blank line as the start of one tip, so tip n is
 * the block after the n-th blank line. tip() turns a wrapped-around number into a title and text
 * lines, and body() and clipboardText() rebuild CR LF text from that split.
 */
#include "tools/find/tips.h"

namespace kalamo {

TipsText::TipsText(const QString &text)
    : m_text(text)
{
    QString t = text;
    // Normalising to LF first means no title or text line keeps a stray CR after the split on LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = t.split(QLatin1Char('\n'));
    // A final line break does not begin one more tip.
    if (m_lines.size() > 1 && m_lines.last().isEmpty() && t.endsWith(QLatin1Char('\n')))
        m_lines.removeLast();
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].trimmed().isEmpty())
            m_starts << i;
}

int TipsText::normalise(int n) const
{
    if (count() == 0)
        return 0;
    if (n > count())
        return 1;
    if (n <= 0)
        return count();
    return n;
}

Tip TipsText::tip(int n) const
{
    n = normalise(n);
    Tip t;
    if (n == 0)
        return t;
    const int start = m_starts[n - 1] + 1;
    // The last tip runs to the end of the lines. For example, with lines "", "A", "x", "", "B",
    // "y", the starts are 0 and 3, and tip 2 spans 4..6: its title is "B" and its lines are just
    // "y".
    const int end = n < count() ? m_starts[n] : int(m_lines.size());
    // start equals end when a separator is the last line, and that tip stays empty.
    if (start < end)
        t.title = m_lines[start];
    for (int i = start + 1; i < end; ++i)
        t.lines << m_lines[i];
    return t;
}

QString TipsText::body(int n) const
{
    QString out;
    for (const QString &line : tip(n).lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

QString TipsText::clipboardText(int n) const
{
    const Tip t = tip(n);
    if (t.title.isEmpty() && t.lines.isEmpty())
        return {};
    return t.title + QStringLiteral("\r\n") + body(n);
}

} // namespace kalamo
