/*
 * Ties the insertion core, the post-editor and the per-editor behaviours to the document manager
 * and the settings. The constructor points the core at the active document through
 * ActiveDocumentTarget and gives it callbacks for the window state, tab activation and error
 * messages. activeChanged attaches the behaviours to each newly active document. saved reloads the
 * insert list or the abbreviation list when its file is written. The behaviours report back
 * through editorFocused, editorChanged, hotKey and doubleClick. editorChanged records the path and
 * byte position that mi_lstedtExecute later returns to.
 */
#include "editing/editinghub.h"
#include "editing/spell/spellservice.h"

#include "core/actions.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/refusedfiles.h"
#include "core/settings.h"
#include "editing/charpos.h"
#include "editing/completionpopup.h"
#include "editing/insertlist.h"
#include "editing/postedit.h"
#include "platform/programdir.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QWidget>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

// The active document's editor as insertion target.
class ActiveDocumentTarget : public InsertionTarget
{
public:
    explicit ActiveDocumentTarget(DocumentManager &docs) : m_docs(docs) {}
    QsciScintilla *editor() const override { return m_docs.active(); }
    // The active document can be inserted into only when there is one and it is not hidden.
    bool isAvailable() const override
    {
        QsciScintilla *ed = editor();
        return ed && !ed->isHidden();
    }

private:
    DocumentManager &m_docs;
};
} // namespace

EditingHub::EditingHub(DocumentManager &docs, ActionTable &actions, QWidget *window)
    : QObject(window)
    , m_docs(docs)
    , m_actions(actions)
    , m_window(window)
    , m_abbrevs(defaultAbbreviations())
{
    setObjectName(QStringLiteral("editingHub"));
    // Every behaviour kind starts switched on.
    m_on.fill(true);
    m_docTarget = std::make_unique<ActiveDocumentTarget>(docs);
    m_core.setDocumentTarget(m_docTarget.get());
    // Without a window, insertion always counts as enabled.
    m_core.windowEnabled = [window] { return !window || window->isEnabled(); };
    m_core.activateTab = [this](int i) { m_docs.activate(i); };
    m_core.reportError = [](const QString &t) { MsgBox::error(t); };
    m_postEdit = std::make_unique<PostEditor>(m_core);
    connect(&docs, &DocumentManager::saved, this, [this](DocEditor *, const QString &path) { documentSaved(path); });
    // The typing aids come with the document's first activation.
    connect(&docs, &DocumentManager::activeChanged, this, [this] {
        if (DocEditor *ed = m_docs.active())
            attach(ed);
    });
    // The last-edit command is enabled only after an edit was recorded; m_lastIndex starts at -1.
    actions.setEnabler(QStringLiteral("mi_lstedt"), [this] { return m_lastIndex >= 0; });
}

EditingHub::~EditingHub() = default;

void EditingHub::attach(QsciScintilla *ed, bool cellEditor)
{
    attachBehaviours(this, ed, cellEditor);
}

CompletionPopup *EditingHub::popupOf(QsciScintilla *ed) const
{
    return completionPopupOf(ed);
}

void EditingHub::loadInsertList()
{
    const QString path = ProgramDir::file(QStringLiteral("Data/inserttext.txt"));
    const InsertListLoad r = kalamo::loadInsertList(path);
    m_insertList = r.entries;
    if (!r.refused.isEmpty())
        RefusedFiles::report(r.refused);
    // The error message carries the path, and the writer's error text when it has one.
    if (r.writeFailed)
        MsgBox::error(mes(MesSaveFailed) + QStringLiteral("\r\n") + path
                      + (r.writeError.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + r.writeError));
}

void EditingHub::loadAbbreviations()
{
    // Without a current template set the built-in list is used; no file is read.
    if (m_templateSet.isEmpty()) {
        m_abbrevs = defaultAbbreviations();
        return;
    }
    QString refused;
    // The file is Patterns/<set>.cde; the loader fills `refused` with anything it rejected.
    m_abbrevs = loadAbbreviationFile(
        ProgramDir::file(QStringLiteral("Patterns/") + m_templateSet + QStringLiteral(".cde")), &refused);
    if (!refused.isEmpty())
        RefusedFiles::report(refused);
}

void EditingHub::SynBetolt(int list)
{
    // Any other list number does nothing.
    if (list == 1)
        loadInsertList();
    else if (list == 2)
        loadAbbreviations();
}

void EditingHub::documentSaved(const QString &path)
{
    // Both sides are cleaned, so paths differing only in "." parts or doubled separators still
    // match.
    const QString clean = QDir::cleanPath(path);
    if (clean == QDir::cleanPath(ProgramDir::file(QStringLiteral("Data/inserttext.txt")))) {
        loadInsertList();
    } else if (!m_templateSet.isEmpty()
               && clean
                   == QDir::cleanPath(ProgramDir::file(QStringLiteral("Patterns/") + m_templateSet
                                                       + QStringLiteral(".cde")))) {
        // Only an abbreviation reload emits abbreviationsReloaded; an insert-list reload does not.
        loadAbbreviations();
        emit abbreviationsReloaded();
    }
    // The personal word list edited in a tab.
    SpellService::instance().fileSaved(clean);
}

void EditingHub::UtolagSzerkesztes()
{
    // When set, the hook replaces post-editing entirely.
    if (postEditHook)
        postEditHook();
    else
        m_postEdit->utolagSzerkesztes();
}

void EditingHub::TAGmodosit(const QString &name)
{
    m_postEdit->tagModosit(name);
}

bool EditingHub::popupAfterLt() const
{
    const Settings &s = Settings::instance();
    // A value fixed with setPopupAfterLt wins. Otherwise byte 15 must be 1 and row 13 must be on.
    return m_popupAfterLt.value_or(s.option(BytePopupAfterLt) == 1 && s.options().OKB(OptDynamic));
}

