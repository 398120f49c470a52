/*
 * Converts between the editor's UTF-8 byte positions and the program's character counts by asking
 * the Scintilla component, clamping the positions it is given to the text first. textCharCount
 * counts a QString the same way without an editor. textBetween and charAtByte read a byte range
 * back into a QString.
 */
#include "editing/charpos.h"

#include <Qsci/qsciscintilla.h>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

long length(const QsciScintilla *ed)
{
    return ed->SendScintilla(Sci::SCI_GETLENGTH);
}
} // namespace

long editorCharCount(const QsciScintilla *ed)
{
    return ed->SendScintilla(Sci::SCI_COUNTCHARACTERS, 0UL, length(ed));
}

long textCharCount(const QString &text)
{
    long n = 0;
    // A valid surrogate pair counts once: a QString of "a" followed by one pair has size 3 and
    // gives 2. A lone surrogate counts as one character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

long moveByChars(const QsciScintilla *ed, long bytePos, long delta)
{
    const long len = length(ed);
    // A delta of zero only clamps, so a byte position of 15 in a 10-byte text gives 10.
    bytePos = qBound(0L, bytePos, len);
    if (delta == 0)
        return bytePos;
    const long r = ed->SendScintilla(Sci::SCI_POSITIONRELATIVE, static_cast<unsigned long>(bytePos), delta);
    // The editor answers -1 (some versions 0) when the move would leave the text.
    if (r < 0 || (r == 0 && delta > 0))
        return delta < 0 ? 0 : len;
    return r;
}

long bytePosOfChar(const QsciScintilla *ed, long charIndex)
{
    // Non-positive indexes map to the start; an index past the last character is clamped to the
    // length by moveByChars.
    if (charIndex <= 0)
        return 0;
    return moveByChars(ed, 0, charIndex);
}

long charIndexOfByte(const QsciScintilla *ed, long bytePos)
{
    bytePos = qBound(0L, bytePos, length(ed));
    // Counts the characters in [0, bytePos), so the end of the text gives editorCharCount.
    return ed->SendScintilla(Sci::SCI_COUNTCHARACTERS, 0UL, bytePos);
}

QString textBetween(const QsciScintilla *ed, long from, long to)
{
    const long len = length(ed);
    from = qBound(0L, from, len);
    to = qBound(0L, to, len);
    if (to <= from)
        return QString();
    // One byte more than the range, because SCI_GETTEXTRANGE writes a terminating NUL; chop(1)
    // drops it before decoding.
    QByteArray buf(to - from + 1, '\0');
    ed->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, buf.data());
    buf.chop(1);
    return QString::fromUtf8(buf);
}

QChar charAtByte(const QsciScintilla *ed, long bytePos)
{
    const long len = length(ed);
    if (bytePos < 0 || bytePos >= len)
        return QChar();
    // SCI_POSITIONAFTER gives the start of the next character. qMax makes sure at least one byte
    // is read, and a four-byte character decodes to two QChars, of which at(0) is the high
    // surrogate.
    const long next = ed->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(bytePos));
    const QString s = textBetween(ed, bytePos, qMax(next, bytePos + 1));
    return s.isEmpty() ? QChar() : s.at(0);
}

} // namespace kalamo
