#include "editing/behaviours.h"

#include "editing/completionpopup.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace kalamo {

namespace {

using Sci = QsciScintillaBase;

const char *const kBehaviourProperty = "kalamoBehaviour";

Qt::KeyboardModifiers plainModifiers(const QKeyEvent *k)
{
    return k->modifiers() & ~Qt::KeypadModifier;
}

// Focus decides the insertion target; Shift+Tab goes to the cell editor while
// the table builder is shown, else to the document.
class TargetBehaviour : public EditorBehaviour
{
public:
    TargetBehaviour(BehaviourHost *hub, QsciScintilla *ed, bool cell) : EditorBehaviour(Target, hub, ed, cell) {}

protected:
    bool wantsKey(const QKeyEvent *k) const override { return k->key() == Qt::Key_Backtab; }
    bool keyPress(QKeyEvent *k) override
    {
        if (k->key() != Qt::Key_Backtab)
            return false;
        m_hub->switchTarget();
        return true;
    }
    void focusIn() override { m_hub->editorFocused(m_ed, m_cell); }
};

// The last edited place of document editors.
class LastEditBehaviour : public EditorBehaviour
{
public:
    LastEditBehaviour(BehaviourHost *hub, QsciScintilla *ed, bool cell) : EditorBehaviour(LastEdit, hub, ed, cell)
    {
        connect(ed, &QsciScintilla::textChanged, this, [this] {
            if (m_hostObject && m_hub->isOn(LastEdit))
                m_hub->editorChanged(m_ed);
        });
    }
};

// The post-edit hot key and the double click select a word or tag and hand
// it to post-editing.
class PostEditKeyBehaviour : public EditorBehaviour
{
public:
    PostEditKeyBehaviour(BehaviourHost *hub, QsciScintilla *ed, bool cell) : EditorBehaviour(PostEditKey, hub, ed, cell)
    {
        ed->viewport()->installEventFilter(this);
    }

protected:
    bool wantsKey(const QKeyEvent *k) const override { return isHotKey(k, HotKeyChoice::Numeric5); }
    bool keyPress(QKeyEvent *k) override
    {
        if (!isHotKey(k, m_hub->hotKeyChoice()))
            return false;
        m_hub->hotKey(m_ed, m_cell, k->modifiers());
        return true;
    }
    bool viewportEvent(QEvent *e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick || static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            return false;
        const QPoint p = static_cast<QMouseEvent *>(e)->position().toPoint();
        const long pos = m_ed->SendScintilla(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(p.x()), long(p.y()));
        if (pos >= 0)
            m_ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
        m_hub->doubleClick(m_ed);
        return true;
    }
};

// Abbreviations: Ctrl+W expands the word before the caret, typing a
// separator after an abbreviation expands it when automatic expansion is on.
class AbbreviationBehaviour : public EditorBehaviour
{
public:
    AbbreviationBehaviour(BehaviourHost *hub, QsciScintilla *ed, bool cell) : EditorBehaviour(Abbreviations, hub, ed, cell) {}

protected:
    bool wantsKey(const QKeyEvent *k) const override
    {
        return plainModifiers(k) == Qt::ControlModifier && k->key() == Qt::Key_W;
    }
    bool keyPress(QKeyEvent *k) override
    {
        if (!wantsKey(k))
            return false;
        expandOnRequest(m_ed, m_hub->abbreviations());
        return true;
    }
    void keyRelease(QKeyEvent *k) override
    {
        // A release of a Ctrl or Alt combination (Ctrl+W among them) types nothing.
        if (k->isAutoRepeat() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return;
        // While the insert list is open the typed text belongs to it.
        if (CompletionPopup *popup = completionPopupOf(m_ed); popup && popup->isOpen())
            return;
        autoExpandAtCaret(m_ed, k->key(), m_hub->abbreviations(), m_hub->autoReplace(), m_hub->autoReplaceChar(),
                          m_hub->KijeloltKod());
    }
};

// The insert list: pops up after "<" (when switched on) and on Ctrl+Q or
// Ctrl+K; while it is open the editor takes the typed keys first and the
// list narrows to what was typed.
class CompletionBehaviour : public EditorBehaviour
{
public:
    CompletionBehaviour(BehaviourHost *hub, QsciScintilla *ed, bool cell)
        : EditorBehaviour(Completion, hub, ed, cell)
        , popup(new CompletionPopup(ed))
    {
        connect(ed, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
            // A ">" ends the tag being typed: whatever was typed stays as it is.
            if (ch == '>') {
                popup->close();
                return;
            }
            // A "<" starts a new tag, also while the list was open for an earlier one.
            if (ch == '<' && active() && m_hub->popupAfterLt())
                popup->open(m_hub->insertList(), m_ed->SendScintilla(Sci::SCI_GETCURRENTPOS) - 1);
        });
    }

