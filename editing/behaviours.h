#pragma once
// Small objects that give one source editor one typing aid each.  They are
// children of the editor, watch its events and ask the editing hub for the
// shared state (lists, switches, insertion core).  Each can be switched off
// through the hub.
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QsciScintilla;

namespace kalamo {

class CompletionPopup;
class EditingHub;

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

    EditorBehaviour(Kind kind, EditingHub *hub, QsciScintilla *ed, bool cellEditor);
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

    QPointer<EditingHub> m_hub;
    QsciScintilla *m_ed;
    bool m_cell;

private:
    Kind m_kind;
};

// Attaches every behaviour to an editor (once).
void attachBehaviours(EditingHub *hub, QsciScintilla *ed, bool cellEditor);
// The insert-list pop-up of an editor with the completion behaviour.
CompletionPopup *completionPopupOf(const QsciScintilla *ed);

} // namespace kalamo
