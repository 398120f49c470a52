/*
 * Shows a document's page in an embedded browser inside its tab, either filling the tab or, in
 * live mode, in a splitter beside the editor that refreshes after a pause in typing. It also
 * previews the table builder's table, watches browser tabs and feeds the element inspector.
 * mi_testExecute and followLive reach switchOn, which picks the saved file or a temporary one from
 * writePreview and hands it to showBrowser; loaded re-enables the run actions, and leaveView or
 * switchOff undo the view. State travels through m_temp (page to temporary file), m_liveTimers and
 * dynamic properties on pages and browsers.
 */
#include "tools/preview/testview.h"

#include "core/browser.h"
#include "core/doccodec.h"
#include "core/doceditor.h"
#include "core/docfile.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/format.h"
#include "core/kinds.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/owntempfiles.h"
#include "core/settings.h"
#include "platform/programdir.h"
#include "tools/links/resultpanel.h"
#include "tools/preview/previewlogic.h"
#include "tools/preview/webproperties.h"
#include "tools/table/tablepanel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSplitter>
#include <QStackedLayout>
#include <QTableWidget>
#include <QHeaderView>
#include <QTemporaryFile>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

namespace {

// Both hints double as markers: showsTable tells a table preview from a document view by comparing
// the browser's tooltip with kHintTable.
const char *kHintTest = "Pillanatkép az épp szerkesztett dokumentumról";
const char *kHintTable = "A szerkesztett táblázat aktuális kinézete";
// Dynamic property on a DocPage, true while its tab shows the browser; switchOn and tablePreview
// set it, and switchOff clears it.
const char *kViewProperty = "kalamoTestView";
// Object name of the live splitter; finding a child with this name is how the code tells a live
// view from a whole-tab view.
const char *kSplitName = "kalamoLiveSplit";

// Passes the file name, the folder framed by line breaks, and a blank-line separator to fmt as the
// message's arguments.
QString failedWriteMessage(const QString &file, const QString &dir)
{
    return fmt(mes(47), {file, QStringLiteral("\r\n") + dir + QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n\r\n")});
}

// The bytes of the preview file: the document's as it would be saved.  An
// undeclared UTF-8 text gets a byte-order mark, so that the browser does not
// guess another encoding for it.
QByteArray previewBytes(const DocEditor *ed)
{
    QByteArray bytes;
    // A copy, so forcing the byte-order mark changes only this preview and not the document's own
    // format.
    DocFormat f = ed->format();
    if (f.encoding == DocEncoding::Utf8 && !f.declared)
        f.bom = true;
    if (!encodeDocument(ed->bytes(), f, &bytes)) {
        // Characters the encoding cannot hold: the page gets UTF-8 with its mark.
        bytes = QByteArray("\xEF\xBB\xBF") + ed->bytes();
    }
    return bytes;
}

} // namespace

// Built once on the first call; the actions are later found by their names through the action
// table.
const QList<ActionDef> &previewActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_test", "Tesztnézet", "F9", "Tesztnézet ki-be kapcsolása", 2, false, "-mnuView"},
        {"mi_htmlselect", "Kijelölés kattintásra", "",
         "A tesztnézetben kattintott HTML összetevő főbb adatainak megjelenítése", 2, true, "mnuView"},
        {"mi_livepreview", "Élő tesztnézet", "",
         "A tesztnézet a szerkesztő mellett látszik, és a gépelés szünetében frissül", 2, true, "mnuView"},
    };
    return defs;
}

