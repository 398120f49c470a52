/*
 * Routes a post-edit of the insertion target's selection down one of three paths: it widens a word
 * inside a quoted value to the whole value, replaces a six-character colour code through a colour
 * chooser, or recognises a tag after "<" and hands its values to the element commands. The three
 * hooks set in the constructor are plain std::function members, and each post-edit reads whatever
 * is assigned to them at that moment. utolagSzerkesztes fills m_known and m_values.
 * derivePendingAttributes then turns the known list into pending attributes on the core before the
 * element command runs. tagModosit narrows a whole selected tag to its name and re-enters
 * utolagSzerkesztes.
 */
#include "editing/postedit.h"
#include "core/names.h"

#include "core/settings.h"
#include "editing/charpos.h"
#include "editing/insertion.h"
#include "editing/tagattrs.h"
#include "varnel/varnel.h"

#include <QColorDialog>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}
} // namespace

PostEditor::PostEditor(InsertionCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core)
{
    // Each hook reads the settings on every call, so a changed option takes effect at the next
    // post-edit.
    recognitionOn = [] { return Settings::instance().option(ByteTagRecognition) != 0; };
    safeModification = [] { return Settings::instance().option(ByteSafeTagModification) != 0; };
    // An invalid colour from getColor means the dialog was cancelled; it becomes nullopt so the
    // caller leaves the text untouched.
    chooseColour = [](const QColor &initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
}

QsciScintilla *PostEditor::targetEditor() const
{
    return m_core.receivingEditor();
}

void PostEditor::utolagSzerkesztes()
{
    QsciScintilla *ed = targetEditor();
    if (!ed)
        return;
    const long selStart = ed->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long selEnd = ed->SendScintilla(Sci::SCI_GETSELECTIONEND);
    // Moving back one character, not one byte, keeps a multi-byte UTF-8 character whole. At
    // position 0 the value stays a null QChar, which matches neither a quote nor "<".
    const QChar before = selStart > 0 ? charAtByte(ed, moveByChars(ed, selStart, -1)) : QChar();
    if (isQuote(before)) {
        // A word inside a quoted value: the selection grows to the whole value.
        const QString rest = textBetween(ed, selEnd, ed->SendScintilla(Sci::SCI_GETLENGTH));
        qsizetype q = 0;
        // Finds the first quote of either kind after the selection; with none, the selection is
        // left as it is.
        while (q < rest.size() && !isQuote(rest.at(q)))
            ++q;
        // Scintilla positions are bytes, so the character count is converted through UTF-8: a rest
        // of "é\"" gives q = 1 and moves the end by 2 bytes.
        if (q < rest.size())
            ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(selStart),
                              selEnd + rest.left(q).toUtf8().size());
        return;
    }
    // An unset hook counts as on; only an assigned hook that answers false stops recognition.
    if (recognitionOn && !recognitionOn())
        return;
    // Clearing both lists here means a post-edit that stops early leaves no values from the one
    // before.
    m_known.clear();
    m_values.clear();
    const QString candidate = textBetween(ed, selStart, selEnd);
    const bool afterLt = before == QLatin1Char('<');
    // Without a preceding "<", only a six-character selection can still be a colour code.
    if (!afterLt && textCharCount(candidate) != 6)
        return;

    // A six-character colour code wins even right after "<".
    if (textCharCount(candidate) == 6 && isColourCode(candidate)) {
        int ok = 0;
        const int32_t rgb = D_HtmlToColor(candidate.toUtf8().constData(), &ok);
        // Red is read from the low byte and blue from bits 16–23, so 0x0000FF gives QColor(255, 0,
        // 0).
        const QColor initial(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        const std::optional<QColor> chosen = chooseColour ? chooseColour(initial) : std::nullopt;
        if (!chosen)
            return;
        // Packed back in the same byte order before conversion to the code text.
        const uint32_t value = uint32_t(chosen->red()) | uint32_t(chosen->green()) << 8 | uint32_t(chosen->blue()) << 16;
        const QString code = QString::fromUtf8(D_ColorToHtml(value));
        // Restores the selection of the original code before the insertion call.
        ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(selStart), selEnd);
        m_core.setKeepFlag(false);
        m_core.kodBeszur(code, 0);
        ed->setFocus();
        return;
    }
    if (!afterLt || !m_elements)
        return;
    const QString name = candidate.toLower();
    const QString head = textBetween(ed, 0, selStart);
    // The whole document is built from head, so index, the character length of head, is the
    // position of the selection start in text.
    const QString text = head + textBetween(ed, selStart, ed->SendScintilla(Sci::SCI_GETLENGTH));
    const qsizetype index = head.size();
    m_values = recogniseTag(text, index, name, &m_known);
    if (m_values.isEmpty())
        return; // not a tag that has an element command
    // The whole tag, from its "<" to the next ">", becomes the selection.
    const qsizetype gt = text.indexOf(QLatin1Char('>'), index);
    // The byte end of the tag is selStart plus the UTF-8 length from the name through ">". With no
    // ">", the tag runs to the end of the document.
    const long tagEnd = gt < 0 ? ed->SendScintilla(Sci::SCI_GETLENGTH)
                               : selStart + text.mid(index, gt + 1 - index).toUtf8().size();
    // selStart - 1 takes in the one-byte "<".
    ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(selStart - 1), tagEnd);
    // The pending attributes must be set before run, which works from the selection just made.
    derivePendingAttributes();
    m_elements->run(name, 1, m_values);
}

void PostEditor::derivePendingAttributes()
{
    const QString selected = m_core.kijeloltKod();
    // With nothing selected, the pending attributes are left as they were.
    if (selected.isEmpty())
        return;
    m_core.setPendingAttributes(
        pendingExtraAttributes(selected, &m_known, safeModification && safeModification()));
}

void PostEditor::tagModosit(const QString &name)
{
    const QString lower = name.toLower();
    QsciScintilla *ed = m_core.documentTarget() ? m_core.documentTarget()->editor() : nullptr;
    if (ed) {
        const QString sel = ed->selectedText().toLower();
        // A selection shorter than two characters gives an empty inner part.
        const QString inner = sel.size() >= 2 ? sel.mid(1, sel.size() - 2) : QString();
        const QString afterName = sel.mid(1 + lower.size(), 1);
        // Matches "<name" followed by ">" or whitespace, ending in ">", with no other angle
        // bracket inside: "<font color=x>" passes for "font", while "<fonts>" does not.
        const bool wholeTag = sel.startsWith(QLatin1Char('<')) && sel.endsWith(QLatin1Char('>'))
            && sel.startsWith(QLatin1Char('<') + lower) && !inner.contains(QLatin1Char('<'))
            && !inner.contains(QLatin1Char('>'))
            && (afterName == QLatin1String(">") || (afterName.size() == 1 && afterName.at(0).isSpace()));
        if (wholeTag) {
            const long start = ed->SendScintilla(Sci::SCI_GETSELECTIONSTART);
            // Narrows the selection to the name right after "<", the shape utolagSzerkesztes
            // recognises as a tag.
            ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(start + 1), start + 1 + lower.toUtf8().size());
            m_core.setTargetFlag(InsertionCore::DocumentTarget);
            utolagSzerkesztes();
            return;
        }
    }
    if (m_elements)
        m_elements->run(lower, lower == QLatin1String("body") ? 1 : 0, {});
}

} // namespace kalamo
