/*
 * Converts between marked test text and editor bytes. Marks are stripped and "\n" is rewritten to
 * the chosen line break to get document bytes, and a mark's byte position is the size of the
 * document bytes before it. setMarks() applies those positions through Scintilla messages, and
 * markedBytes() goes the other way by inserting marks at the caret and anchor.
 */
#include "tests/support/markedtext.h"

#include "core/docscintilla.h"

#include <Qsci/qsciscintilla.h>

namespace kalamo::test {

namespace {

using Sci = QsciScintillaBase;

QString withoutMarks(const QString &marked)
{
    QString plain = marked;
    return plain.remove(QLatin1Char('|')).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

void setMarks(QsciScintilla *ed, const QString &marked, DocEol eol)
{
    // A selection wins over a caret, so "|" is ignored when "{" is present. SCI_SETSEL takes the
    // anchor first, so the caret ends at "}".
    const long open = markAt(marked, QLatin1Char('{'), eol);
    if (open >= 0) {
        const long close = markAt(marked, QLatin1Char('}'), eol);
        ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(open), close);
        return;
    }
    const long caret = markAt(marked, QLatin1Char('|'), eol);
    if (caret >= 0)
        ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    else
        ed->SendScintilla(Sci::SCI_DOCUMENTEND);
}

} // namespace

QByteArray eolBytes(DocEol eol)
{
    switch (eol) {
    case DocEol::CrLf:
        return QByteArrayLiteral("\r\n");
    case DocEol::Lf:
        return QByteArrayLiteral("\n");
    case DocEol::Cr:
        return QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\r\n");
}

QByteArray docBytes(const QString &marked, DocEol eol)
{
    return withoutMarks(marked).toUtf8().replace("\n", eolBytes(eol));
}

long markAt(const QString &marked, QChar mark, DocEol eol)
{
    const qsizetype i = marked.indexOf(mark);
    // Example: in "a\n|b" with CrLf the prefix "a\n" becomes "a\r\n", so the caret is at byte 3.
    // Non-ASCII characters count by their UTF-8 bytes.
    return i < 0 ? -1 : long(docBytes(marked.left(i), eol).size());
}

QByteArray expectedBytes(const QString &marked, DocEol eol)
{
    return marked.toUtf8().replace("\n", eolBytes(eol));
}

QString withSelection(const QString &text, qsizetype from, qsizetype length)
{
    return text.left(from) + QLatin1Char('{') + text.mid(from, length) + QLatin1Char('}')
        + text.mid(from + length);
}

void loadMarked(QsciScintilla *ed, const QString &marked, DocEol eol)
{
    putIntoEditor(ed, docBytes(marked, eol), eol);
    setMarks(ed, marked, eol);
}

bool placeMarks(QsciScintilla *ed, const QString &marked, DocEol eol)
{
    // The content is compared as document bytes, so the line-break style must match as well.
    if (editorContent(ed) != docBytes(marked, eol))
        return false;
    setMarks(ed, marked, eol);
    return true;
}

QByteArray markedBytes(const QsciScintilla *ed)
{
    QByteArray b = editorContent(ed);
    const long caret = ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long anchor = ed->SendScintilla(Sci::SCI_GETANCHOR);
    if (caret == anchor)
        return b.insert(caret, '|');
    // The later mark goes in first, so the earlier byte position stays valid.
    b.insert(qMax(caret, anchor), '}');
    return b.insert(qMin(caret, anchor), '{');
}

QString markedText(const QsciScintilla *ed)
{
    return QString::fromUtf8(markedBytes(ed));
}

} // namespace kalamo::test