TestView::TestView(DocumentManager &docs, ActionTable &actions, TablePanel *table, OwnTempFiles *tempFiles,
                   QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_actions(actions)
    , m_table(table)
    , m_tempFiles(tempFiles)
{
    setObjectName(QStringLiteral("testView"));
    qRegisterMetaType<DocPage *>();
    if (QAction *a = actions.act("mi_test"))
        connect(a, &QAction::triggered, this, &TestView::mi_testExecute);
    buildMenu();
    if (QAction *a = actions.act("mi_htmlselect"))
        connect(a, &QAction::toggled, this, &TestView::setInspecting);
    // The live view switch is kept from run to run.  Switched on, the active
    // document shows its page beside the editor at once, and so does every
    // document that becomes the active one while it is on.
    if (QAction *live = actions.act("mi_livepreview")) {
        // Called before the toggled connection, so taking the stored state at start neither writes
        // the option back nor runs followLive.
        applySettings();
        connect(live, &QAction::toggled, this, [this](bool on) {
            Settings::instance().options().OBB(OptLivePreview, on);
            followLive();
        });
        connect(&Settings::instance(), &Settings::changed, this, &TestView::applySettings);
        // After the document has its text and its tab is shown.
        connect(&docs, &DocumentManager::activeChanged, this, [this] {
            // The zero-delay timer runs followLive on the next turn of the event loop, after the
            // activation has finished.
            if (m_actions.act("mi_livepreview")->isChecked())
                QTimer::singleShot(0, this, &TestView::followLive);
        });
    }
    // Browser tabs: captions while loading, the zoom and the menu.
    connect(&docs, &DocumentManager::pageAdded, this, [this](int index) {
        QWidget *page = m_docs.page(index);
        // Document tabs are handled by the view itself; only other pages holding a Browser are
        // watched here.
        if (!page || m_docs.docPage(index))
            return;
        if (auto *b = page->findChild<Browser *>())
            watchBrowser(b);
    });
    // A closing tab takes its own temporary file with it (the manager deletes it).
    connect(&docs, &DocumentManager::pageRemoved, this, [this](int) {
        // The removed page is already gone, so each key is compared against the remaining pages by
        // pointer only. A key with no match has its file removed and its timer entry dropped, and
        // erase returns the next position.
        for (auto it = m_temp.begin(); it != m_temp.end();) {
            bool alive = false;
            for (int i = 0; i < m_docs.count(); ++i)
                alive = alive || m_docs.docPage(i) == it.key();
            if (!alive) {
                dropTemp(it.value());
                m_liveTimers.remove(it.key());
                it = m_temp.erase(it);
            } else {
                ++it;
            }
        }
    });
}

QWidget *TestView::activeTabPage() const
{
    return m_docs.page(m_docs.activeIndex());
}

QWidget *TestView::tabPageOf(QWidget *w) const
{
    // Climbs the parent chain to the first widget the manager knows as a tab page; returns nullptr
    // for a widget outside every tab.
    for (QWidget *p = w; p; p = p->parentWidget())
        if (m_docs.indexOfPage(p) >= 0)
            return p;
    return nullptr;
}

Browser *TestView::activeBrowser() const
{
    QWidget *page = activeTabPage();
    if (!page)
        return nullptr;
    // A document tab yields its browser only while in view; any other tab yields its first Browser
    // child.
    if (auto *dp = qobject_cast<DocPage *>(page))
        return inView(dp) ? dp->browser() : nullptr;
    return page->findChild<Browser *>();
}

bool TestView::inView(const DocPage *page) const
{
    return page && page->property(kViewProperty).toBool();
}

bool TestView::isLive(const DocPage *page) const
{
    return inView(page) && page->findChild<QSplitter *>(QString::fromLatin1(kSplitName));
}

bool TestView::showsTable(const DocPage *page) const
{
    return inView(page) && const_cast<DocPage *>(page)->hasBrowser()
        && const_cast<DocPage *>(page)->browser()->toolTip() == QString::fromUtf8(kHintTable);
}

QString TestView::tempFile(const DocPage *page) const
{
    return m_temp.value(page);
}

void TestView::setZoomPercent(int percent)
{
    // Zero or a negative value means 100, and 150 becomes a factor of 1.5. A busy browser is
    // skipped here and gets m_zoom from loaded() when its load ends.
    m_zoom = percent > 0 ? percent : 100;
    if (Browser *b = activeBrowser())
        if (!b->busy())
            b->setZoom(m_zoom / 100.0);
}

void TestView::mi_testExecute()
{
    DocPage *page = m_docs.activePage();
    DocEditor *ed = m_docs.active();
    if (!page || !ed)
        return;
    const bool on = !inView(page);
    if (!on) {
        // F9 on a live view ends the live view: its switch follows.
        QAction *live = m_actions.act("mi_livepreview");
        // Unchecking fires the switch's toggled handler, which runs followLive and leaves every
        // live view, so nothing more is done here.
        if (isLive(page) && live && live->isChecked()) {
            live->setChecked(false);
            return;
        }
        leaveView(page);
        return;
    }
    // With the table builder shown and the editor not focused, the table is previewed.
    if (m_table && m_table->isVisible() && !ed->hasFocus()) {
        tablePreview(page, ed, true);
        return;
    }
    const int kind = ed->kindCode();
    // Script, style sheet and kindless documents have no page to show, so F9 does nothing.
    if (kind == KindNone || kind == KindJavaScript || kind == KindCss)
        return;
    QAction *live = m_actions.act("mi_livepreview");
    switchOn(page, ed, live && live->isChecked());
}

void TestView::leaveView(DocPage *page)
{
    // Edits made in the page are offered to the document before the view goes.
    DocEditor *ed = page->editor();
    Browser *b = page->hasBrowser() ? page->browser() : nullptr;
    // The takeover applies only to an HTML document whose browser is idle and in design mode;
    // otherwise the view closes at once.
    if (b && ed && b->property("designMode").toBool() && b->hasDocument() && !b->busy() && ed->kindCode() == KindHtml) {
        // kalamoLeaving marks a request still waiting for the page's HTML, so a second F9 in the
        // meantime starts no second takeover.
        if (page->property("kalamoLeaving").toBool())
            return;
        page->setProperty("kalamoLeaving", true);
        // The answer comes later; the guard turns null if the page is destroyed first, and the
        // callback then does nothing.
        QPointer<DocPage> guard(page);
        WB_GetHTMLCode(b, true, [this, guard](bool ok, const QString &html) {
            if (!guard)
                return;
            guard->setProperty("kalamoLeaving", false);
            // A failed fetch still clears the flag and closes the view, only without taking the
            // page's text over.
            if (ok && guard->editor())
                takeOverPage(guard->editor(), html);
            // The view may have been closed while the HTML was on its way.
            if (inView(guard))
                switchOff(guard);
        });
        return;
    }
    switchOff(page);
}

void TestView::followLive()
{
    QAction *live = m_actions.act("mi_livepreview");
    // Switched off: every document tab with a live view leaves it, design-mode takeover included.
    if (!live || !live->isChecked()) {
        for (int i = 0; i < m_docs.count(); ++i)
            if (DocPage *p = m_docs.docPage(i); p && isLive(p))
                leaveView(p);
        return;
    }
    DocPage *page = m_docs.activePage();
    DocEditor *ed = m_docs.active();
    // Only a document tab whose own editor is the active one is shown.
    if (!page || !ed || page->editor() != ed)
        return;
    const int kind = ed->kindCode();
    if (kind == KindNone || kind == KindJavaScript || kind == KindCss)
        return;
    // Example: a tab opened with F9 before the switch went on is switched off and reopened live,
    // while a live view stays as it is.
    if (inView(page)) {
        // The whole-tab view of F9 moves beside the editor; a page being
        // edited in design mode keeps its view until the user leaves it.
        if (isLive(page) || (page->hasBrowser() && page->browser()->property("designMode").toBool()))
            return;
        switchOff(page);
    }
    switchOn(page, ed, true);
}

void TestView::dropTemp(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile::remove(path); // only the file the view made
    // Forgetting the path takes it off the list of files left for the next start to remove, since
    // the file is already gone.
    if (m_tempFiles)
        m_tempFiles->forget(path);
}

bool TestView::writePreview(DocPage *page, DocEditor *ed, const QByteArray *ownBytes, QString *target)
{
    Settings &s = Settings::instance();
    const QString folder = previewFolder(ed->identity(), ed->fileBacked(), ProgramDir::path());
    // The table preview's own bytes are HTML whatever the document, hence ".htm"; otherwise the
    // extension follows the document, so "index.php" gives ".php".
    const QString ext = ownBytes ? QStringLiteral(".htm") : previewExtension(ed->identity(), ed->kindCode());
    const QString name = renamedTempFile(s.options().OKS(OptTempFile), ext);
    // The renamed stored name is saved back, so the option holds the name with the extension used
    // last.
    s.options().OBS(OptTempFile, name);
    QByteArray bytes;
    if (ownBytes)
        bytes = *ownBytes;
    else
        bytes = previewBytes(ed);
    QDir().mkpath(folder);
    // The view's own file is written again in place; a new view gets a new,
    // unique file, so that no file of the user's is ever written over.
    QString path = m_temp.value(page);
    bool ok = false;
    // Reuse needs the same folder and extension. Example: when an unsaved document is first saved
    // elsewhere, the folder differs, so the old file is dropped and a new one is made beside the
    // document.
    if (!path.isEmpty() && QFileInfo(path).absolutePath() == folder && QFileInfo(path).suffix() == ext.mid(1)) {
        ok = writeFileAtomically(path, bytes);
    } else {
        dropTemp(path);
        // The pattern is made from the stored name, so a file of exactly that name is never
        // opened; the six X's become characters that make the name unique.
        QTemporaryFile tf(QDir(folder).filePath(tempFilePattern(name)));
        // The file must outlive tf, because the browser loads it and dropTemp removes it later.
        tf.setAutoRemove(false);
        if (tf.open()) {
            path = tf.fileName();
            // Listed before anything is in it: a crash from now on leaves it
            // for the next start to remove.
            if (m_tempFiles)
                m_tempFiles->add(path);
            // Success needs every byte written and flushed; a short write removes the half-written
            // file at once.
            ok = tf.write(bytes) == bytes.size() && tf.flush();
            tf.close();
            if (!ok)
                dropTemp(path);
        }
    }
    // On failure the page keeps neither a temporary file nor an own preview file, the failure goes
    // to the event log, and *target is left untouched.
    if (!ok) {
        m_temp.remove(page);
        page->setOwnPreviewFile(QString());
        EventsBe(failedWriteMessage(name, folder), true);
        return false;
    }
    m_temp.insert(page, path);
    page->setOwnPreviewFile(path);
    *target = path;
    return true;
}

bool TestView::documentTarget(DocPage *page, DocEditor *ed, QString *target)
{
    // Values outside 1..3, such as an unset 0, fall back to 1, the temporary file.
    int method = Settings::instance().option(ByteRunPreparation);
    if (method < 1 || method > 3)
        method = 1;
    const PreviewSource source = previewSource(method, ed->docModified(), ed->fileBacked());
    if (source == PreviewSource::AskSave) {
        const auto answer = MsgBox::show(
            MsgBox::Information,
            fmt(QStringLiteral("A mostani beállítások értelmében, futtatás előtt mentened kell az állományt!%sSzeretnéd most "
                               "menteni?"),
                {QStringLiteral("\r\n") + QString(27, QLatin1Char(' '))}),
            MsgBox::Yes | MsgBox::No);
        // Declining cancels the view; switchOn then re-enables the run action.
        if (answer != MsgBox::Yes)
            return false;
        m_docs.save(ed);
    } else if (source == PreviewSource::SaveFirst) {
        m_docs.save(ed);
    }
    if (source == PreviewSource::TempFile)
        return writePreview(page, ed, nullptr, target);
    // A cancelled or failed save leaves the document modified, and the view is then not opened
    // rather than showing the older file.
    if (ed->docModified()) // not saved after all
        return false;
    *target = ed->identity();
    return true;
}

void TestView::switchOn(DocPage *page, DocEditor *ed, bool live)
{
    // The run action is disabled while the page loads. loaded() turns it back on when this view's
    // own load ends, and enable() does so on every early exit.
    QAction *run = m_actions.act("aFuttat");
    QAction *test = m_actions.act("mi_test");
    auto enable = [run, test] {
        if (run)
            run->setEnabled(true);
        if (test)
            test->setEnabled(true);
    };
    if (run)
        run->setEnabled(false);
    // Live example: a saved, unchanged "a.html" is loaded directly; a typed-in or unsaved one gets
    // a temporary copy from writePreview.
    QString target;
    // The live view never asks to save: it shows the saved file while the
    // text is as saved, else the text through the view's temporary file.
    const bool targetOk = !live ? documentTarget(page, ed, &target)
        : ed->fileBacked() && !ed->docModified() ? (target = ed->identity(), true)
                                                 : writePreview(page, ed, nullptr, &target);
    if (!targetOk) {
        enable();
        return;
    }
    Browser *b = page->browser();
    if (!b) {
        enable();
        MsgBox::error(mes(MesFailed));
        return;
    }
    // A page without a declaration of its own is read in the document's encoding.
    b->setDefaultEncoding(docEncodingName(ed->format().encoding));
    // Set before loading, so loaded() and activeBrowser treat this page as in view.
    page->setProperty(kViewProperty, true);
    leftPanelForView(true);
    if (live) {
        // Side by side: the editor stays where the user types.
        auto *lay = static_cast<QStackedLayout *>(page->layout());
        // addWidget moves the editor and the browser out of the stacked layout into the splitter;
        // switchOff moves them back before deleting it.
        auto *split = new QSplitter(Qt::Horizontal, page);
        split->setObjectName(QString::fromLatin1(kSplitName));
        split->addWidget(ed);
        split->addWidget(b);
        lay->addWidget(split);
        lay->setCurrentWidget(split);
        ed->show();
        b->show();
        // Equal numbers ask for equal shares, so 1000 and 1000 split any width in half.
        split->setSizes({1000, 1000}); // halves, whatever the width comes to be
        auto *timer = m_liveTimers.value(page);
        // One timer per page for its whole life, so the textChanged connection below is made only
        // once however often the live view reopens. liveRefresh runs after 300 ms without a
        // keystroke.
        if (!timer) {
            timer = new QTimer(page);
            timer->setSingleShot(true);
            timer->setInterval(300);
            connect(timer, &QTimer::timeout, this, [this, page] { liveRefresh(page); });
            m_liveTimers.insert(page, timer);
            // A keystroke only restarts the timer: the refresh waits for a pause.
            connect(ed, &QsciScintilla::textChanged, timer, [this, page, timer] {
                // Typing in a whole-tab or closed view does not restart the timer, because the
                // splitter must exist.
                if (inView(page) && page->findChild<QSplitter *>(QString::fromLatin1(kSplitName)))
                    timer->start();
            });
        }
    }
    showBrowser(page, b, QUrl::fromLocalFile(target), QString::fromUtf8(kHintTest));
}

void TestView::showBrowser(DocPage *page, Browser *b, const QUrl &url, const QString &hint)
{
    // watchBrowser returns at once for a browser it has already watched, so calling it on every
    // show adds no duplicate connections.
    watchBrowser(b);
    auto *lay = static_cast<QStackedLayout *>(page->layout());
    // In a live view the splitter stays the current widget and already holds the browser.
    if (!page->findChild<QSplitter *>(QString::fromLatin1(kSplitName)))
        lay->setCurrentWidget(b);
    b->setToolTip(hint);
    b->setZoom(m_zoom / 100.0);
    // The expected address lets loaded() ignore the end of any earlier load, such as the blank
    // page of a previous switch-off.
    b->setProperty("viewUrl", url);
    b->navigate(url);
}

void TestView::applySettings()
{
    // Setting the checked state fires toggled only on a change; the handler then stores the same
    // value and runs followLive.
    if (QAction *live = m_actions.act("mi_livepreview"))
        live->setChecked(Settings::instance().options().OKB(OptLivePreview));
}

void TestView::leftPanelForView(bool on)
{
    // With "Tesztnézet idejére a Bal eszköztár elrejtése" a shown left panel
    // makes room for the view and comes back with the editor; a panel the
    // user had hidden stays hidden.
    QAction *left = m_actions.act("mi_leftbar");
    if (!left)
        return;
    if (on) {
        // Option value 1 enables hiding. The panel is hidden only if it is shown now and not
        // already hidden by a view, and m_leftHiddenForView records that the view hid it.
        if (Settings::instance().option(ByteHideLeftForPreview) == 1 && left->isChecked() && !m_leftHiddenForView) {
            m_leftHiddenForView = true;
            left->trigger();
        }
        return;
    }
    // Runs after the closing page's flag is cleared, so it counts only other tabs still in view.
    // The panel returns when none is left, and only if a view hid it.
    bool anyView = false;
    for (int i = 0; i < m_docs.count(); ++i)
        if (DocPage *p = m_docs.docPage(i))
            anyView = anyView || p->property(kViewProperty).toBool();
    if (m_leftHiddenForView && !anyView) {
        m_leftHiddenForView = false;
        if (!left->isChecked())
            left->trigger();
    }
}

void TestView::switchOff(DocPage *page)
{
    // take() removes the map entry and returns the path, so the file is deleted and forgotten in
    // one step; an empty path is ignored.
    dropTemp(m_temp.take(page));
    page->setOwnPreviewFile(QString());
    // Cleared before leftPanelForView so that this page no longer counts as a view there.
    page->setProperty(kViewProperty, false);
    leftPanelForView(false);
    if (QTimer *t = m_liveTimers.value(page))
        t->stop();
    auto *lay = static_cast<QStackedLayout *>(page->layout());
    DocEditor *ed = page->editor();
    Browser *b = page->hasBrowser() ? page->browser() : nullptr;
    // The editor and the browser go back to the stacked layout first, because deleting the
    // splitter with them inside would delete them too.
    if (auto *split = page->findChild<QSplitter *>(QString::fromLatin1(kSplitName))) {
        lay->addWidget(ed);
        if (b)
            lay->addWidget(b);
        delete split;
    }
    if (b) {
        // Read before clearing, so designModeChanged(false) is emitted only if design mode was on.
        const bool wasDesign = b->property("designMode").toBool();
        b->stop();
        b->setDesignMode(false);
        b->setProperty("designMode", false);
        if (wasDesign)
            emit designModeChanged(false);
        // loaded() ignores the end of this blank load, because the page is no longer in view and
        // the address differs.
        b->navigate(QUrl(QStringLiteral("about:blank")));
    }
    if (ed) {
        lay->setCurrentWidget(ed);
        ed->setFocus();
    }
    if (QAction *a = m_actions.act("aFuttat"))
        a->setEnabled(true);
    if (QAction *a = m_actions.act("mi_test"))
        a->setEnabled(true);
}

void TestView::tablePreview(DocPage *page, DocEditor *ed, bool on)
{
    QString table;
    // Nothing happens without a table panel or when it produces no table.
    if (!m_table || !m_table->TablazatKeszit(true, &table))
        return;
    const QString html = composeTablePreview(ed ? ed->text() : QString(), ed && on, table);
    const QByteArray bytes = html.toUtf8();
    QString target;
    // Passing the bytes makes writePreview use ".htm" and write them as they are.
    if (!writePreview(page, ed, &bytes, &target))
        return;
    Browser *b = page->browser();
    if (!b)
        return;
    if (QAction *a = m_actions.act("aFuttat"))
        a->setEnabled(false);
    // Marked in view like a document view, so F9 closes it through leaveView; the left panel is
    // left as it is.
    page->setProperty(kViewProperty, true);
    showBrowser(page, b, QUrl::fromLocalFile(target), QString::fromUtf8(kHintTable));
}

void TestView::liveRefresh(DocPage *page)
{
    // Runs from the live timer; a view closed during the pause is skipped.
    if (!inView(page) || !page->hasBrowser())
        return;
    Browser *b = page->browser();
    DocEditor *ed = page->editor();
    if (!ed)
        return;
    // An empty path means the view shows the saved file; the first edit writes a temporary copy
    // and the browser moves to it.
    QString path = m_temp.value(page);
    // A view of the saved file goes over to a temporary file at the first edit.
    if (path.isEmpty() && !writePreview(page, ed, nullptr, &path))
        return;
    QPointer<Browser> guard(b);
    // The scroll position arrives asynchronously. The callback writes nothing unless the browser
    // still exists, the view is open and the temporary file is the same one.
    b->scrollPosition([this, page, guard, ed, path](QPointF pos) {
        if (!guard || !inView(page) || m_temp.value(page) != path)
            return;
        // The bytes are taken at this moment, so edits made while waiting are included.
        const QByteArray bytes = previewBytes(ed);
        if (!writeFileAtomically(path, bytes))
            return;
        // keepScroll survives the navigation and loaded() scrolls back to it, so a refresh does
        // not jump to the top.
        guard->setProperty("keepScroll", pos);
        guard->navigate(QUrl::fromLocalFile(path));
    });
}

void TestView::watchBrowser(Browser *b)
{
    // A dynamic property marks a watched browser, so connections are made only once per browser.
    if (b->property("kalamoWatched").toBool())
        return;
    b->setProperty("kalamoWatched", true);
    connect(b, &Browser::loadStarted, this, [this, b] {
        // A tag of -1 marks a document's test view browser, as in loaded(); only browser tabs with
        // an address update their tab when a load starts.
        if (b->property("tag").toInt() == -1 || b->location().isEmpty())
            return;
        QWidget *page = tabPageOf(b);
        const int index = m_docs.indexOfPage(page);
        // Tabs of a fixed page (a validator, the help) keep their caption.
        if (index >= 0 && page->findChild<QWidget *>(QStringLiteral("et") + b->property("tag").toString()))
            m_docs.setCaption(index, words(31) + QStringLiteral("..."));
        // The widget named "sb1_" plus the tag is disabled for the load and enabled again in
        // loaded().
        if (page)
            if (QWidget *mode = page->findChild<QWidget *>(QStringLiteral("sb1_") + b->property("tag").toString()))
                mode->setEnabled(false);
    });
    connect(b, &Browser::loadFinished, this, [this, b](bool ok) { loaded(b, ok); });
    connect(b, &Browser::elementClicked, this, &TestView::showElement);
    // A browser created after the inspector was switched on still gets its current state.
    b->setInspecting(m_inspecting);
    connect(b, &Browser::contextMenuWanted, this, [this, b](const QPoint &p) { popupMenu(b, p); });
}

void TestView::loaded(Browser *b, bool ok)
{
    QWidget *tabPage = tabPageOf(b);
    const bool browserTab = b->property("tag").toInt() != -1;
    b->setZoom(m_zoom / 100.0);
    // The design-mode property outlasts navigation, so design mode is applied again to each newly
    // loaded page.
    if (b->property("designMode").toBool())
        b->setDesignMode(true);
    // Used only once: the property is cleared before scrolling, so a later load of another page
    // does not reuse the position.
    const QVariant keep = b->property("keepScroll");
    if (keep.isValid()) {
        b->setProperty("keepScroll", QVariant());
        b->setScrollPosition(keep.toPointF());
    }
    if (browserTab) {
        const QString location = b->location().toString();
        const int index = m_docs.indexOfPage(tabPage);
        const bool addressed = tabPage && tabPage->findChild<QWidget *>(QStringLiteral("et") + b->property("tag").toString());
        // Only a known tab with the "et" widget and a real address (not about:blank) gets a
        // caption, such as "site.org" from tabCaption. A non-empty tooltip on the "pnl" widget
        // replaces it.
        if (index >= 0 && addressed && !location.isEmpty() && location != QLatin1String("about:blank")) {
            QString caption = tabCaption(location);
            const QString n = b->property("tag").toString();
            if (QWidget *top = tabPage->findChild<QWidget *>(QStringLiteral("pnl") + n))
                if (!top->toolTip().isEmpty())
                    caption = top->toolTip();
            m_docs.setCaption(index, caption);
            if (QWidget *mode = tabPage->findChild<QWidget *>(QStringLiteral("sb1_") + n))
                mode->setEnabled(true);
        }
        b->setToolTip(b->property("designMode").toBool() ? QStringLiteral("Szerkesztő mód") : egy(EgyNormalMode));
        showMode(b);
        return;
    }
    auto *page = qobject_cast<DocPage *>(tabPage);
    // The end of an earlier load (the blank page of a view switched off) is not this view's.
    const QUrl want = b->property("viewUrl").toUrl();
    // Local files are compared by path and other addresses must match exactly. Example: a view of
    // "a.html" ignores the end of the about:blank load from an earlier switch-off.
    const bool own = want.isLocalFile() ? b->location().toLocalFile() == want.toLocalFile() : b->location() == want;
    // Loads that are not this view's, or that end after the view has closed, change nothing.
    if (!page || !inView(page) || !own)
        return;
    if (QAction *a = m_actions.act("aFuttat"))
        a->setEnabled(true);
    if (QAction *a = m_actions.act("mi_test"))
        a->setEnabled(true);
    // The page takes the focus, except beside the editor, where the user types.
    if (!page->findChild<QSplitter *>(QString::fromLatin1(kSplitName)) && page->isVisible())
        b->setFocus();
    emit viewLoaded(page, ok);
}

void TestView::setInspecting(bool on)
{
    // The flag is kept so that browsers watched later, and showElement, follow it.
    m_inspecting = on;
    QWidget *window = qobject_cast<QWidget *>(parent());
    // With a result panel the inspector uses it; without one it has its own floating tool-window
    // grid, made on the first switch-on and then kept.
    if (m_results) {
        if (on)
            fillInspectorPanel();
        else if (m_results->owner() == ResultPanel::InspectorOwner)
            m_results->showPanel(false);
    } else if (on && !m_grid) {
        // One row per inspector name, five in all, in two columns: name and value.
        m_grid = new QTableWidget(int(inspectorNames().size()), 2, window);
        m_grid->setObjectName(QStringLiteral("sg"));
        m_grid->setWindowFlag(Qt::Tool);
        m_grid->setWindowTitle(QStringLiteral("Kijelölés kattintásra"));
        m_grid->setHorizontalHeaderLabels({QStringLiteral("Tulajdonság"), QStringLiteral("Érték")});
        m_grid->verticalHeader()->hide();
        m_grid->setColumnWidth(0, 75);
        m_grid->horizontalHeader()->setStretchLastSection(true);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setToolTip(QStringLiteral("A listában annak a HTML összetevőnek a főbb adatait láthatjuk, amelyre az "
                                          "egérrel kattintottunk."));
        const QStringList names = inspectorNames();
        for (int r = 0; r < names.size(); ++r) {
            m_grid->setItem(r, 0, new QTableWidgetItem(names[r]));
            m_grid->setItem(r, 1, new QTableWidgetItem);
        }
        m_grid->resize(420, 190);
    }
    // The own grid is shown or hidden with the switch, and its values are emptied on each
    // switch-on.
    if (m_grid && !m_results) {
        m_grid->setVisible(on);
        if (on)
            for (int r = 0; r < m_grid->rowCount(); ++r)
                m_grid->item(r, 1)->setText(QString());
    }
    // Every browser in the window, browser tabs and test views alike, gets the new state.
    if (window)
        for (Browser *b : window->findChildren<Browser *>())
            b->setInspecting(on);
}

TestView::~TestView() = default;

void TestView::setResultPanel(ResultPanel *panel)
{
    m_results = panel;
}

QTableWidget *TestView::inspectorGrid() const
{
    // Null while the link checker owns the panel, so nothing writes into its rows.
    if (m_results)
        return m_results->owner() == ResultPanel::InspectorOwner ? m_results->grid() : nullptr;
    return m_grid;
}

void TestView::fillInspectorPanel()
{
    // setHeader empties the grid and makes the inspector its owner; the "|" splits the header into
    // the two column titles.
    m_results->setHeader(QStringLiteral("Tulajdonság|Érték"), ResultPanel::InspectorOwner);
    m_results->setToolTip(QStringLiteral("A listában annak a HTML összetevőnek a főbb adatait láthatjuk, amelyre az "
                                         "egérrel kattintottunk."));
    // Rows are added in inspectorNames order, so showElement can write value r into row r.
    for (const QString &name : inspectorNames())
        m_results->addRow(name, QString());
    m_results->hideMessage();
    // Buttons 0 and 1 are bound to two actions, and binding nullptr leaves buttons 2 and 3 without
    // a command.
    m_results->bindButton(0, m_actions.act("mi_displaysearch"));
    m_results->bindButton(1, m_actions.act("mi_displaycopy"));
    m_results->bindButton(2, nullptr);
    m_results->bindButton(3, nullptr);
    m_results->setToolButtonsVisible(true);
    m_results->setToolButtonsEnabled(true);
    m_results->showPanel(true);
}

void TestView::showElement(const ElementInfo &e)
{
    if (!m_inspecting)
        return;
    // The link checker may have taken the panel since.
    if (m_results && m_results->owner() != ResultPanel::InspectorOwner)
        fillInspectorPanel();
    QTableWidget *grid = inspectorGrid();
    if (!grid)
        return;
    // Values come in the same order as the rows, and the loop stops at the shorter of the two.
    const QStringList values = inspectorValues(e.tagName, e.outerHtml, e.innerText, e.id, e.title);
    for (int r = 0; r < values.size() && r < grid->rowCount(); ++r)
        if (QTableWidgetItem *item = grid->item(r, 1))
            item->setText(values[r]);
}


void TestView::WB_GetHTMLCode(Browser *b, bool live, std::function<void(bool, const QString &)> done)
{
    // Without a browser or a document the callback runs at once with false and an empty text;
    // otherwise pageHtml delivers the page's HTML later.
    if (!b || !b->hasDocument()) {
        done(false, QString());
        return;
    }
    b->pageHtml(live, std::move(done));
}

} // namespace kalamo
