// The browser menu (pBongeszo) of the test view and the browser tabs:
// navigation, find, zoom, design-mode editing, element properties, source
// view and saving the page as a document.
#include "tools/preview/testview.h"

#include "core/browser.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/format.h"
#include "core/kinds.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "tools/preview/previewlogic.h"
#include "tools/preview/webproperties.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

void TestView::buildMenu()
{
    QWidget *window = qobject_cast<QWidget *>(parent());
    pBongeszo = new QMenu(window);
    pBongeszo->setObjectName(QStringLiteral("pBongeszo"));
    // Takes an empty key by default, which means no shortcut; otherwise the key text, such as
    // "Ctrl+W", becomes the action's shortcut.
    auto add = [](QMenu *m, const char *name, const QString &caption, const char *key = "") {
        QAction *a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (*key)
            a->setShortcut(QKeySequence(QString::fromLatin1(key)));
        return a;
    };
    // Each action gets an object name because popupMenu, toggleDesignMode and setDesignMode look
    // actions up by name with findChild; renaming one here silently stops its enabling or checking
    // there.
    connect(add(pBongeszo, "mi_webexit", QStringLiteral("Tesztnézet ki")), &QAction::triggered, this, &TestView::exitView);
    connect(add(pBongeszo, "mi_webelementproperties", QStringLiteral("Tulajdonságok"), "Ctrl+W"), &QAction::triggered, this,
            &TestView::elementProperties);
    QAction *edit = add(pBongeszo, "mi_webedit", QStringLiteral("Szerkesztés"), "Ctrl+E");
    edit->setCheckable(true);
    connect(edit, &QAction::triggered, this, &TestView::toggleDesignMode);
    QMenu *edits = pBongeszo->addMenu(QStringLiteral("Műveletek"));
    edits->setObjectName(QStringLiteral("mi_webedits"));
    // Builds one slot per edit command that looks up the active browser only when triggered, so
    // the single menu serves every browser. Without a loaded, idle page it reports failure instead
    // of sending the command.
    auto command = [this](Browser::EditCommand c) {
        return [this, c] {
            Browser *b = activeBrowser();
            if (!b || !b->hasDocument() || b->busy()) {
                MsgBox::error(mes(MesFailed));
                return;
            }
            b->editCommand(c);
        };
    };
    connect(add(edits, "mi_webundo", QStringLiteral("Visszavonás"), "Ctrl+Z"), &QAction::triggered, this, command(Browser::Undo));
    connect(add(edits, "mi_webredo", QStringLiteral("Mégis"), "Ctrl+Y"), &QAction::triggered, this, command(Browser::Redo));
    // Cut and copy go through copyElement, which works on the selected element's HTML rather than
    // a browser edit command.
    connect(add(edits, "mi_webcut", QStringLiteral("Kivágás"), "Ctrl+X"), &QAction::triggered, this, [this] { copyElement(true); });
    connect(add(edits, "mi_webcopy", QStringLiteral("Másolás"), "Ctrl+C"), &QAction::triggered, this, [this] { copyElement(false); });
    connect(add(edits, "mi_webpaste", QStringLiteral("Beillesztés"), "Ctrl+V"), &QAction::triggered, this,
            command(Browser::Paste));
    pBongeszo->addSeparator();
    // Takes a Browser member function such as &Browser::back. Unlike the edit commands it needs
    // only some active browser, not an idle loaded page, so stop still works while the page is
    // loading.
    auto nav = [this](void (Browser::*f)()) {
        return [this, f] {
            if (Browser *b = activeBrowser())
                (b->*f)();
            else
                MsgBox::error(mes(MesFailed));
        };
    };
    connect(add(pBongeszo, "mi_back", QStringLiteral("Vissza")), &QAction::triggered, this, nav(&Browser::back));
    connect(add(pBongeszo, "mi_forward", QStringLiteral("Előre")), &QAction::triggered, this, nav(&Browser::forward));
    connect(add(pBongeszo, "mi_stop", QStringLiteral("Stop")), &QAction::triggered, this, nav(&Browser::stop));
    connect(add(pBongeszo, "mi_webrefresh", QStringLiteral("Frissítés")), &QAction::triggered, this, nav(&Browser::reload));
    pBongeszo->addSeparator();
    connect(add(pBongeszo, "mi_search", QStringLiteral("Keresés"), "Ctrl+F"), &QAction::triggered, this, [this] { search(false); });
    connect(add(pBongeszo, "mi_searchagain", QStringLiteral("Továbbkeres"), "F3"), &QAction::triggered, this,
            [this] { search(true); });
    QMenu *source = pBongeszo->addMenu(QStringLiteral("Forrás"));
    source->setObjectName(QStringLiteral("mi_source"));
    QAction *code = add(source, "mi_source1", QStringLiteral("Kód"), "Ctrl+U");
    code->setCheckable(true);
    connect(code, &QAction::triggered, this, &TestView::toggleSource);
    connect(add(source, "mi_savepage", QStringLiteral("Mentés"), "Ctrl+S"), &QAction::triggered, this, &TestView::savePage);
    QMenu *others = pBongeszo->addMenu(QStringLiteral("Egyebek"));
    others->setObjectName(QStringLiteral("mi_webothers"));
    QMenu *scale = others->addMenu(QStringLiteral("Méretezés"));
    scale->setObjectName(QStringLiteral("mi_webpagescale"));
    auto *group = new QActionGroup(scale);
    // The "100%" caption starts checked and the action group keeps one caption checked. A busy
    // active browser leaves the zoom as it is; otherwise zoomLevel turns the caption into the
    // percent that setZoomPercent takes.
    for (const QString &c : zoomCaptions()) {
        QAction *a = scale->addAction(c);
        a->setCheckable(true);
        a->setChecked(c == QLatin1String("100%"));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, c] {
            Browser *b = activeBrowser();
            if (b && b->busy())
                return;
            setZoomPercent(zoomLevel(c));
        });
    }
    connect(add(others, "mi_webproperties", QStringLiteral("Információ")), &QAction::triggered, this, [this] {
        Browser *b = activeBrowser();
        if (!b || b->busy())
            return;
        // Title and location are shown on two lines, separated by CRLF.
        MsgBox::info(b->title() + QStringLiteral("\r\n") + b->location().toString());
    });
}

