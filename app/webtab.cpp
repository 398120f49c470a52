/*
 * Shows web pages inside the program as tabs and opens addresses either there or in the desktop's
 * browser. A WebTab stacks an optional address row, a browser above a hidden read-only source
 * viewer, and a status label that shows load progress. WebPages turns an address into a tab,
 * reusing an open tab with the same display name; for the validator pages it loads the page and
 * then fills the active document's text into the page's form. Two process-wide values are shared:
 * the per-page hosts read by externalPageAddress, and the favourites callback that addToFavourites
 * calls, which stays empty until setFavouriteAdder is called.
 */
#include "app/webtab.h"

#include "core/actions.h"
#include "core/browser.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/format.h"
#include "core/names.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QCursor>
#include <Qsci/qsciscintilla.h>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// Host overrides keyed by page number, kept in a function-local static so the table exists on
// first use; setExternalPageHost writes it and externalPageAddress reads it.
QHash<unsigned, QString> &pageHosts()
{
    static QHash<unsigned, QString> hosts;
    return hosts;
}
} // namespace

namespace {
// Empty until setFavouriteAdder stores a callback; addToFavourites reports a failure while it is
// empty.
std::function<void(const QString &)> &favouriteAdder()
{
    static std::function<void(const QString &)> adder;
    return adder;
}
} // namespace

void setFavouriteAdder(std::function<void(const QString &)> adder)
{
    favouriteAdder() = std::move(adder);
}

namespace {
// A navigation button of the address row: its caption is its accessible name.
QToolButton *navButton(const char *name, const char *icon, const QString &caption, const QString &hint, QWidget *parent)
{
    // Every button starts disabled; updateButtons enables them once the browser reports its
    // history and load state.
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setEnabled(false);
    return b;
}
} // namespace

void setExternalPageHost(unsigned page, const QString &host)
{
    // An empty host removes the entry, so the page falls back to a null host in
    // externalPageAddress.
    if (host.isEmpty())
        pageHosts().remove(page);
    else
        pageHosts().insert(page, host);
}

QString externalPageAddress(unsigned page)
{
    // A page with no entry yields an empty string, which is passed to D_Pages as a null pointer
    // rather than an empty one.
    const QByteArray host = pageHosts().value(page).toUtf8();
    return QString::fromUtf8(D_Pages(page, host.isEmpty() ? nullptr : host.constData(), nullptr));
}

