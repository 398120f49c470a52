#include "editing/editinghub.h"

#include "app/doceditor.h"
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/msgbox.h"
#include "app/settings.h"
#include "editing/charpos.h"
#include "editing/completionpopup.h"
#include "editing/insertlist.h"
#include "platform/programdir.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

// The active document's editor as insertion target.
class MainDocumentTarget : public InsertionTarget
{
public:
    explicit MainDocumentTarget(TfrmMain *w) : m_win(w) {}
    QsciScintilla *editor() const override { return m_win->Html(); }
    bool isAvailable() const override
    {
        QsciScintilla *ed = editor();
        return ed && !ed->isHidden();
    }

private:
    TfrmMain *m_win;
};

// Watches one editor: focus, keys, double clicks, text changes.
class EditorAids : public QObject
{
public:
    EditorAids(EditingHub *hub, QsciScintilla *ed, bool cell)
        : QObject(ed)
        , m_hub(hub)
        , m_ed(ed)
        , m_cell(cell)
    {
        setObjectName(QStringLiteral("typingAids"));
        popup = new CompletionPopup(ed);
        ed->installEventFilter(this);
        ed->viewport()->installEventFilter(this);
        connect(ed, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
            if (ch == '<' && m_hub && m_hub->aidsActive(m_ed, m_cell) && m_hub->popupAfterLt()
                && !popup->isOpen())
                popup->open(m_hub->insertList(), m_ed->SendScintilla(Sci::SCI_GETCURRENTPOS) - 1);
        });
        if (!cell)
            connect(ed, &QsciScintilla::textChanged, this, [this] {
                if (m_hub)
                    m_hub->editorChanged(m_ed);
            });
        if (auto *doc = qobject_cast<DocEditor *>(ed)) {
            // A document that turns from modified to unmodified was saved:
            // when it is one of the two lists, the list is read again.
            m_wasModified = doc->docModified();
            connect(doc, &DocEditor::statusChanged, this, [this, doc] {
                const bool modified = doc->docModified();
                if (m_wasModified && !modified && doc->fileBacked() && m_hub)
                    m_hub->documentSaved(doc->identity());
                m_wasModified = modified;
            });
        }
    }

    CompletionPopup *popup = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!m_hub)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (o == m_ed)
                m_hub->editorFocused(m_ed, m_cell);
            break;
        case QEvent::FocusOut:
            if (o == m_ed)
                popup->close();
            break;
        case QEvent::ShortcutOverride: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (wanted(k)) {
                k->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            if (o == m_ed) {
                if (m_hub->keyPress(m_ed, m_cell, static_cast<QKeyEvent *>(e)))
                    return true;
                if (popup->isOpen()) {
                    // Let the editor take the key first, then narrow the list to what was typed.
                    static_cast<QObject *>(m_ed)->event(e);
                    popup->refilter();
                    return true;
                }
            }
            break;
        case QEvent::KeyRelease:
            if (o == m_ed)
                m_hub->keyRelease(m_ed, m_cell, static_cast<QKeyEvent *>(e));
            break;
        case QEvent::MouseButtonDblClick:
            if (o == m_ed->viewport() && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton
                && m_hub->aidsActive(m_ed, m_cell)) {
                const QPoint p = static_cast<QMouseEvent *>(e)->position().toPoint();
                const long pos = m_ed->SendScintilla(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(p.x()), long(p.y()));
                if (pos >= 0)
                    m_ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
                m_hub->doubleClick(m_ed, m_cell);
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    // Keys the aids handle themselves, which shortcuts must not take.
    bool wanted(QKeyEvent *k) const
    {
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Tab && m == Qt::ControlModifier && !m_cell)
            return true;
        if (k->key() == Qt::Key_Backtab)
            return true;
        if (!m_hub->aidsActive(m_ed, m_cell))
            return false;
        if (m == Qt::ControlModifier && (k->key() == Qt::Key_W || k->key() == Qt::Key_Q))
            return true;
        if (popup->isOpen()
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
                || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Up || k->key() == Qt::Key_Down))
            return true;
        return isHotKey(k, HotKeyChoice::Numeric5);
    }

    QPointer<EditingHub> m_hub;
    QsciScintilla *m_ed;
    bool m_cell;
    bool m_wasModified = false;
};
} // namespace