void TestView::popupMenu(Browser *b, const QPoint &globalPos)
{
    // The element-selected fact may arrive later through a callback, so the menu is filled and
    // shown inside show; the guard makes that callback do nothing if the browser was destroyed
    // meanwhile.
    QPointer<Browser> guard(b);
    auto show = [this, guard, globalPos](bool elementSelected) {
        if (!guard)
            return;
        Browser *b = guard;
        QWidget *page = tabPageOf(b);
        BrowserMenuFacts f;
        // A tag other than -1 marks a browser tab; exitView uses the same test to choose between
        // closing the tab and leaving the view.
        f.browserTab = b->property("tag").toInt() != -1;
        f.busy = b->busy();
        f.loaded = b->hasDocument();
        // The tag also names the source editor "e" + tag and its pane "pnlm" + tag on the same tab
        // page; for tag 3 these are "e3" and "pnlm3".
        const QString n = b->property("tag").toString();
        auto *sourceEditor = page ? page->findChild<QsciScintilla *>(QStringLiteral("e") + n) : nullptr;
        QWidget *sourcePane = page ? page->findChild<QWidget *>(QStringLiteral("pnlm") + n) : nullptr;
        f.hasSource = sourceEditor && !sourceEditor->text().isEmpty();
        f.sourceShown = sourcePane && sourcePane->isVisible();
        f.designMode = b->property("designMode").toBool();
        f.elementSelected = elementSelected;
        const BrowserMenuState s = browserMenuState(f);
        // Every action first takes the overall switch s.all, then the named ones below override
        // it, so any action not named here follows s.all alone.
        const auto all = pBongeszo->findChildren<QAction *>();
        for (QAction *a : all)
            a->setEnabled(s.all);
        auto set = [this](const char *name, bool enabled) {
            if (QAction *a = pBongeszo->findChild<QAction *>(QString::fromLatin1(name)))
                a->setEnabled(enabled);
        };
        set("mi_stop", s.stop);
        set("mi_savepage", s.savePage);
        set("mi_source1", s.source);
        set("mi_webelementproperties", s.elementProperties);
        set("mi_webcut", s.cutCopy);
        set("mi_webcopy", s.cutCopy);
        if (auto *m = pBongeszo->findChild<QMenu *>(QStringLiteral("mi_webedits")))
            m->setEnabled(s.edits);
        // The source submenu stays usable while either the code view or saving is.
        if (auto *m = pBongeszo->findChild<QMenu *>(QStringLiteral("mi_source")))
            m->setEnabled(s.source || s.savePage);
        if (QAction *a = pBongeszo->findChild<QAction *>(QStringLiteral("mi_webedit")))
            a->setChecked(f.designMode);
        if (QAction *a = pBongeszo->findChild<QAction *>(QStringLiteral("mi_source1")))
            a->setChecked(s.sourceChecked);
        if (QAction *a = pBongeszo->findChild<QAction *>(QStringLiteral("mi_webexit")))
            a->setText(s.exitCaption);
        pBongeszo->popup(globalPos);
    };
    // Only an idle, loaded page in design mode is asked about its selection; every other case
    // shows the menu at once as if nothing were selected.
    if (b->hasDocument() && !b->busy() && b->property("designMode").toBool())
        b->elementSelected(show);
    else
        show(false);
}