void EditingHub::switchPopupAfterLt(bool on)
{
    Settings &s = Settings::instance();
    s.setOption(BytePopupAfterLt, on ? 1 : 0);
    s.dynamicInsert = on;
    // Switching off leaves row 13 as it is.
    if (on)
        s.options().OBB(OptDynamic, true);
}

void EditingHub::followDynamicRow(bool rowBefore)
{
    Settings &s = Settings::instance();
    const bool row = s.options().OKB(OptDynamic);
    // Only a change of row 13 rewrites byte 15. If row 13 was on and stays on while byte 15 is
    // off, byte 15 stays off.
    if (row != rowBefore) {
        s.setOption(BytePopupAfterLt, row ? 1 : 0);
        s.dynamicInsert = row;
    }
}

bool EditingHub::autoReplace() const
{
    return Settings::instance().options().OKB(OptAutoReplace);
}

QString EditingHub::autoReplaceChar() const
{
    // Only the first character of the stored option is used.
    return Settings::instance().options().OKS(OptAutoReplaceChar).left(1);
}

bool EditingHub::aidsActive(QsciScintilla *ed, bool cellEditor) const
{
    // The cell editor always gets the aids; document editors get them only for the HTML kind.
    if (cellEditor)
        return true;
    auto *doc = qobject_cast<DocEditor *>(ed);
    return doc && doc->kindCode() == KindHtml;
}

void EditingHub::refreshLastEditAction()
{
    if (QAction *a = m_actions.act("mi_lstedt"))
        a->setEnabled(m_lastIndex >= 0);
}

void EditingHub::editorFocused(QsciScintilla *ed, bool cellEditor)
{
    // The target flag follows whichever editor got the focus. The action refresh and the signal
    // fire only for the active document editor.
    m_core.setTargetFlag(cellEditor ? InsertionCore::CellTarget : InsertionCore::DocumentTarget);
    if (!cellEditor && ed == m_docs.active()) {
        refreshLastEditAction();
        emit documentEditorFocused();
    }
}

void EditingHub::editorChanged(QsciScintilla *ed)
{
    auto *doc = qobject_cast<DocEditor *>(ed);
    // Loading a text (with undo collection off) is no edit.
    if (!doc || !ed->SendScintilla(Sci::SCI_GETUNDOCOLLECTION))
        return;
    m_lastPath = doc->identity();
    // The caret's byte position: counting characters from the start would
    // cost a walk over the text before the caret on every keystroke.
    m_lastIndex = long(ed->SendScintilla(Sci::SCI_GETCURRENTPOS));
    refreshLastEditAction();
}

void EditingHub::mi_lstedtExecute()
{
    if (m_lastIndex < 0)
        return;
    // Clamped to the current length, since the text may have shrunk after the position was
    // recorded.
    auto placeCaret = [this](QsciScintilla *ed) {
        ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(
                              qMin(m_lastIndex, long(ed->SendScintilla(Sci::SCI_GETLENGTH)))));
        ed->setFocus();
    };
    // First the active editor if it has the recorded identity, then any loaded document with it.
    // If neither exists, the user is told and the command is disabled.
    if (DocEditor *ed = m_docs.active(); ed && ed->identity() == m_lastPath) {
        placeCaret(ed);
        return;
    }
    const int i = m_docs.BevanToltve(m_lastPath);
    if (i >= 0) {
        m_docs.activate(i);
        placeCaret(m_docs.editor(i));
        return;
    }
    MsgBox::info(mes(MesFailed) + QStringLiteral("\r\n\r\n") + QString::fromUtf8("Nincs betöltve a következő állomány:")
                 + QStringLiteral("\r\n") + m_lastPath);
    if (QAction *a = m_actions.act("mi_lstedt"))
        a->setEnabled(false);
}

void EditingHub::switchTarget()
{
    InsertionTarget *cell = m_core.cellTarget();
    // The cell editor takes the focus when it exists and is available; otherwise the active
    // document does.
    if (cell && cell->editor() && cell->isAvailable())
        cell->takeFocus();
    else if (m_docTarget->editor())
        m_docTarget->takeFocus();
}

void EditingHub::hotKey(QsciScintilla *ed, bool cellEditor, Qt::KeyboardModifiers m)
{
    const bool ctrl = m & Qt::ControlModifier;
    // Ctrl without a selection on a non-blank line first tries ctrlHotKeySelect. Nothing and
    // BetweenTags end the handling there; ContinueOnWord falls through to word selection.
    if (ctrl && !ed->hasSelectedText()) {
        int line = 0, index = 0;
        ed->getCursorPosition(&line, &index);
        QString text = ed->text(line);
        // Line breaks are stripped, so a line holding only a break counts as blank and skips the
        // Ctrl step.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (!text.isEmpty()) {
            switch (ctrlHotKeySelect(ed)) {
            case CtrlHotKeyResult::Nothing: return;
            case CtrlHotKeyResult::BetweenTags: return;
            case CtrlHotKeyResult::ContinueOnWord: break;
            }
        }
    }
    if (cellEditor) {
        // In the cell editor, Alt without Shift or Ctrl does nothing.
        if ((m & Qt::AltModifier) && !(m & (Qt::ShiftModifier | Qt::ControlModifier)))
            return;
        selectWordWhere(ed, isCellWordChar);
    } else {
        selectZaroWord(ed, m & Qt::ShiftModifier);
    }
    UtolagSzerkesztes();
}

void EditingHub::doubleClick(QsciScintilla *ed)
{
    // A double click does what the plain hot key does in a document editor: selectZaroWord without
    // Shift, then post-editing.
    selectZaroWord(ed, false);
    UtolagSzerkesztes();
}

} // namespace kalamo
