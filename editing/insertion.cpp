/*
 * Routes markup from dialogs and tools into the editor that currently receives it: the active
 * document's editor or the table builder's cell editor. The find window's attribute slot and an
 * idle preview document take precedence when they are in play. kodBeszur picks the destination and
 * merges pending attributes, then either replaces a selection through insertTemplate or hands over
 * to beszur, which may wrap the selection. Every editor write passes through adaptLineEnds and
 * putText, so line breaks follow the editor's line-end mode and the caret lands a given character
 * distance before the end.
 */
#include "editing/insertion.h"
#include "core/names.h"

#include "core/messages.h"
#include "editing/charpos.h"
#include "varnel/varnel.h"

#include <Qsci/qsciscintilla.h>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

// Puts `exact` over the selection as one undoable step; the caret goes
// `back` characters before the end of the inserted text.
void putText(QsciScintilla *ed, const QString &exact, int back)
{
    const QByteArray utf8 = exact.toUtf8();
    // Bracketing the replacement makes it one undo step, even where it replaces a selection.
    ed->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    ed->SendScintilla(Sci::SCI_REPLACESEL, utf8.constData());
    ed->SendScintilla(Sci::SCI_ENDUNDOACTION);
    // After SCI_REPLACESEL the caret sits at the end of the inserted text, and `back` is counted
    // back from there in characters rather than bytes.
    const long end = ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
    ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(moveByChars(ed, end, -long(back))));
}

int eolMode(const QsciScintilla *ed)
{
    return int(ed->SendScintilla(Sci::SCI_GETEOLMODE));
}
} // namespace

void InsertionTarget::takeFocus()
{
    if (QsciScintilla *ed = editor())
        ed->setFocus();
}

QString lineBreakOf(int mode)
{
    if (mode == Sci::SC_EOL_LF)
        return QStringLiteral("\n");
    if (mode == Sci::SC_EOL_CR)
        return QStringLiteral("\r");
    // Every mode other than LF or CR, unknown values included, yields CR LF.
    return QStringLiteral("\r\n");
}

QString adaptLineEnds(const QString &text, int mode, int *back)
{
    const QString br = lineBreakOf(mode);
    const long brLen = br.size();
    const long total = textCharCount(text);
    // With text "<b>\n</b>" and back 4, total is 8 and wanted is 4, the place just after the line
    // break.
    const long wanted = back ? total - *back : total; // caret as a character index in `text`
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // inPos counts characters of `text` (CR LF as two, a surrogate pair as one), outPos those of
    // `out`; mapped is the caret's output index once it has been passed.
    long inPos = 0, outPos = 0, mapped = -1;
    for (qsizetype i = 0; i < text.size();) {
        if (inPos == wanted)
            mapped = outPos;
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const int len = (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
            out += br;
            outPos += brLen;
            // A place between CR and LF lands after the line break.
            if (len == 2 && inPos + 1 == wanted)
                mapped = outPos;
            inPos += len;
            i += len;
            continue;
        }
        out += c;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += text.at(i + 1);
            ++i;
        }
        ++i;
        ++inPos;
        ++outPos;
    }
    if (inPos == wanted && mapped < 0)
        mapped = outPos;
    // Tracing the example into CR LF mode: the caret maps to outPos 5 of 9, so back stays 4. A
    // back longer than the text keeps its distance before the text; a negative back leaves mapped
    // at -1 and back unchanged.
    if (back) {
        if (wanted < 0)
            *back = int(outPos - wanted); // the caret lies before the text
        else if (mapped >= 0)
            *back = int(outPos - mapped);
    }
    return out;
}

void insertTemplate(QsciScintilla *ed, const QString &text, int back)
{
    // A copy, because adaptLineEnds rewrites the count for the adapted text.
    int b = back;
    const QString adapted = adaptLineEnds(text, eolMode(ed), &b);
    putText(ed, adapted, b);
}

bool InsertionCore::zaro(QChar c, bool blankCounts)
{
    const char16_t u = c.unicode();
    if (u < 128 && D_Seps(static_cast<unsigned char>(u)))
        return false;
    // Quotes, brackets, '-', '<', '=' and '>' end a word, a blank only when blankCounts is false;
    // every other character, each non-ASCII one included, passes.
    switch (u) {
    case u'"': case u'\'': case u'(': case u')': case u'-': case u'<': case u'=': case u'>':
    case u'[': case u']': case u'{': case u'}':
        return false;
    case u' ':
        return blankCounts;
    default:
        return true;
    }
}

QsciScintilla *InsertionCore::docEditor() const
{
    return m_doc ? m_doc->editor() : nullptr;
}

bool InsertionCore::cellUsable() const
{
    return m_cell && m_cell->editor() && m_cell->isAvailable();
}

QsciScintilla *InsertionCore::receivingEditor() const
{
    // The cell target never falls back to the document editor.
    if (m_flag == CellTarget)
        return cellUsable() ? m_cell->editor() : nullptr;
    QsciScintilla *doc = docEditor();
    return doc && m_doc->isAvailable() ? doc : nullptr;
}

void InsertionCore::focus()
{
    // An open attribute slot is raised instead, and no editor gets the focus.
    if (m_slot && m_slot->isOpen()) {
        m_slot->bringToFront();
        return;
    }
    if (!docEditor() || (windowEnabled && !windowEnabled()))
        return;
    if (m_flag == CellTarget) {
        if (cellUsable())
            m_cell->takeFocus();
    } else if (m_doc->isAvailable()) {
        m_doc->takeFocus();
    }
}