EditingHub::EditingHub(TfrmMain *win)
    : QObject(win)
    , m_win(win)
    , m_abbrevs(defaultAbbreviations())
{
    setObjectName(QStringLiteral("editingHub"));
    m_docTarget = std::make_unique<MainDocumentTarget>(win);
    m_core.setDocumentTarget(m_docTarget.get());
    m_core.windowEnabled = [win] { return win->isEnabled(); };
    m_core.activateTab = [win](int i) {
        if (i >= 0 && i < win->documentCount())
            win->tabs()->setCurrentIndex(i);
    };
    m_core.reportError = [](const QString &t) { MsgBox::error(t); };
}

EditingHub::~EditingHub() = default;

void EditingHub::attach(QsciScintilla *ed, bool cellEditor)
{
    if (!ed || ed->findChild<QObject *>(QStringLiteral("typingAids"), Qt::FindDirectChildrenOnly))
        return;
    new EditorAids(this, ed, cellEditor);
}

CompletionPopup *EditingHub::popupOf(QsciScintilla *ed) const
{
    auto *aids = ed ? static_cast<EditorAids *>(
                          ed->findChild<QObject *>(QStringLiteral("typingAids"), Qt::FindDirectChildrenOnly))
                    : nullptr;
    return aids ? aids->popup : nullptr;
}

void EditingHub::loadInsertList()
{
    const QString path = ProgramDir::file(QStringLiteral("Data/inserttext.txt"));
    const InsertListLoad r = kalamo::loadInsertList(path);
    m_insertList = r.entries;
    if (r.writeFailed)
        MsgBox::error(mes(23) + QStringLiteral("\r\n") + path);
}

void EditingHub::loadAbbreviations()
{
    m_abbrevs = loadAbbreviationFile(ProgramDir::file(QStringLiteral("Patterns/") + m_templateSet + QStringLiteral(".cde")));
}

void EditingHub::documentSaved(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == QDir::cleanPath(ProgramDir::file(QStringLiteral("Data/inserttext.txt")))) {
        loadInsertList();
    } else if (clean
               == QDir::cleanPath(ProgramDir::file(QStringLiteral("Patterns/") + m_templateSet + QStringLiteral(".cde")))) {
        loadAbbreviations();
        emit abbreviationsReloaded();
    }
}

bool EditingHub::popupAfterLt() const
{
    return m_popupAfterLt.value_or(Settings::instance().option(15) == 1);
}

bool EditingHub::autoReplace() const
{
    return Settings::instance().options().OKB(39);
}

QString EditingHub::autoReplaceChar() const
{
    return Settings::instance().options().OKS(40).left(1);
}

bool EditingHub::aidsActive(QsciScintilla *ed, bool cellEditor) const
{
    if (cellEditor)
        return true;
    auto *doc = qobject_cast<DocEditor *>(ed);
    return doc && doc->kindCode() == KindHtml;
}

void EditingHub::refreshLastEditAction()
{
    if (QAction *a = m_win->act(QStringLiteral("mi_lstedt")))
        a->setEnabled(m_lastIndex >= 0);
}

void EditingHub::editorFocused(QsciScintilla *ed, bool cellEditor)
{
    m_core.setTargetFlag(cellEditor ? InsertionCore::CellTarget : InsertionCore::DocumentTarget);
    if (!cellEditor && ed == m_win->Html()) {
        m_win->updateStatus();
        refreshLastEditAction();
    }
}

void EditingHub::editorChanged(QsciScintilla *ed)
{
    auto *doc = qobject_cast<DocEditor *>(ed);
    // Loading a text (with undo collection off) is no edit.
    if (!doc || !ed->SendScintilla(Sci::SCI_GETUNDOCOLLECTION))
        return;
    m_lastPath = doc->identity();
    m_lastIndex = charIndexOfByte(ed, ed->SendScintilla(Sci::SCI_GETCURRENTPOS));
    refreshLastEditAction();
}

