// The text transform commands: case, URL encoding, comments, selection mode
// and the commands that are still being developed.
#include "core/actions.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/msgbox.h"
#include "editing/editinghub.h"
#include "editing/transforms.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

// Replaces the selection of `ed` with `text` as one undoable step, leaving
// the caret after it.  The bytes of the line breaks are the text's own.
void replaceSelection(QsciScintilla *ed, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    ed->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    ed->SendScintilla(Sci::SCI_REPLACESEL, static_cast<unsigned long>(0), utf8.constData());
    ed->SendScintilla(Sci::SCI_ENDUNDOACTION);
}

QString selectionOf(QsciScintilla *ed)
{
    const long length = ed->SendScintilla(Sci::SCI_GETSELTEXT, 0UL, static_cast<const char *>(nullptr));
    QByteArray bytes(qMax(0L, length) + 1, '\0');
    ed->SendScintilla(Sci::SCI_GETSELTEXT, 0UL, bytes.data());
    return QString::fromUtf8(bytes.constData(), qstrnlen(bytes.constData(), bytes.size()));
}

// Scintilla's selection modes for the three commands (normal, whole lines, column block).
constexpr int kSelectionModes[] = {Sci::SC_SEL_STREAM, Sci::SC_SEL_LINES, Sci::SC_SEL_RECTANGLE};

// Sets the selection mode.  The editor's message also makes every later caret
// movement extend the selection (as its keyboard command for the mode does);
// the mode chosen from the menu applies to mouse and Shift selections only, so
// that is switched off again.
void setSelectionMode(QsciScintilla *ed, int mode)
{
    ed->SendScintilla(Sci::SCI_SETSELECTIONMODE, static_cast<unsigned long>(mode));
    if (ed->SendScintilla(Sci::SCI_GETMOVEEXTENDSSELECTION))
        ed->SendScintilla(Sci::SCI_CANCEL);
}
} // namespace

const QList<ActionDef> &transformActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_upper", "&NAGYbetűssé alakítás", "", "A kijelölt szövegben található karakterek nagybetűssé alakítása", 2, false, "mnuEdit/mnuText"},
        {"mi_lower", "&Kisbetűssé alakítás", "", "A kijelölt szövegben található karakterek kisbetűssé alakítása", 2, false, "mnuEdit/mnuText"},
        {"mi_capital", "Nagy kezdőbetű", "", "A kijelölt szöveg első karakterének nagybetűssé alakítása", 2, false, "mnuEdit/mnuText"},
        {"mi_stringurl", "Konvertálás URL-é", "", "A kijelölt szöveg konvertálása URL kóddá", 2, false, "-mnuEdit/mnuText"},
        {"mi_stringurlback", "URL konvertálása szöveggé", "", "A kijelölt URL kód konvertálása szöveggé", 2, false, "mnuEdit/mnuText"},
        {"mi_comment", "Megjegyzés", "", "Megjegyzés|Olyan szöveg, ami a böngészőben nem látszik, célja csak a kód magyarázata", 2, false, "-mnuEdit/mnuText"},
        {"mi_selnormal", "Általános", "", "Normál módú szövegkijelölés", 2, true, "mnuEdit/mnuSelect"},
        {"mi_selhoriz", "Vízszintes", "", "Teljes sorok kijelölése", 2, true, "mnuEdit/mnuSelect"},
        {"mi_selverti", "Függőleges", "", "Egy oszlopban található karakterek kijelölése", 2, true, "mnuEdit/mnuSelect"},
        {"mi_htmlcontrol", "Html szintaktika", "", "", 1, false, "mnuTools/mnuCheck"},
        {"mi_csscontrol", "Stíluslap szintaktika", "", "", 1, false, "mnuTools/mnuCheck"},
        {"mi_optimal", "Kódoptimalizálás", "", "Megjegyzések, felesleges soremelések és egyéb \"ballasztelemek\" eltávolítása az aktuális dokumentumból", 2, false, "-mnuTools"},
        {"mi_html2text", "HTML >> Szöveg", "", "HTML kódból kiszedi a szövegeket", 1, false, "mnuTools/mnuConvert"},
        {"mi_rtf2html", "RTF >> HTML", "", "A kiválasztott RTF állománynak elkészíti a HTML megfelelőjét (Figyelem: Nem minden RTF szolgáltatást támogat!)", 1, false, "mnuTools/mnuConvert"},
        {"mi_text2html", "Szöveg >> HTML", "", "Szöveges adatból formázott HTML oldalt készít", 1, false, "mnuTools/mnuConvert"},
    };
    return defs;
}

void EditingHub::connectTransformCommands()
{
    auto on = [this](const char *name, auto fn) { connect(m_actions.act(name), &QAction::triggered, this, fn); };
    // Case and URL work on the document editor, even while the cell editor has the focus.
    auto transform = [this](QString (*fn)(const QString &, DocEncoding)) {
        DocEditor *ed = m_docs.active();
        if (!ed || !ed->hasSelectedText())
            return;
        replaceSelection(ed, fn(selectionOf(ed), ed->format().encoding));
    };
    on("mi_upper", [transform] { transform([](const QString &t, DocEncoding) { return hungarianUpper(t); }); });
    on("mi_lower", [transform] { transform([](const QString &t, DocEncoding) { return hungarianLower(t); }); });
    on("mi_capital", [transform] { transform([](const QString &t, DocEncoding) { return Capital(t); }); });
    on("mi_stringurl", [transform] { transform(urlEncode); });
    on("mi_stringurlback", [transform] { transform(urlDecode); });

    on("mi_comment", [this] {
        DocPage *page = m_docs.activePage();
        if (!page || !page->editor())
            return;
        if (PreviewPaste *p = m_core.preview(); p && p->editorHidden())
            p->switchOff();
        const QString selected = KijeloltKod();
        if (selected.isEmpty() && commentPanel) {
            commentPanel();
            return;
        }
        int back = 0;
        const QString text = commentMarkup(selected, page->highlighterIndex(), &back);
        KodBeszur(text, back);
    });

    const char *modes[] = {"mi_selnormal", "mi_selhoriz", "mi_selverti"};
    for (int tag = 0; tag < 3; ++tag) {
        m_actions.act(modes[tag])->setProperty("tag", tag);
        on(modes[tag], [this, tag, modes] {
            for (int i = 0; i < 3; ++i)
                m_actions.act(modes[i])->setChecked(i == tag);
            m_selectionMode = kSelectionModes[tag];
            for (int i = 0; i < m_docs.count(); ++i)
                if (DocEditor *ed = m_docs.editor(i))
                    setSelectionMode(ed, m_selectionMode);
        });
    }
    m_actions.act("mi_selnormal")->setChecked(true);
    // A document opened later starts in the chosen mode.
    connect(&m_docs, &DocumentManager::pageAdded, this, [this](int i) {
        if (DocEditor *ed = m_docs.editor(i))
            setSelectionMode(ed, m_selectionMode);
    });

    auto underDevelopment = [] { MsgBox::info(QString::fromUtf8("Fejlesztés alatt.")); };
    for (const char *name : {"mi_optimal", "mi_html2text", "mi_rtf2html", "mi_text2html"})
        on(name, underDevelopment);
}

} // namespace kalamo