void InsertionCore::beszur(const QString &text, int back)
{
    // Only a page in design mode takes markup; a page that only shows the
    // document makes way for the editor below.
    if (m_preview && m_preview->hasIdleDocument() && m_preview->editMode()) {
        // A failed paste is reported only when reportError is set; the editor is left untouched
        // either way.
        if (!m_preview->pasteHtml(text) && reportError)
            reportError(mes(MesFailed));
        return;
    }
    QsciScintilla *doc = docEditor();
    if (!doc)
        return;
    if (m_preview && m_preview->editorHidden()) {
        const bool table = m_preview->showingTableBuilder();
        m_preview->putAway();
        if (table && m_cell)
            m_cell->takeFocus();
        else
            m_doc->takeFocus();
    }
    QsciScintilla *ed = receivingEditor();
    // The selection is read before focus() runs.
    const QString selected = ed ? ed->selectedText() : QString();
    focus();
    // Only a read-only document editor refuses; the cell editor is not checked.
    if (!ed || (ed == doc && doc->isReadOnly()))
        return;
    const int gt = text.indexOf(QLatin1Char('>'));
    // The text is split after its first '>': "<b></b>" over the selection "x" gives "<b>x</b>",
    // caret at the end. "<BR>" replaces the selection instead.
    if (!selected.isEmpty() && gt >= 0 && text != QLatin1String("<BR>")) {
        // Wrap the selection; its own text and line breaks stay as they are.
        const int mode = eolMode(ed);
        const QString result = adaptLineEnds(text.left(gt + 1), mode, nullptr) + selected
            + adaptLineEnds(text.mid(gt + 1), mode, nullptr);
        putText(ed, result, 0);
        return;
    }
    insertTemplate(ed, text, back);
}

void InsertionCore::kodBeszur(const QString &text, int back)
{
    // Only attributes go to the open slot: the trailing '>' is dropped and the text after the
    // first blank passed, so "<A Href=\"\">" fills Href="" and "<Hr>" an empty text.
    if (m_slot && m_slot->isOpen()) {
        QString t = text;
        if (t.endsWith(QLatin1Char('>')))
            t.chop(1);
        const int blank = t.indexOf(QLatin1Char(' '));
        m_slot->fill(blank >= 0 ? t.mid(blank + 1) : QString());
        return;
    }
    // Outside edit mode the text is dropped.
    if (m_preview && m_preview->hasIdleDocument()) {
        if (m_preview->editMode() && !m_preview->pasteHtml(text) && reportError)
            reportError(mes(MesFailed));
        return;
    }
    if (!docEditor()) {
        if (m_rememberedTab < 0)
            return;
        if (activateTab)
            activateTab(m_rememberedTab);
    }
    if (docEditor() && m_preview && m_preview->editorHidden())
        m_preview->switchOff();
    // An empty text still has the tab and preview effects above.
    if (text.isEmpty())
        return;

    if (!m_keep)
        m_pending.clear();
    QString t = text;
    // "<Img Src=\"\">" with pending "Border=\"0\"" becomes "<Img Src=\"\" Border=\"0\">"; blanks
    // before '>' are then removed, so "<P >" becomes "<P>".
    if (t.endsWith(QLatin1Char('>')) && !m_pending.isEmpty())
        t.insert(t.size() - 1, QLatin1Char(' ') + m_pending);
    if (t.endsWith(QLatin1Char('>'))) {
        qsizetype i = t.size() - 1;
        while (i > 0 && t.at(i - 1) == QLatin1Char(' '))
            --i;
        t.remove(i, t.size() - 1 - i);
    }
    // Pending attributes serve this one insertion even when the keep flag is set.
    m_pending.clear();

    if (m_flag == DocumentTarget) {
        QsciScintilla *doc = docEditor();
        if (!doc || doc->isReadOnly())
            return;
        // A selection is replaced without wrapping, caret at the end; only an empty selection
        // reaches beszur and its `back`.
        if (doc->hasSelectedText())
            insertTemplate(doc, t, 0);
        else
            beszur(t, back);
        if (m_doc->isAvailable())
            m_doc->takeFocus();
    } else if (cellUsable()) {
        m_cell->takeFocus();
        QsciScintilla *cell = m_cell->editor();
        if (cell->hasSelectedText())
            insertTemplate(cell, t, 0);
        else
            beszur(t, back);
    }
}

QString InsertionCore::kijeloltKod() const
{
    // With no document editor the result is empty even for the cell target.
    if (!docEditor())
        return QString();
    QsciScintilla *ed = m_flag == CellTarget ? (m_cell ? m_cell->editor() : nullptr) : docEditor();
    return ed ? ed->selectedText() : QString();
}

void InsertionCore::kodKijelol(int start, int length)
{
    QsciScintilla *ed = nullptr;
    if (m_flag == CellTarget) {
        if (!cellUsable())
            return;
        ed = m_cell->editor();
    } else {
        ed = docEditor();
    }
    if (!ed)
        return;
    // Character indexes become byte positions, the units of SCI_SETSEL; the anchor goes to the
    // start, the caret to the end.
    const long a = bytePosOfChar(ed, start);
    const long b = bytePosOfChar(ed, long(start) + length);
    ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(a), b);
}

} // namespace kalamo
