#pragma once
#include "editing/abbrev.h"
#include "editing/behaviours.h"
#include "editing/insertion.h"
#include "editing/typingaids.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QsciScintilla;

namespace kalamo {

class ActionTable;
class CompletionPopup;
class DocumentManager;
class PostEditor;
struct ActionDef;

// The markup commands (formatting, headings, font steps, characters,
// colours, dates, file insertion) and the text transforms.
const QList<ActionDef> &editingActionDefs();
const QList<ActionDef> &transformActionDefs();
// The template and back count of a formatting command (empty when `action`
// is not one).
QString formatCommandTemplate(const QString &action, int *back);

// Markup insertion and the typing aids: the insertion core with the active
// document as its target, post-editing, the two lists, the switches of the
// per-editor behaviours and the last edited place.  It declares and connects
// the markup commands.
class EditingHub : public QObject, public BehaviourHost
{
    Q_OBJECT
public:
    // `window` is the main window (insertion takes the focus only while it is enabled).
    EditingHub(DocumentManager &docs, ActionTable &actions, QWidget *window);
    ~EditingHub() override;

    InsertionCore &core() { return m_core; }
    PostEditor &postEditor() { return *m_postEdit; }
    DocumentManager &documents() { return m_docs; }
    ActionTable &actions() { return m_actions; }
    QWidget *window() const { return m_window; }

    // Connects the markup commands and the text transforms of the action
    // table (once, after the commands were added).
    void connectActions();

    // Entry points of markup insertion (see InsertionCore).
    void Beszur(const QString &text, int back) { m_core.beszur(text, back); }
    void KodBeszur(const QString &text, int back) { m_core.kodBeszur(text, back); }
    QString KijeloltKod() const override { return m_core.kijeloltKod(); }
    void KodKijelol(int start, int length) { m_core.kodKijelol(start, length); }
    void Focus() { m_core.focus(); }
    // Post-edits the selection of the insertion target (tag attribute editing).
    void UtolagSzerkesztes();
    // Post-edits the selected whole `name` tag, or runs the element command
    // for `name` in insert mode.
    void TAGmodosit(const QString &name);
    // Replaces post-editing (tests of its callers).
    std::function<void()> postEditHook;
    // mi_comment without a selection: the comment panel (set by the dialogs).
    std::function<void()> commentPanel;

    // Attaches the per-editor behaviours to an editor (once).
    void attach(QsciScintilla *ed, bool cellEditor = false);
    // The insert-list pop-up of an editor the behaviours are attached to.
    CompletionPopup *popupOf(QsciScintilla *ed) const;
    // The switch of one kind of behaviour (all on by default).
    bool isOn(EditorBehaviour::Kind kind) const override { return m_on[kind]; }
    void setOn(EditorBehaviour::Kind kind, bool on) { m_on[kind] = on; }

    // Lists.
    void loadInsertList();
    void loadAbbreviations();
    // Reloads list 1 (the insert list) or list 2 (the abbreviation list).
    void SynBetolt(int list);
    const QStringList &insertList() const override { return m_insertList; }
    const AbbreviationList &abbreviations() const override { return m_abbrevs; }
    void setAbbreviations(const AbbreviationList &l) { m_abbrevs = l; }
    // The current template set (upper case); its abbreviations are Patterns/<set>.cde.
    void setTemplateSet(const QString &set) { m_templateSet = set; }
    QString templateSet() const { return m_templateSet; }

    // Settings of the typing aids.
    HotKeyChoice hotKeyChoice() const override { return m_hotKey; }
    void setHotKeyChoice(HotKeyChoice c) { m_hotKey = c; }
    // The pop-up after "<": the check box of the templates page (program
    // option byte 15) together with the options dialog's switch "Dinamikus
    // HTML kódbeszúrás" (option row 13); a test may fix it with setPopupAfterLt.
    bool popupAfterLt() const override;
    void setPopupAfterLt(bool on) { m_popupAfterLt = on; }
    // The check box clicked: byte 15 (and the stored box) follow at once;
    // switching on also switches row 13 on, so the tick is what happens.
    static void switchPopupAfterLt(bool on);
    // The options dialog saved row 13: byte 15 follows a change of it, so
    // the two switches never contradict each other.
    static void followDynamicRow(bool rowBefore);
    bool autoReplace() const override;
    QString autoReplaceChar() const override;
    // The typing aids work in HTML documents and in the cell editor.
    bool aidsActive(QsciScintilla *ed, bool cellEditor) const override;

    // Last edited place: identity of the editor and the caret's byte position.
    QString lastEditedPath() const { return m_lastPath; }
    long lastEditedPos() const { return m_lastIndex; }
    void mi_lstedtExecute();
    void refreshLastEditAction();

    // A document was written to `path`: the insert list or the current
    // abbreviation file is read again when it was one of them.
    void documentSaved(const QString &path);

    // What the behaviours report.
    QObject *hostObject() override { return this; }
    void editorFocused(QsciScintilla *ed, bool cellEditor) override;
    void editorChanged(QsciScintilla *ed) override;
    void switchTarget() override;
    void hotKey(QsciScintilla *ed, bool cellEditor, Qt::KeyboardModifiers modifiers) override;
    void doubleClick(QsciScintilla *ed) override;

signals:
    // The abbreviation list was read again from its file (the keyword grid
    // of the left panel follows it).
    void abbreviationsReloaded();
    // A document editor got the focus.
    void documentEditorFocused();

private:
    DocumentManager &m_docs;
    ActionTable &m_actions;
    QWidget *m_window;
    InsertionCore m_core;
    std::unique_ptr<InsertionTarget> m_docTarget;
    std::unique_ptr<PostEditor> m_postEdit;
    std::array<bool, EditorBehaviour::KindCount> m_on;
    QStringList m_insertList;
    AbbreviationList m_abbrevs;
    QString m_templateSet;
    HotKeyChoice m_hotKey = HotKeyChoice::ShiftCtrl5;
    std::optional<bool> m_popupAfterLt;
    int m_selectionMode = 0;

    void connectTransformCommands();
    QString m_lastPath;
    long m_lastIndex = -1;
};

} // namespace kalamo
