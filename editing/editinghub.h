#pragma once
#include "editing/abbrev.h"
#include "editing/insertion.h"
#include "editing/typingaids.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QsciScintilla;

namespace kalamo {

class CompletionPopup;
class TfrmMain;

// The template and back count of a formatting command (empty when `action`
// is not one).
QString formatCommandTemplate(const QString &action, int *back);

// The markup insertion and typing aids of the main window: the insertion
// core with the main window's document target, the two lists, the hot-key
// choice and the last edited place.  Typing aids are attached per editor.
class EditingHub : public QObject
{
    Q_OBJECT
public:
    explicit EditingHub(TfrmMain *win);
    ~EditingHub() override;

    InsertionCore &core() { return m_core; }

    // Attaches the typing aids to a document editor (once) or to the table
    // builder's cell editor.
    void attach(QsciScintilla *ed, bool cellEditor = false);
    // The pop-up of an editor the aids are attached to.
    CompletionPopup *popupOf(QsciScintilla *ed) const;

    // Lists.
    void loadInsertList();
    void loadAbbreviations();
    const QStringList &insertList() const { return m_insertList; }
    const AbbreviationList &abbreviations() const { return m_abbrevs; }
    void setAbbreviations(const AbbreviationList &l) { m_abbrevs = l; }
    // The current template set (upper case); its abbreviations are Patterns/<set>.cde.
    void setTemplateSet(const QString &set) { m_templateSet = set; }
    QString templateSet() const { return m_templateSet; }

    // Settings of the typing aids.
    HotKeyChoice hotKeyChoice() const { return m_hotKey; }
    void setHotKeyChoice(HotKeyChoice c) { m_hotKey = c; }
    // The pop-up after "<" (the left panel's check box; program option byte 15 until set).
    bool popupAfterLt() const;
    void setPopupAfterLt(bool on) { m_popupAfterLt = on; }
    bool autoReplace() const;
    QString autoReplaceChar() const;

    // Post-editing of the selection; filled by tag attribute editing.
    std::function<void()> postEdit;

    // Last edited place: identity of the editor and caret character index.
    QString lastEditedPath() const { return m_lastPath; }
    long lastEditedIndex() const { return m_lastIndex; }
    void mi_lstedtExecute();
    void refreshLastEditAction();

    // A document was saved: the insert list or the current abbreviation
    // file is read again when it was one of them.
    void documentSaved(const QString &path);

    // Handlers behind the per-editor aids.
    void editorFocused(QsciScintilla *ed, bool cellEditor);
    void editorChanged(QsciScintilla *ed);
    bool keyPress(QsciScintilla *ed, bool cellEditor, QKeyEvent *e);
    void keyRelease(QsciScintilla *ed, bool cellEditor, QKeyEvent *e);
    void doubleClick(QsciScintilla *ed, bool cellEditor);
    bool aidsActive(QsciScintilla *ed, bool cellEditor) const;

signals:
    // The abbreviation list was read again from its file (the keyword grid
    // of the left panel follows it).
    void abbreviationsReloaded();

private:
    void hotKey(QsciScintilla *ed, bool cellEditor, QKeyEvent *e);

    TfrmMain *m_win;
    InsertionCore m_core;
    std::unique_ptr<InsertionTarget> m_docTarget;
    QStringList m_insertList;
    AbbreviationList m_abbrevs;
    QString m_templateSet;
    HotKeyChoice m_hotKey = HotKeyChoice::ShiftCtrl5;
    std::optional<bool> m_popupAfterLt;
    QString m_lastPath;
    long m_lastIndex = -1;
};

} // namespace kalamo