WebTab::WebTab(int number, const QString &displayName, bool withAddressBar, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
    , m_displayName(displayName)
{
    // The number is the tooltip and the suffix of every child's object name, so tab 3 holds
    // "pnl3", "et3", "sp3", "e3" and "pnl__3".
    const QString n = QString::number(number);
    setToolTip(n);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (withAddressBar) {
        auto *top = new QWidget(this);
        top->setObjectName(QStringLiteral("pnl") + n);
        auto *row = new QHBoxLayout(top);
        row->setContentsMargins(2, 2, 2, 2);
        m_back = navButton("btn_back", "go-previous", QStringLiteral("Vissza"), QStringLiteral("Vissza az előző oldalra"), top);
        m_forward = navButton("btn_forward", "go-next", QStringLiteral("Előre"), QStringLiteral("Előre a következő oldalra"), top);
        m_reload = navButton("btn_reload", "view-refresh", QStringLiteral("Frissítés"), QStringLiteral("Az oldal frissítése"), top);
        m_stop = navButton("btn_stop", "process-stop", QStringLiteral("Leállítás"),
                           QStringLiteral("Az oldal betöltésének leállítása"), top);
        for (QToolButton *b : {m_back, m_forward, m_reload, m_stop})
            row->addWidget(b);
        m_address = new QComboBox(top);
        m_address->setAccessibleName(QStringLiteral("Webcím"));
        m_address->setObjectName(QStringLiteral("et") + n);
        m_address->setEditable(true);
        // New addresses go to the top, matching the urlChanged handler below, which inserts at
        // index 0 only when the text is not already listed.
        m_address->setInsertPolicy(QComboBox::InsertAtTop);
        m_address->completer()->setCompletionMode(QCompleter::InlineCompletion);
        m_address->setToolTip(egy(EgyWebTabKeys));
        // The keys typed into the box reach the box itself (its line edit
        // has the box as its focus proxy, and the box hands the keys over
        // without the line edit's filters); keys sent to the line edit
        // directly are watched there.
        m_address->installEventFilter(this);
        m_address->lineEdit()->installEventFilter(this);
        // The address box's menu can keep the address among the favourites.
        m_address->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_address->lineEdit(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            QLineEdit *edit = m_address->lineEdit();
            QMenu *menu = edit->createStandardContextMenu();
            menu->addSeparator();
            QAction *keep = menu->addAction(QStringLiteral("Felvitel a Kedvencekbe"));
            keep->setObjectName(QStringLiteral("mi_addfavourite"));
            connect(keep, &QAction::triggered, this, [this] { addToFavourites(); });
            menu->exec(edit->mapToGlobal(at));
            delete menu;
        });
        auto *mode = new QToolButton(top);
        mode->setObjectName(QStringLiteral("sb1_") + n);
        mode->setToolTip(egy(EgyBrowserMenuHint));
        // The browser pop-up menu of the preview, when the window has one.
        connect(mode, &QToolButton::clicked, this, [this] { emit m_view->contextMenuWanted(QCursor::pos()); });
        row->addWidget(m_address, 1);
        row->addWidget(mode);
        lay->addWidget(top);
    }
    // The browser above a hidden source panel (read-only viewer of the page source).
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("sp") + n);
    m_view = makeBrowser(split);
    m_view->setProperty("tag", number);
    m_view->setToolTip(egy(EgyNormalMode));
    auto *source = new QWidget(split);
    source->setObjectName(QStringLiteral("pnlm") + n);
    auto *sourceLay = new QVBoxLayout(source);
    sourceLay->setContentsMargins(0, 0, 0, 0);
    auto *viewer = new QsciScintilla(source);
    viewer->setObjectName(QStringLiteral("e") + n);
    viewer->setUtf8(true);
    viewer->setReadOnly(true);
    viewer->setMarginType(0, QsciScintilla::NumberMargin);
    viewer->setMarginWidth(0, QStringLiteral("00000"));
    sourceLay->addWidget(viewer);
    source->hide();
    split->addWidget(m_view);
    split->addWidget(source);
    lay->addWidget(split, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("pnl__") + n);
    lay->addWidget(m_status);
    // The box shows each new address, and an address is added to the list once, so revisiting a
    // page does not duplicate it.
    connect(m_view, &Browser::urlChanged, this, [this](const QUrl &u) {
        if (m_address && !u.isEmpty()) {
            const QString s = u.toString();
            if (m_address->findText(s) < 0)
                m_address->insertItem(0, s);
            m_address->setEditText(s);
        }
    });
    // A load at 45 shows "45 %"; at 100 the label is cleared.
    connect(m_view, &Browser::loadProgress, this,
            [this](int p) { m_status->setText(p < 100 ? QString::number(p) + QStringLiteral(" %") : QString()); });
    // The navigation buttons exist only with an address row, so without one nothing is wired here
    // and updateButtons returns at once.
    if (m_back) {
        connect(m_back, &QToolButton::clicked, m_view, &Browser::back);
        connect(m_forward, &QToolButton::clicked, m_view, &Browser::forward);
        connect(m_reload, &QToolButton::clicked, m_view, &Browser::reload);
        connect(m_stop, &QToolButton::clicked, m_view, &Browser::stop);
        connect(m_view, &Browser::loadStarted, this, &WebTab::updateButtons);
        connect(m_view, &Browser::loadFinished, this, &WebTab::updateButtons);
        connect(m_view, &Browser::urlChanged, this, &WebTab::updateButtons);
    }
}

// Back and forward follow the browser's history, stop is enabled only while loading, and reload
// only when idle on a page that is neither empty nor about:blank.
void WebTab::updateButtons()
{
    if (!m_back)
        return;
    const bool busy = m_view->busy();
    const QUrl at = m_view->location();
    m_back->setEnabled(m_view->canGoBack());
    m_forward->setEnabled(m_view->canGoForward());
    m_stop->setEnabled(busy);
    m_reload->setEnabled(!busy && !at.isEmpty() && at != QUrl(QStringLiteral("about:blank")));
}

QString WebTab::hostPart(const QString &address)
{
    QString s = address;
    for (const char *p : {"http://", "https://", "ftp://", "www."})
        if (s.startsWith(QString::fromLatin1(p), Qt::CaseInsensitive))
            s = s.mid(int(qstrlen(p)));
    return s.section(QLatin1Char('/'), 0, 0);
}