// On a browser tab this closes the tab; on a document tab in test view it switches the view off
// through the same toggle as mi_testExecute; otherwise it does nothing.
void TestView::exitView()
{
    Browser *b = activeBrowser();
    if (b && b->property("tag").toInt() != -1) {
        m_docs.closeActive();
        return;
    }
    if (inView(m_docs.activePage()))
        mi_testExecute();
}

// Returns silently without an active browser, unlike the other menu commands.
void TestView::search(bool again)
{
    Browser *b = activeBrowser();
    if (!b)
        return;
    QWidget *page = tabPageOf(b);
    auto *sourceEditor = page ? page->findChild<QsciScintilla *>(QStringLiteral("e") + b->property("tag").toString()) : nullptr;
    QString text = m_lastSearch;
    // A new search, or "again" with nothing remembered, asks for the text; cancelling or entering
    // nothing returns and keeps the previous m_lastSearch.
    if (!again || text.isEmpty()) {
        if (!MsgBox::input(QStringLiteral("Szöveg keresése"),
                           fmt(QStringLiteral("A keresés az aktuális pozícióról indul és nem tesz különbséget a kis-nagy betűk "
                                              "közt.%sAdd meg a keresendő szót:"),
                               {QStringLiteral("\r\n\r\n")}),
                           text)
            || text.isEmpty())
            return;
        m_lastSearch = text;
    }
    auto notFound = [text] {
        MsgBox::info(QStringLiteral("A következő keresett szöveg (többször) nem található:\r\n\"") + text
                     + QLatin1Char('"'));
    };
    // With focus in the source editor the search runs there: plain text, case-insensitive, not
    // whole-word, no wrap, forward from the cursor. Otherwise the browser searches and reports
    // asynchronously.
    if (sourceEditor && sourceEditor->hasFocus()) {
        if (!sourceEditor->findFirst(text, false, false, false, false, true))
            notFound();
        return;
    }
    b->findText(text, [notFound](bool found) {
        if (!found)
            notFound();
    });
}

bool TestView::takeOverPage(DocEditor *ed, const QString &html)
{
    // Accepts only HTML documents and non-empty HTML, so an empty read-back never wipes the
    // editor.
    if (!ed || ed->kindCode() != KindHtml || html.isEmpty())
        return false;
    if (MsgBox::question(QStringLiteral("Az oldalon végzett módosítások bekerüljenek a dokumentum forrásába?\r\n"
                                        "(A csere egy lépésben visszavonható.)"))
        != MsgBox::Yes)
        return false;
    // The begin/end undo pair makes select-all plus replace one undo step, as the question tells
    // the user.
    ed->beginUndoAction();
    ed->selectAll();
    ed->replaceSelectedText(html);
    ed->endUndoAction();
    return true;
}

void TestView::toggleDesignMode(bool on)
{
    Browser *b = activeBrowser();
    QAction *edit = pBongeszo->findChild<QAction *>(QStringLiteral("mi_webedit"));
    // The menu action has already flipped its check when triggered, so on failure it is set back
    // to !on to keep showing the browser's real mode.
    if (!b || !b->hasDocument() || b->busy()) {
        if (edit)
            edit->setChecked(!on);
        MsgBox::error(mes(MesFailed));
        return;
    }
    b->setDesignMode(on);
    // The "designMode" property is what popupMenu, designModeActive, showMode and this function
    // read later; the browser's own mode is not queried.
    b->setProperty("designMode", on);
    b->setToolTip(on ? QStringLiteral("Szerkesztő mód") : egy(EgyNormalMode));
    showMode(b);
    emit designModeChanged(on);
    if (on) {
        // Switching design mode on also hides the source pane.
        toggleSource(false);
        return;
    }
    // Leaving design mode on a test view: the edits reach the document only
    // when the user takes them over.
    auto *page = qobject_cast<DocPage *>(tabPageOf(b));
    if (!page || !inView(page) || !page->editor() || page->editor()->kindCode() != KindHtml)
        return;
    // Reading the page back is asynchronous; the guard drops the take-over if the tab was closed
    // in between.
    QPointer<DocPage> guard(page);
    WB_GetHTMLCode(b, true, [guard](bool ok, const QString &html) {
        if (ok && guard && guard->editor())
            takeOverPage(guard->editor(), html);
    });
}

void TestView::copyElement(bool cut)
{
    Browser *b = activeBrowser();
    if (!b || !b->hasDocument() || b->busy()) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    QPointer<Browser> guard(b);
    // The selected element's HTML goes to the clipboard first; a cut then replaces the element
    // with an empty string, removing it, only after the read succeeded.
    b->selectedElementHtml([guard, cut](bool ok, const QString &html) {
        if (!ok || !guard)
            return;
        QApplication::clipboard()->setText(html);
        if (cut)
            guard->replaceSelectedElement(QString());
    });
}

