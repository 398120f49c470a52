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
#include "editing/editinghub.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>

namespace kalamo {

void TfrmMain::Focus()
{
    // The insertion core knows where the user edits: the find window, the
    // table builder's cell editor or the document editor.
    m_editing->Focus();
}

void TfrmMain::ToolFalse(int level)
{
    m_actions->enableUpTo(level, {QStringLiteral("mi_htmledit")});
    if (m_docs->count() > 0 && !m_docs->active()) {
        act(QStringLiteral("mi_close"))->setEnabled(true);
        act(QStringLiteral("mi_closeall"))->setEnabled(true);
    }
    if (level == LevelAlways)
        act(QStringLiteral("mi_saveas"))->setEnabled(false);
}

void TfrmMain::updateStatus()
{
    DocEditor *ed = m_docs->active();
    if (!ed) {
        for (QLabel *l : m_status)
            l->clear();
        for (const char *n : {"mi_save", "mi_cut", "mi_copy", "mi_undo", "mi_redo", "mi_paste"})
            act(QString::fromLatin1(n))->setEnabled(false);
        emit statusUpdated();
        return;
    }
    m_status[0]->setText(QString::number(ed->caretColumn()) + QLatin1Char(':') + QString::number(ed->caretLine()));
    const bool modified = ed->docModified();
    m_status[1]->setText(modified ? words(WordsModified) : QString());
    m_status[2]->setText(ed->overwriteMode() ? words(WordsOverwrite) : words(WordsInsert));

    const bool ro = ed->isReadOnly();
    const bool sel = ed->hasSelectedText();
    act(QStringLiteral("mi_save"))->setEnabled(modified && !ro);
    act(QStringLiteral("mi_cut"))->setEnabled(sel && !ro);
    act(QStringLiteral("mi_copy"))->setEnabled(sel);
    act(QStringLiteral("mi_undo"))->setEnabled(ed->isUndoAvailable());
    act(QStringLiteral("mi_redo"))->setEnabled(ed->isRedoAvailable());
    act(QStringLiteral("mi_readonly"))->setChecked(ro);
    const QMimeData *md = QApplication::clipboard()->mimeData();
    const bool clipText = md && md->hasText();
    act(QStringLiteral("mi_paste"))->setEnabled(clipText && !(ed->hasFocus() && ro));
    m_status[3]->setText(ed->identity());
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
    if (ed) {
        m_status[3]->setText(fmt(egy(EgySwitchingTo), {ed->identity()}));
        ToolFalse(LevelHtml);
        // The highlighter menu follows the tab's highlighter, which is applied.
        m_highlightMenu->followPage(m_docs->activePage());
        updateStatus();
        if (isEnabled() && ed->isVisible())
            ed->setFocus();
    } else {
        ToolFalse(LevelAlways);
        updateStatus();
    }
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
    QAction *closeEntry = menu->addAction(words(WordsClose));
    closeEntry->setObjectName(QStringLiteral("pop_close"));
    connect(closeEntry, &QAction::triggered, act(QStringLiteral("mi_close")), &QAction::trigger);
    const bool commander = Page->count() > 0 && Page->widget(Page->currentIndex())
        && Page->widget(Page->currentIndex())->toolTip() == QLatin1String("pcommander");
    if (commander)
        return menu;
    DocEditor *ed = m_docs->active();
    auto shown = [this](const char *n) { return act(QString::fromLatin1(n))->isEnabled(); };
    if (ed)
        menu->addSeparator();
    for (const char *n : {"mi_cut", "mi_copy", "mi_paste"})
        if (shown(n))
            menu->addAction(act(QString::fromLatin1(n)));
    if (shown("mi_cut") || shown("mi_copy") || shown("mi_paste"))
        menu->addSeparator();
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

} // namespace kalamo