void EditingHub::mi_lstedtExecute()
{
    if (m_lastIndex < 0)
        return;
    auto placeCaret = [this](QsciScintilla *ed) {
        ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(bytePosOfChar(ed, m_lastIndex)));
        ed->setFocus();
    };
    if (DocEditor *ed = m_win->Html(); ed && ed->identity() == m_lastPath) {
        placeCaret(ed);
        return;
    }
    const int i = m_win->BevanToltve(m_lastPath);
    if (i >= 0) {
        m_win->tabs()->setCurrentIndex(i);
        placeCaret(m_win->HtmlP(i));
        return;
    }
    MsgBox::info(mes(2) + QStringLiteral("\r\n\r\n") + QString::fromUtf8("Nincs betöltve a következő állomány:")
                 + QStringLiteral("\r\n") + m_lastPath);
    if (QAction *a = m_win->act(QStringLiteral("mi_lstedt")))
        a->setEnabled(false);
}

bool EditingHub::keyPress(QsciScintilla *ed, bool cellEditor, QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    // Shift+Tab: to the cell editor while the table builder is shown, else to the document.
    if (e->key() == Qt::Key_Backtab) {
        InsertionTarget *cell = m_core.cellTarget();
        if (cell && cell->editor() && cell->isAvailable())
            cell->takeFocus();
        else if (m_docTarget->editor())
            m_docTarget->takeFocus();
        return true;
    }
    if (!cellEditor && e->key() == Qt::Key_Tab && m == Qt::ControlModifier) {
        const int next = nextTabIndex(m_win->tabs()->currentIndex(), m_win->documentCount());
        if (next >= 0)
            m_win->tabs()->setCurrentIndex(next);
        return true;
    }
    if (!aidsActive(ed, cellEditor))
        return false;
    CompletionPopup *popup = popupOf(ed);
    if (popup && popup->handleKey(e))
        return true;
    if (m == Qt::ControlModifier && e->key() == Qt::Key_W) {
        expandOnRequest(ed, m_abbrevs);
        return true;
    }
    if (m == Qt::ControlModifier && e->key() == Qt::Key_Q) {
        if (popup)
            popup->open(m_insertList, completionStart(ed));
        return true;
    }
    if (isHotKey(e, m_hotKey)) {
        hotKey(ed, cellEditor, e);
        return true;
    }
    return false;
}

void EditingHub::hotKey(QsciScintilla *ed, bool cellEditor, QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool ctrl = m & Qt::ControlModifier;
    if (ctrl && !ed->hasSelectedText()) {
        int line = 0, index = 0;
        ed->getCursorPosition(&line, &index);
        QString text = ed->text(line);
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
        if ((m & Qt::AltModifier) && !(m & (Qt::ShiftModifier | Qt::ControlModifier)))
            return;
        selectWordWhere(ed, isCellWordChar);
    } else {
        selectZaroWord(ed, m & Qt::ShiftModifier);
    }
    m_win->UtolagSzerkesztes();
}

void EditingHub::keyRelease(QsciScintilla *ed, bool cellEditor, QKeyEvent *e)
{
    // A release of a Ctrl or Alt combination (Ctrl+W among them) types nothing.
    if (!aidsActive(ed, cellEditor) || e->isAutoRepeat() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    // While the insert list is open the typed text belongs to it.
    if (CompletionPopup *popup = popupOf(ed); popup && popup->isOpen())
        return;
    autoExpandAtCaret(ed, e->key(), m_abbrevs, autoReplace(), autoReplaceChar(), m_core.kijeloltKod());
}

void EditingHub::doubleClick(QsciScintilla *ed, bool)
{
    selectZaroWord(ed, false);
    m_win->UtolagSzerkesztes();
}

} // namespace kalamo