// Runs three asynchronous steps: read the selected element, replace it with the dialog's result
// (empty text for Delete), then read the whole live page and offer it to the document. Each step
// checks its guards again because the browser or tab may close between steps; when the tab page is
// not a DocPage the chain stops after the replacement.
void TestView::elementProperties()
{
    Browser *b = activeBrowser();
    if (!b || !b->hasDocument() || b->busy()) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    QPointer<Browser> guard(b);
    QPointer<DocPage> page = qobject_cast<DocPage *>(tabPageOf(b));
    b->selectedElementHtml([this, guard, page](bool ok, const QString &html) {
        if (!ok || !guard)
            return;
        const WebPropertiesResult r = showWebProperties(qobject_cast<QWidget *>(parent()), html);
        // The dialog is modal, so the browser is checked again after it returns.
        if (r.action == WebPropertiesResult::Cancel || !guard)
            return;
        guard->replaceSelectedElement(r.action == WebPropertiesResult::Delete ? QString() : r.html,
                                      [guard, page](bool replaced) {
                                          if (!replaced || !guard || !page || !page->editor())
                                              return;
                                          WB_GetHTMLCode(guard, true, [page](bool ok2, const QString &all) {
                                              if (ok2 && page && page->editor())
                                                  takeOverPage(page->editor(), all);
                                          });
                                      });
    });
}

void TestView::toggleSource(bool show)
{
    Browser *b = activeBrowser();
    if (!b)
        return;
    QWidget *page = tabPageOf(b);
    const QString n = b->property("tag").toString();
    QWidget *pane = page ? page->findChild<QWidget *>(QStringLiteral("pnlm") + n) : nullptr;
    auto *editor = page ? page->findChild<QsciScintilla *>(QStringLiteral("e") + n) : nullptr;
    // Without both the pane and its editor on the tab page nothing happens.
    if (!pane || !editor)
        return;
    // Hiding always works and hands focus back to the browser; showing needs a loaded, idle page.
    if (!show) {
        pane->hide();
        b->setFocus();
        return;
    }
    if (!b->hasDocument() || b->busy()) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    pane->show();
    QPointer<QsciScintilla> guard(editor);
    const QString location = b->location().toString();
    WB_GetHTMLCode(b, true, [guard, location](bool ok, const QString &html) {
        if (!ok || !guard)
            return;
        // The cursor's line is kept but its column reset to 0, so refreshing the source keeps the
        // view near the same place while the text changes length.
        int line = 0, index = 0;
        guard->getCursorPosition(&line, &index);
        guard->setToolTip(location);
        // A comment with the page's location is put above the source; savePage later takes this
        // text as it stands, comment included.
        guard->setText(QStringLiteral("<!-- Eredeti hely (forrás) a weben: ") + location + QStringLiteral(" -->\r\n") + html);
        guard->setCursorPosition(line, 0);
    });
}

void TestView::savePage()
{
    Browser *b = activeBrowser();
    if (!b || !b->hasDocument() || b->busy()) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    QWidget *page = tabPageOf(b);
    auto *editor = page ? page->findChild<QsciScintilla *>(QStringLiteral("e") + b->property("tag").toString()) : nullptr;
    // An empty editor, such as one whose source was never shown, makes saving do nothing.
    if (!editor || editor->text().isEmpty())
        return;
    // Opens the shown source as a new document of kind 'h' rather than writing a file.
    OpenRequest r;
    r.kind = QLatin1Char('h');
    r.text = editor->text();
    m_docs.UjBetolt(r);
}
bool TestView::designModeActive() const
{
    const Browser *b = activeBrowser();
    // Uses the same conditions the edit commands require, plus the stored design-mode property.
    return b && b->hasDocument() && !b->busy() && b->property("designMode").toBool();
}

void TestView::setDesignMode(bool on)
{
    // The action is checked first so the menu matches, then toggleDesignMode does the work; before
    // buildMenu has made the action, nothing happens.
    if (QAction *edit = pBongeszo->findChild<QAction *>(QStringLiteral("mi_webedit"))) {
        edit->setChecked(on);
        toggleDesignMode(on);
    }
}

void TestView::showMode(Browser *b)
{
    QWidget *page = tabPageOf(b);
    // The mode button is found by the name "sb1_" + tag; tabs without such a button are skipped.
    auto *mode = page ? page->findChild<QToolButton *>(QStringLiteral("sb1_") + b->property("tag").toString()) : nullptr;
    if (!mode)
        return;
    const bool design = b->property("designMode").toBool();
    mode->setIcon(QIcon::fromTheme(design ? QStringLiteral("document-edit") : QStringLiteral("document-preview")));
    mode->setText(design ? QStringLiteral("Szerkesztő mód") : egy(EgyNormalMode));
    mode->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

} // namespace kalamo