    CompletionPopup *popup;

protected:
    static bool opensList(const QKeyEvent *k)
    {
        return plainModifiers(k) == Qt::ControlModifier && (k->key() == Qt::Key_Q || k->key() == Qt::Key_K);
    }
    bool wantsKey(const QKeyEvent *k) const override
    {
        if (opensList(k))
            return true;
        return popup->isOpen()
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
                || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Up || k->key() == Qt::Key_Down);
    }
    bool keyPress(QKeyEvent *k) override
    {
        if (popup->handleKey(k))
            return true;
        if (opensList(k)) {
            popup->open(m_hub->insertList(), completionStart(m_ed));
            return true;
        }
        if (popup->isOpen()) {
            // Let the editor take the key first, then narrow the list to what was typed.
            static_cast<QObject *>(m_ed)->event(k);
            popup->refilter();
            return true;
        }
        return false;
    }
    void focusOut() override { popup->close(); }
};

} // namespace

EditorBehaviour::EditorBehaviour(Kind kind, BehaviourHost *hub, QsciScintilla *ed, bool cellEditor)
    : QObject(ed)
    , m_hostObject(hub->hostObject())
    , m_hub(hub)
    , m_ed(ed)
    , m_cell(cellEditor)
    , m_kind(kind)
{
    setProperty(kBehaviourProperty, int(kind));
    ed->installEventFilter(this);
}

EditorBehaviour *EditorBehaviour::of(const QsciScintilla *ed, Kind kind)
{
    if (!ed)
        return nullptr;
    for (QObject *c : ed->children()) {
        const QVariant v = c->property(kBehaviourProperty);
        if (v.isValid() && v.toInt() == kind)
            return static_cast<EditorBehaviour *>(c);
    }
    return nullptr;
}

bool EditorBehaviour::active() const
{
    if (!m_hostObject || !m_hub->isOn(m_kind))
        return false;
    return m_kind == Target || m_kind == LastEdit || m_hub->aidsActive(m_ed, m_cell);
}

bool EditorBehaviour::eventFilter(QObject *o, QEvent *e)
{
    if (!active())
        return false;
    if (o != m_ed)
        return viewportEvent(e);
    switch (e->type()) {
    case QEvent::FocusIn: focusIn(); break;
    case QEvent::FocusOut: focusOut(); break;
    case QEvent::ShortcutOverride:
        if (wantsKey(static_cast<QKeyEvent *>(e))) {
            e->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent *>(e));
    case QEvent::KeyRelease: keyRelease(static_cast<QKeyEvent *>(e)); break;
    default: break;
    }
    return false;
}

void attachBehaviours(BehaviourHost *hub, QsciScintilla *ed, bool cellEditor)
{
    if (!ed || EditorBehaviour::of(ed, EditorBehaviour::Target))
        return;
    // Event filters run last-installed first: the completion pop-up sees the
    // keys after the hot key and Ctrl+W had their chance.
    new CompletionBehaviour(hub, ed, cellEditor);
    new AbbreviationBehaviour(hub, ed, cellEditor);
    new PostEditKeyBehaviour(hub, ed, cellEditor);
    if (!cellEditor)
        new LastEditBehaviour(hub, ed, cellEditor);
    new TargetBehaviour(hub, ed, cellEditor);
}

CompletionPopup *completionPopupOf(const QsciScintilla *ed)
{
    auto *b = static_cast<CompletionBehaviour *>(EditorBehaviour::of(ed, EditorBehaviour::Completion));
    return b ? b->popup : nullptr;
}

} // namespace kalamo
