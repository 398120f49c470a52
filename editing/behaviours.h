#pragma once
// Small objects that give one source editor one typing aid each.  They are
// children of the editor, watch its events and ask the editing hub for the
// shared state (lists, switches, insertion core).  Each can be switched off
// through the hub.
#include "editing/abbrev.h"
#include "editing/typingaids.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QKeyEvent;
class QsciScintilla;

namespace kalamo {

class CompletionPopup;
class BehaviourHost;

class EditorBehaviour : public QObject
{
public:
    // The kinds of behaviour, each with its own switch in the hub.
    enum Kind {
        Target,      // focus decides where insertion goes; Shift+Tab switches editors
        LastEdit,    // remembers the last edited place
        PostEditKey, // the post-edit hot key and double click
        Abbreviations, // Ctrl+W and automatic expansion
        Completion,  // the insert list pop-up after "<" and on request
        KindCount
    };

    EditorBehaviour(Kind kind, BehaviourHost *host, QsciScintilla *ed, bool cellEditor);
    Kind kind() const { return m_kind; }
    QsciScintilla *editor() const { return m_ed; }

    // The behaviour of `kind` attached to `ed`, if any.
    static EditorBehaviour *of(const QsciScintilla *ed, Kind kind);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    // True while this behaviour works on this editor now (its switch is on
    // and, for the typing aids, the editor holds an HTML document or is the
    // cell editor).
    bool active() const;
    // Keys this behaviour handles itself, which shortcuts must not take.
    virtual bool wantsKey(const QKeyEvent *) const { return false; }
    virtual bool keyPress(QKeyEvent *) { return false; }
    virtual void keyRelease(QKeyEvent *) {}
    virtual bool viewportEvent(QEvent *) { return false; }
    virtual void focusIn() {}
    virtual void focusOut() {}

    QPointer<QObject> m_hostObject;
    BehaviourHost *m_hub;
    QsciScintilla *m_ed;
    bool m_cell;

private:
    Kind m_kind;
};

// What the behaviours share and report: the editing hub.
class BehaviourHost
{
public:
    virtual ~BehaviourHost() = default;
    // The host as an object (the behaviours stop when it is gone).
    virtual QObject *hostObject() = 0;
    virtual bool isOn(EditorBehaviour::Kind kind) const = 0;
    virtual bool aidsActive(QsciScintilla *ed, bool cellEditor) const = 0;
    virtual const QStringList &insertList() const = 0;
    virtual const AbbreviationList &abbreviations() const = 0;
    virtual bool popupAfterLt() const = 0;
    virtual bool autoReplace() const = 0;
    virtual QString autoReplaceChar() const = 0;
    virtual HotKeyChoice hotKeyChoice() const = 0;
    // The selected text of the insertion target.
    virtual QString KijeloltKod() const = 0;
    virtual void editorFocused(QsciScintilla *ed, bool cellEditor) = 0;
    virtual void editorChanged(QsciScintilla *ed) = 0;
    virtual void switchTarget() = 0;
    virtual void hotKey(QsciScintilla *ed, bool cellEditor, Qt::KeyboardModifiers modifiers) = 0;
    virtual void doubleClick(QsciScintilla *ed) = 0;
};

// Attaches every behaviour to an editor (once).
void attachBehaviours(BehaviourHost *host, QsciScintilla *ed, bool cellEditor);
// The insert-list pop-up of an editor with the completion behaviour.
CompletionPopup *completionPopupOf(const QsciScintilla *ed);

} // namespace kalamo
