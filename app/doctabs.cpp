// Document tabs: lookups, status bar, command levels, switching and closing.
#include "app/actions.h"
#include "app/doceditor.h"
#include "app/doctabwidget.h"
#include "app/format.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/msgbox.h"
#include "app/popupmenu.h"
#include "editing/insertion.h"
#include "platform/programdir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>

namespace kalamo {

DocPage *TfrmMain::pageAt(int index) const
{
    return qobject_cast<DocPage *>(Page->widget(index));
}

DocEditor *TfrmMain::HtmlP(int index) const
{
    DocPage *p = pageAt(index);
    return p ? p->editor() : nullptr;
}

DocEditor *TfrmMain::Html() const
{
    return Page->count() ? HtmlP(Page->currentIndex()) : nullptr;
}

DocEditor *TfrmMain::Html2() const
{
    return Page->count() ? HtmlP(Page->count() - 1) : nullptr;
}

int TfrmMain::documentCount() const
{
    return Page->count();
}

QString TfrmMain::tabCaption(int index) const
{
    return Page->tabText(index);
}

int TfrmMain::BevanToltve(const QString &name) const
{
    // File paths are compared exactly after making them absolute and clean.
    const QString wanted = QFileInfo(name).isAbsolute() ? QDir::cleanPath(name) : name;
    for (int i = 0; i < Page->count(); ++i)
        if (DocEditor *ed = HtmlP(i))
            if (ed->identity() == wanted)
                return i;
    return -1;
}

QString TfrmMain::HtmlUt() const
{
    DocEditor *ed = Html();
    if (!ed)
        return ProgramDir::path();
    if (ed->fileBacked()) {
        const QFileInfo fi(ed->identity());
        if (fi.absoluteDir().exists())
            return fi.absolutePath() + QLatin1Char('/');
    }
    return ProgramDir::path() + QStringLiteral("Projects/");
}

QString TfrmMain::untitledName() const
{
    for (int n = 1;; ++n) {
        const QString name = words(37) + QLatin1Char(' ') + QString::number(n);
        bool used = false;
        for (int i = 0; i < Page->count() && !used; ++i)
            if (DocEditor *ed = HtmlP(i))
                used = ed->identity().compare(name, Qt::CaseInsensitive) == 0;
        if (!used)
            return name;
    }
}

void TfrmMain::Focus()
{
    // The insertion core knows where the user edits: the find window, the
    // table builder's cell editor or the document editor.
    insertion().focus();
}

DocEditor *TfrmMain::targetEditor() const
{
    return Html();
}

void TfrmMain::ToolFalse(int level)
{
    for (QAction *a : m_actions) {
        if (a->objectName() == QLatin1String("mi_htmledit"))
            continue;
        a->setEnabled(false);
        if (actionLevel(a) != 2 && a->isCheckable() && a->objectName() != QLatin1String("mi_tabvisible"))
            a->setChecked(false);
    }
    for (QAction *a : m_actions)
        if (actionLevel(a) <= level)
            a->setEnabled(true);
    DocPage *page = pageAt(Page->currentIndex());
    if (Page->count() > 0 && page && !page->editor()) {
        act(QStringLiteral("mi_close"))->setEnabled(true);
        act(QStringLiteral("mi_closeall"))->setEnabled(true);
    }
    if (level == 1)
        act(QStringLiteral("mi_saveas"))->setEnabled(false);
}

void TfrmMain::updateStatus()
{
    DocEditor *ed = Html();
    const int idx = Page->currentIndex();
    if (!ed) {
        for (QLabel *l : m_status)
            l->clear();
        for (const char *n : {"mi_save", "mi_cut", "mi_copy", "mi_undo", "mi_redo", "mi_paste"})
            act(QString::fromLatin1(n))->setEnabled(false);
        return;
    }
    m_status[0]->setText(QString::number(ed->caretColumn()) + QLatin1Char(':') + QString::number(ed->caretLine()));
    const bool modified = ed->docModified();
    m_status[1]->setText(modified ? words(13) : QString());
    const QString fileName = QFileInfo(ed->identity()).fileName();
    QString caption;
    if (ed->isReadOnly()) {
        caption = QStringLiteral("|| ") + fileName.toLower() + QStringLiteral(" ||");
    } else if (modified) {
        caption = Page->tabText(idx);
        if (caption.contains(QLatin1Char('|')))
            caption = fileName;
        if (!caption.endsWith(QLatin1Char('*')))
            caption += QStringLiteral(" *");
        caption = caption.toLower();
    } else {
        caption = fileName.toLower();
    }
    if (Page->tabText(idx) != caption)
        Page->setTabText(idx, caption);
    m_status[2]->setText(ed->overwriteMode() ? words(30) : words(36));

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
}

void TfrmMain::onCurrentChanging()
{
    m_previousDoc = m_currentDoc;
    DocEditor *ed = Html();
    m_currentDoc = ed ? ed->identity() : QString();
}

void TfrmMain::PageChange()
{
    DocEditor *ed = Html();
    act(QStringLiteral("mi_close"))->setText(ed ? fmt(egy(74), {QFileInfo(ed->identity()).fileName()})
                                                : words(10));
    if (Page->count() == 0) {
        ToolFalse(1);
        updateStatus();
        return;
    }
    if (ed) {
        m_status[3]->setText(fmt(egy(144), {ed->identity()}));
        ToolFalse(3);
        updateStatus();
        if (isEnabled() && ed->isVisible())
            ed->setFocus();
        act(QStringLiteral("mi_readonly"))->setChecked(ed->isReadOnly());
        m_status[3]->setText(ed->identity());
        attachTypingAids(ed);
    } else {
        ToolFalse(1);
    }
    // The highlighter menu follows the tab's highlighter.
    if (ed) {
        if (DocPage *page = pageAt(Page->currentIndex()))
            setHighlighterMenuTag(page->highlighterIndex());
        HighLightErvenyesit(true);
    }
    if (QMenu *high = findChild<QMenu *>(QStringLiteral("pHigh")))
        high->setEnabled(act(QStringLiteral("aWordWrap"))->isEnabled());
}

void TfrmMain::editorStatusChanged()
{
    if (sender() == Html())
        updateStatus();
}

bool TfrmMain::AblakBezar(bool partOfCloseAll)
{
    const int idx = Page->currentIndex();
    if (idx < 0)
        return true;
    DocPage *page = pageAt(idx);
    DocEditor *ed = page ? page->editor() : nullptr;
    if (ed && ed->docModified()) {
        updateStatus();
        showCentre(Page);
        QString name = ed->fileBacked() ? ed->identity() : QFileInfo(ed->identity()).fileName();
        while (name.endsWith(QLatin1Char('*')))
            name.chop(1);
        const auto answer = MsgBox::question(
            fmt(mes(38), {QStringLiteral("\r\n") + name + QStringLiteral("\r\n\r\n")}),
            MsgBox::Yes | MsgBox::No | MsgBox::Cancel);
        if (answer == MsgBox::Cancel)
            return false;
        if (answer == MsgBox::Yes && !saveActive())
            return false;
    }
    // Only a preview file that the program wrote for this tab is removed.
    if (page && !page->ownPreviewFile().isEmpty())
        QFile::remove(page->ownPreviewFile());
    const bool wasLast = idx == Page->count() - 1;
    const QString previous = m_previousDoc;
    // Any kind of tab (document, web page, tool page) is freed with its contents.
    QWidget *tabWidget = Page->widget(idx);
    Page->blockSignals(true);
    Page->removeTab(idx);
    Page->blockSignals(false);
    delete tabWidget;
    if (Page->count() > 0) {
        const int prevIdx = previous.isEmpty() ? -1 : BevanToltve(previous);
        int next = prevIdx >= 0 ? prevIdx : (wasLast ? Page->count() - 1 : qMin(idx, Page->count() - 1));
        Page->blockSignals(true);
        Page->setCurrentIndex(next);
        Page->blockSignals(false);
        m_currentDoc = Html() ? Html()->identity() : QString();
        m_previousDoc.clear();
        if (!partOfCloseAll)
            showCentre(Page);
        PageChange();
    } else {
        m_currentDoc.clear();
        m_previousDoc.clear();
        pHatter->clear();
        ToolFalse(1);
        for (QLabel *l : m_status)
            l->clear();
        showCentre(pelomenu);
        PageChange();
    }
    return true;
}

void TfrmMain::closeAll(bool keepActive)
{
    if (keepActive && Page->count() <= 1)
        return;
    DocEditor *kept = keepActive ? Html() : nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pHatter->setText(egy(22));
    showCentre(pHatter);
    while (Page->count() > 0) {
        if (keepActive && Page->count() == 1)
            break;
        int target = 0;
        if (kept && HtmlP(0) == kept)
            target = 1;
        m_previousDoc.clear();
        Page->setCurrentIndex(target);
        const int before = Page->count();
        AblakBezar(true);
        if (Page->count() == before)
            break;
    }
    if (Page->count() > 0) {
        showCentre(Page);
    } else {
        pHatter->clear();
        showCentre(pelomenu);
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
}

void TfrmMain::mi_readonlyExecute()
{
    DocEditor *ed = Html();
    if (!ed)
        return;
    ed->setReadOnly(!ed->isReadOnly());
    act(QStringLiteral("mi_readonly"))->setChecked(ed->isReadOnly());
    if (!ed->isReadOnly()) {
        QString c = Page->tabText(Page->currentIndex());
        c.remove(QLatin1Char('|'));
        Page->setTabText(Page->currentIndex(), c.trimmed());
    }
    updateStatus();
}

void TfrmMain::aWordWrapExecute()
{
    const bool wrap = act(QStringLiteral("aWordWrap"))->isChecked();
    for (int i = 0; i < Page->count(); ++i)
        if (DocEditor *ed = HtmlP(i)) {
            ed->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
            // HTML: the plain highlighter with wrap on, the multi-language one with wrap off.
            if (ed->kindCode() == KindHtml)
                HtmlConfig(ed, true);
        }
}

void TfrmMain::mi_tabvisibleClick()
{
    const bool visible = act(QStringLiteral("mi_tabvisible"))->isChecked();
    if (Page->count() == 0)
        return;
    Page->tabBar()->setVisible(visible);
    Focus();
}

QMenu *TfrmMain::createPopHtml()
{
    // Built for each right click, holding only the entries that apply now.
    auto *menu = new KalamoPopupMenu(this);
    menu->setHintLabel(m_status[3]);
    menu->setObjectName(QStringLiteral("popHtml"));
    QAction *closeEntry = menu->addAction(words(10));
    closeEntry->setObjectName(QStringLiteral("pop_close"));
    connect(closeEntry, &QAction::triggered, act(QStringLiteral("mi_close")), &QAction::trigger);
    const bool commander = Page->count() > 0 && Page->widget(Page->currentIndex())
        && Page->widget(Page->currentIndex())->toolTip() == QLatin1String("pcommander");
    if (commander)
        return menu;
    DocEditor *ed = Html();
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