// Fails with a message when there is no address row, the box is blank, the browser has loaded
// nothing, or no favourites callback is set.
void WebTab::addToFavourites()
{
    // A tab without a loaded page or with an empty address box has nothing to keep.
    const QString address = m_address ? m_address->currentText().trimmed() : QString();
    if (address.isEmpty() || !m_view || m_view->location().isEmpty() || !favouriteAdder()) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    favouriteAdder()(address);
}

void WebTab::navigate(const QString &address)
{
    // An empty address is ignored; anything else is read as the user would type it, so "host"
    // becomes an http URL and a path becomes a local file URL.
    if (address.isEmpty())
        return;
    m_view->navigate(QUrl::fromUserInput(address));
}

// Blocks in a local event loop until the browser reports the load finished or the timer fires; on
// timeout ok stays false. A timeout below 1 counts as 1 second, so 0 waits 1000 ms.
bool WebTab::loadAndWait(const QUrl &url, int timeoutSeconds)
{
    QEventLoop loop;
    bool ok = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto c = connect(m_view, &Browser::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    m_view->navigate(url);
    timer.start(qMax(1, timeoutSeconds) * 1000);
    loop.exec();
    // Disconnecting keeps a later loadFinished from reaching the loop and ok after they leave
    // scope.
    disconnect(c);
    return ok;
}

// Returns true only when the script found a form holding an element named field, set its value and
// submitted it; a missing field or an expired timeout gives false.
bool WebTab::submitFragment(const QString &source, int timeoutSeconds, const QString &field)
{
    // The source and the field name travel as JSON strings, never as script.
    const QString arg = QString::fromUtf8(QJsonDocument(QJsonArray{source, field}).toJson(QJsonDocument::Compact));
    // The script walks every form and submits the first one that holds the field; the JSON array
    // is its single argument, read back as a[0] and a[1].
    const QString js = QStringLiteral(
        "(function(a){var src=a[0],name=a[1];for(var i=0;i<document.forms.length;++i){"
        "var f=document.forms[i];var e=f.elements[name];if(e){e.value=src;f.submit();return true;}}"
        "return false;})(")
        + arg + QStringLiteral(")");
    QEventLoop loop;
    bool done = false;
    bool result = false;
    QTimer::singleShot(qMax(1, timeoutSeconds) * 1000, &loop, &QEventLoop::quit);
    m_view->runScript(js, [&](const QVariant &v) {
        result = v.toBool();
        done = true;
        loop.quit();
    });
    // The callback may already have run during runScript, in which case the loop would never be
    // quit, so it is entered only when still waiting.
    if (!done)
        loop.exec();
    return result;
}

bool WebTab::eventFilter(QObject *o, QEvent *e)
{
    // Both the box and its line edit are watched, because key presses can reach either one.
    if (m_address && (o == m_address || o == m_address->lineEdit()) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Enter or Return loads the typed text, and Escape stops loading; both keys are consumed
        // so the combo box does not act on them as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            navigate(m_address->currentText());
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_view->stop();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

WebPages::WebPages(DocumentManager &docs, ActionTable &actions, QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("webPages"));
    // "|" is the marker for no address: OldaltNyit opens an empty tab inside the program even when
    // pages are set to open outside.
    connect(actions.act("mi_openbrowser"), &QAction::triggered, this, [this] { OldaltNyit(QStringLiteral("|")); });
    // The HTML check sends the selection (or the document) to the HTML
    // validator, the style-sheet check to the style-sheet validator's text input.
    for (const auto &[name, page] : {std::pair{"mi_htmlcontrol", 12u}, std::pair{"mi_csscontrol", 10u}}) {
        QAction *a = actions.act(name);
        connect(a, &QAction::triggered, this, [this, a, page] {
            // Without an active document there is nothing to validate, so the error names the
            // action, with its accelerator ampersand removed.
            if (!m_docs.active()) {
                MsgBox::error(mes(MesFailed) + QStringLiteral("\r\n") + a->text().remove(QLatin1Char('&')));
                return;
            }
            OldaltNyit(externalPageAddress(page));
        });
    }
}

int WebPages::OldaltNyit(const QString &addressIn, const QString &mode)
{
    Settings &s = Settings::instance();
    // With in-program pages switched off, every real address goes to the desktop's default handler
    // and no tab index is returned (-1).
    if (s.option(ByteWebPagesInside) == 0 && addressIn != QLatin1String("|")) {
        QDesktopServices::openUrl(QUrl::fromUserInput(addressIn));
        return -1;
    }
    QString source;
    // The selection is sent when there is one, otherwise the whole document; it is captured before
    // any tab changes the active page.
    if (DocEditor *ed = m_docs.active())
        source = ed->hasSelectedText() ? ed->selectedText() : ed->text();
    const QString address = addressIn == QLatin1String("|") ? QString() : addressIn;

    QString display = address;
    // Local file URLs are compared as paths, so the program's own help pages get fixed captions
    // whether they come as a path or as a file URL.
    const QString local = QUrl::fromUserInput(address).isLocalFile() ? QUrl::fromUserInput(address).toLocalFile()
                                                                        : address;
    if (local == ProgramDir::file(QStringLiteral("Data/htmlhelp.html")))
        display = egy(EgyHtmlGuide);
    else if (local == ProgramDir::file(QStringLiteral("Data/html-kalamo.html")))
        display = egy(EgyWizards);
    else if (local == ProgramDir::file(QStringLiteral("Data/readme.html")))
        display = egy(EgyAbout);
    // The validators' input pages get the source in their form: the HTML
    // validator in its field "fragment", the style-sheet validator in "text".
    bool htmlValidator = false;
    QString inputField;
    // An address starting with the prefix of page 10, 11 or 12 gets the validator caption; page 11
    // gets no input field, so it is only navigated to.
    for (unsigned page : {10u, 11u, 12u}) {
        const QString prefix = externalPageAddress(page);
        if (!prefix.isEmpty() && address.startsWith(prefix)) {
            htmlValidator = page == 12;
            inputField = page == 12 ? QStringLiteral("fragment") : page == 10 ? QStringLiteral("text") : QString();
            const QString docName = m_docs.active() ? QFileInfo(m_docs.active()->identity()).fileName() : QString();
            // The display name includes the document's file name, so checking another document
            // opens a separate tab, while checking the same one reuses its tab.
            display = QLatin1Char('<') + egy(htmlValidator ? EgyHtmlCheck : EgyStyleCheck) + QStringLiteral("> (") + docName
                + QLatin1Char(')');
            break;
        }
    }
    // A timeout option of zero or below falls back to 15 seconds.
    const int timeout = s.options().OKI(OptTimeOut) > 0 ? s.options().OKI(OptTimeOut) : 15;

    // A tab with the same display name is reused; mode "2" only brings it to the front without
    // loading anything.
    for (int i = 0; i < m_docs.count(); ++i) {
        auto *tab = qobject_cast<WebTab *>(m_docs.page(i));
        if (tab && tab->displayName() == display) {
            m_docs.activate(i);
            if (mode != QLatin1String("2")) {
                if (!inputField.isEmpty()) {
                    if (!tab->loadAndWait(QUrl(address), timeout) || !tab->submitFragment(source, timeout, inputField))
                        MsgBox::error(mes(MesFailed));
                } else {
                    tab->navigate(address);
                }
            }
            return i;
        }
    }

    // Only a tab whose display name is the address itself gets an address row; help and validator
    // tabs have none.
    const bool real = display == address;
    // Tab numbers start at 1 and are never reused, keeping the child object names distinct among
    // tabs.
    auto *tab = new WebTab(++m_webTabCount, display, real);
    QString caption = WebTab::hostPart(address);
    if (mode == QLatin1String("2"))
        caption = egy(EgyOnlineHelp);
    else if (!real || caption.isEmpty())
        caption = display.isEmpty() ? m_actions.act("mi_openbrowser")->text().remove(QLatin1Char('&')) : display;
    const int idx = m_docs.addPage(tab, caption);
    if (!inputField.isEmpty()) {
        if (!tab->loadAndWait(QUrl(address), timeout) || !tab->submitFragment(source, timeout, inputField))
            MsgBox::error(mes(MesFailed));
    } else if (!address.isEmpty()) {
        tab->navigate(address);
    } else if (tab->addressBox()) {
        tab->addressBox()->setFocus();
    }
    return idx;
}

} // namespace kalamo
