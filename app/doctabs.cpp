// The window's side of the document tabs: command levels, the tab change,
// the status bar and the document pop-up menu.
#include "app/doctabwidget.h"
#include "app/highlightmenu.h"
#include "app/mainwindow.h"
#include "app/popupmenu.h"
#include "core/actions.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/names.h"
#include "editing/spell/livespelling.h"
#include "editing/editinghub.h"
#include "tools/preview/testview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>

#include <string_view>

namespace kalamo {

void TfrmMain::Focus()
{
    // The insertion core knows where the user edits: the find window, the
    // table builder's cell editor or the document editor.
    m_editing->Focus();
}

void TfrmMain::ToolFalse(int level)
{
    // The edit commands lose their state here: the next status update sets it again.
    m_statusDirty = true;
    // The left panel's switches are always available and keep their check marks.
    m_actions->enableUpTo(level, {QStringLiteral("mi_htmledit"), QStringLiteral("mi_leftbar"), QStringLiteral("mi_store"),
                                  QStringLiteral("mi_favpath"), QStringLiteral("mi_preview")});
    // A tab without a document (a browser, a tool page) closes like any other.
    if (m_docs->count() > 0 && !m_docs->active()) {
        act(QStringLiteral("mi_close"))->setEnabled(true);
        act(QStringLiteral("mi_closeall"))->setEnabled(true);
        act(QStringLiteral("mi_closeall2"))->setEnabled(m_docs->count() > 1);
    }
    if (level == LevelAlways)
        act(QStringLiteral("mi_saveas"))->setEnabled(false);
}

bool TfrmMain::StatusShown::operator==(const StatusShown &o) const
{
    return editor == o.editor && column == o.column && line == o.line && modified == o.modified
        && overwrite == o.overwrite && readOnly == o.readOnly && selection == o.selection && undo == o.undo
        && redo == o.redo && paste == o.paste && identity == o.identity;
}

void TfrmMain::updateStatus()
{
    DocEditor *ed = m_docs->active();
    // Editor events come in bursts (selection, caret, focus, repaint): the
    // status bar and the edit commands change only when what they show does.
    if (m_pageChanging)
        return;
    StatusShown now;
    if (ed) {
        now.editor = ed;
        now.column = ed->caretColumn();
        now.line = ed->caretLine();
        now.modified = ed->docModified();
        now.overwrite = ed->overwriteMode();
        now.readOnly = ed->isReadOnly();
        now.selection = ed->hasSelectedText();
        now.undo = ed->isUndoAvailable();
        now.redo = ed->isRedoAvailable();
        const QMimeData *md = QApplication::clipboard()->mimeData();
        now.paste = md && md->hasText() && !(ed->hasFocus() && now.readOnly);
        now.identity = ed->identity();
    }
    // A page in design mode has the edit commands itself.
    const bool pageEdits = m_testView && m_testView->designModeActive();
    if (m_statusShown && *m_statusShown == now && !m_statusDirty && !pageEdits)
        return;
    m_statusShown = now;
    m_statusDirty = false;
    // The title names the active document, marked while it is modified.
    const QString program = QApplication::applicationName() + QLatin1Char(' ') + QStringLiteral(KALAMO_VERSION);
    if (ed) {
        QString name = QFileInfo(now.identity).fileName();
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        setWindowTitle(name + QStringLiteral("[*] \u2013 ") + program);
    } else {
        setWindowTitle(program);
    }
    setWindowModified(ed && now.modified);
    if (!ed) {
        for (QLabel *l : m_status)
            l->clear();
        for (const char *n : {"mi_save", "mi_cut", "mi_copy", "mi_undo", "mi_redo", "mi_paste"})
            act(QString::fromLatin1(n))->setEnabled(pageEdits && n != std::string_view("mi_save"));
        emit statusUpdated();
        return;
    }
    m_status[0]->setText(QString::number(now.column) + QLatin1Char(':') + QString::number(now.line));
    m_status[1]->setText(now.modified ? words(WordsModified) : QString());
    m_status[2]->setText(now.overwrite ? words(WordsOverwrite) : words(WordsInsert));
    act(QStringLiteral("mi_save"))->setEnabled(now.modified && !now.readOnly);
    act(QStringLiteral("mi_cut"))->setEnabled(now.selection && !now.readOnly);
    act(QStringLiteral("mi_copy"))->setEnabled(now.selection);
    // The text transforms of the selection go with Copy.
    for (const char *n : {"mi_upper", "mi_lower", "mi_capital", "mi_stringurl", "mi_stringurlback"})
        act(QString::fromLatin1(n))->setEnabled(now.selection);
    act(QStringLiteral("mi_undo"))->setEnabled(now.undo);
    act(QStringLiteral("mi_redo"))->setEnabled(now.redo);
    act(QStringLiteral("mi_readonly"))->setChecked(now.readOnly);
    act(QStringLiteral("mi_paste"))->setEnabled(now.paste);
    if (pageEdits)
        for (const char *n : {"mi_cut", "mi_copy", "mi_undo", "mi_redo", "mi_paste"})
            act(QString::fromLatin1(n))->setEnabled(true);
    m_status[3]->setText(now.identity);
    emit statusUpdated();
}

void TfrmMain::updateFormatPanel()
{
    DocEditor *ed = m_docs->active();
    m_formatPanel->setText(ed ? docEncodingName(ed->format()) + QStringLiteral(" | ") + docEolName(ed->format())
                              : QString());
}

void TfrmMain::PageChange()
{
    DocEditor *ed = m_docs->active();
    act(QStringLiteral("mi_close"))->setText(ed ? fmt(egy(EgyCloseNamed), {QFileInfo(ed->identity()).fileName()})
                                                : words(WordsClose));
    {
        // The editor reports caret, selection and focus while it is set up:
        // the status is brought up to date once, at the end.
        const QScopedValueRollback<bool> changing(m_pageChanging, true);
        if (ed) {
            m_status[3]->setText(fmt(egy(EgySwitchingTo), {ed->identity()}));
            ToolFalse(LevelHtml);
            // The highlighter menu follows the tab's highlighter, which is applied.
            m_highlightMenu->followPage(m_docs->activePage());
            if (isEnabled() && ed->isVisible())
                ed->setFocus();
        } else {
            // A browser tab editing its page in design mode takes the markup commands.
            ToolFalse(m_testView && m_testView->designModeActive() ? LevelHtml : LevelAlways);
        }
    }
    updateStatus();
    updateFormatPanel();
    if (QMenu *high = findChild<QMenu *>(QStringLiteral("pHigh")))
        high->setEnabled(act(QStringLiteral("aWordWrap"))->isEnabled());
    emit pageChanged();
}

QMenu *TfrmMain::createPopHtml()
{
    // Built for each right click, holding only the entries that apply now.
    auto *menu = new KalamoPopupMenu(this);
    menu->setHintLabel(m_status[3]);
    menu->setObjectName(QStringLiteral("popHtml"));
    const bool commander = Page->count() > 0 && Page->widget(Page->currentIndex())
        && Page->widget(Page->currentIndex())->toolTip() == QLatin1String("pcommander");
    DocEditor *ed = commander ? nullptr : m_docs->active();
    // In a document editor the clipboard entries and "Mindent kijelöl" come
    // first, as in every editor, each enabled as its command is.
    if (ed) {
        for (const char *n : {"mi_cut", "mi_copy", "mi_paste", "mi_selectall"})
            menu->addAction(act(QString::fromLatin1(n)));
        menu->addSeparator();
    }
    QAction *closeEntry = menu->addAction(words(WordsClose));
    closeEntry->setObjectName(QStringLiteral("pop_close"));
    connect(closeEntry, &QAction::triggered, act(QStringLiteral("mi_close")), &QAction::trigger);
    if (commander)
        return menu;
    auto shown = [this](const char *n) { return act(QString::fromLatin1(n))->isEnabled(); };
    if (ed) {
        menu->addSeparator();
    } else {
        for (const char *n : {"mi_cut", "mi_copy", "mi_paste"})
            if (shown(n))
                menu->addAction(act(QString::fromLatin1(n)));
        if (shown("mi_cut") || shown("mi_copy") || shown("mi_paste"))
            menu->addSeparator();
    }
    for (const char *n : {"mi_undo", "mi_redo"})
        if (shown(n))
            menu->addAction(act(QString::fromLatin1(n)));
    if (shown("mi_undo") || shown("mi_redo"))
        menu->addSeparator();
    if (ed) {
        auto sub = [this, menu](const QString &caption) {
            auto *m = new KalamoPopupMenu(menu);
            m->setTitle(caption);
            m->setHintLabel(m_status[3]);
            menu->addMenu(m);
            return m;
        };
        QMenu *ops = sub(QString::fromUtf8("Műveletek"));
        ops->setObjectName(QStringLiteral("pop_ops"));
        QAction *copyName = ops->addAction(QString::fromUtf8("Állománynév másolása"));
        connect(copyName, &QAction::triggered, this, [ed] { QApplication::clipboard()->setText(ed->identity()); });
        QMenu *view = sub(QString::fromUtf8("Megjelenítés"));
        view->setObjectName(QStringLiteral("pop_view"));
        view->addAction(act(QStringLiteral("aWordWrap")));
        view->addAction(act(QStringLiteral("mi_readonly")));
        QMenu *fav = sub(QString::fromUtf8("Kedvencek"));
        fav->setObjectName(QStringLiteral("pop_fav"));
        const QFileInfo fi(ed->identity());
        fav->addAction(fi.fileName())->setObjectName(QStringLiteral("pop_favfile"));
        fav->addAction(fi.absolutePath())->setObjectName(QStringLiteral("pop_favdir"));
    }
    return menu;
}

void TfrmMain::popHtmlPopup(const QPoint &globalPos)
{
    QMenu *menu = createPopHtml();
    // Over an underlined word: its suggestions first.
    if (DocEditor *ed = m_docs->active(); ed && ed->rect().contains(ed->mapFromGlobal(globalPos)))
        LiveSpelling::addSuggestions(menu, ed, ed->mapFromGlobal(globalPos));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

} // namespace kalamo
