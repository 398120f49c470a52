// Web addresses in tabs, against a small HTTP server on 127.0.0.1 (run under
// Xvfb: the browser component loads pages only on a real display).
#include "core/doceditor.h"
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "core/messages.h"
#include "core/settings.h"
#include "app/webtab.h"
#include "tests/support/e2e.h"
#include "tests/support/httpserver.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"

#include "core/names.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QDesktopServices>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include "core/browser.h"

using namespace kalamo;
using namespace kalamo::test;
using kalamo::test::e2e::Needs;
using kalamo::test::e2e::unavailable;

namespace {

// Serves a plain page, a form with a "fragment" field, and records the posts.
class PageServer : public QTcpServer
{
public:
    // Raw POST bodies in the order they came, still form-encoded; nothing clears them between
    // tests.
    QList<QByteArray> posts;

    PageServer()
    {
        // Each pending connection gets its own heap buffer that collects bytes until the header
        // and the declared body are complete.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                auto *buffer = new QByteArray;
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // Example: a 100-byte header with Content-Length 22 is answered only once the
                    // buffer holds 100 + 4 + 22 = 126 bytes; with no such header the length stays
                    // 0, so a GET is answered as soon as its blank line arrives.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    // The header name is matched case-insensitively; mid(15) skips the 15
                    // characters of "content-length:", and trimmed() drops the '\r' left by
                    // splitting on '\n'.
                    for (const QByteArray &line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    if (buffer->size() < end + 4 + length)
                        return;
                    answer(s, head, buffer->mid(end + 4, length));
                    delete buffer;
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    // The path is the second space-separated token of the request line. Any POST is recorded and
    // answered "Posted"; a GET under /check gets a form with a "fragment" textarea posting to
    // /check/result; every other GET gets the "Hello" page.
    void answer(QTcpSocket *s, const QByteArray &head, const QByteArray &body)
    {
        const QByteArray path = head.split(' ').value(1);
        QByteArray page;
        if (head.startsWith("POST")) {
            posts << body;
            page = "<html><head><title>Posted</title></head><body>ok</body></html>";
        } else if (path.startsWith("/check")) {
            page = "<html><head><title>Check</title></head><body>"
                   "<form method=\"post\" action=\"/check/result\"><textarea name=\"fragment\"></textarea></form>"
                   "</body></html>";
        } else {
            page = "<html><head><title>Hello</title></head><body>hello</body></html>";
        }
        // An exact Content-Length with Connection: close, then disconnectFromHost(), which closes
        // only after the pending write is sent.
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(page.size()) + "\r\n\r\n" + page);
        s->disconnectFromHost();
    }
};

class UrlCatcher : public MainWindowTest
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the slot name "open", so it must stay a slot with this
    // signature.
    void open(const QUrl &u) { urls << u; }
};

} // namespace

class TstWebTab : public MainWindowTest
{
    Q_OBJECT

    PageServer m_server;

    // The port is the one listen() picked in initTestCase, since no port was asked for.
    QString base() const { return QString("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private slots:
    void initTestCase()
    {
        // The browser component loads pages only on a real display.
        if (const QString why = unavailable(Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }
    void init()
    {
        startWindow();
        // optionOffHandsTheAddressToTheDesktop sets option 19 to 0 and expects OldaltNyit to
        // return -1, so each test starts with it at 1.
        Settings::instance().setOption(19, 1);
        Settings::instance().options().OBI(43, 10);
        // externalPageAddress(12) then reaches PageServer's /check form;
        // unreachableValidatorFailsWithTheMessage points it elsewhere, which cleanup undoes before
        // the window stops.
        setExternalPageHost(12, base() + "/check");
    }
    void cleanup()
    {
        setExternalPageHost(12, QString());
        stopWindow();
    }

    void addressOpensInABrowserTab()
    {
        const QString address = base() + "/page.html";
        // OldaltNyit returns the tab index, or -1 when no tab is opened.
        const int idx = m_win->webPages().OldaltNyit(address);
        QVERIFY(idx >= 0);
        auto *tab = qobject_cast<WebTab *>(m_win->tabs()->widget(idx));
        QVERIFY(tab);
        QCOMPARE(m_win->documents().caption(idx), QString("127.0.0.1:%1").arg(m_server.serverPort()));
        QVERIFY(tab->findChild<QComboBox *>(QString("et%1").arg(tab->number())));
        // Waits up to 30 s, since the title appears only after the page has come from the server.
        QTRY_COMPARE_WITH_TIMEOUT(tab->view()->title(), QString("Hello"), 30000);
        // The same address again activates the same tab.
        m_win->documents().UjBetolt(QString(), 't');
        // A second document was opened first, so the same index coming back and becoming current,
        // with the count still 2, shows the tab was reused rather than added.
        QCOMPARE(m_win->webPages().OldaltNyit(address), idx);
        QCOMPARE(m_win->tabs()->currentIndex(), idx);
        QCOMPARE(m_win->documents().count(), 2);
        // "Felvitel a Kedvencekbe" keeps the loaded address once, without asking;
        // with an empty address box there is nothing to keep.
        Settings::instance().links.clear();
        // BoxAnswerer records each message box; two adds leave the address in links once and raise
        // no box, while an empty address box raises exactly one box with mes(MesFailed).
        BoxAnswerer boxes;
        tab->addToFavourites();
        tab->addToFavourites();
        QCOMPARE(Settings::instance().links, QStringList{address});
        QCOMPARE(boxes.requests.size(), 0);
        tab->addressBox()->setEditText(QString());
        tab->addToFavourites();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, mes(MesFailed));
    }

    // "Új böngészőablak": an address typed into the empty tab's address box
    // and Enter load the page (the server sees the request); the back,
    // forward, reload and stop buttons do what they say and are enabled only
    // when they can.
    void typedAddressAndTheNavigationButtons()
    {
        HttpServer server;
        QVERIFY(server.isListening());
        HttpRoute page;
        page.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        page.body = "<html><head><title>Egy</title></head><body>egy</body></html>";
        server.route("/egy.html", page);
        page.body = "<html><head><title>Kettő</title></head><body>kettő</body></html>";
        server.route("/ketto.html", page);
        HttpRoute never;
        // The test relies on the request being counted while the page never finishes, keeping the
        // view busy until stop is pressed.
        never.never = true;
        server.route("/lassu.html", never);

        const int before = m_win->documents().count();
        m_win->act("mi_openbrowser")->trigger();
        QCOMPARE(m_win->documents().count(), before + 1);
        auto *tab = qobject_cast<WebTab *>(m_win->tabs()->currentWidget());
        QVERIFY(tab && tab->addressBox());
        QLineEdit *address = tab->addressBox()->lineEdit();
        // The buttons: named for a screen reader, with a hint, nothing to do yet.
        const QList<QPair<QToolButton *, QString>> buttons = {{tab->backButton(), "Vissza"},
                                                                {tab->forwardButton(), QString::fromUtf8("Előre")},
                                                                {tab->reloadButton(), QString::fromUtf8("Frissítés")},
                                                                {tab->stopButton(), QString::fromUtf8("Leállítás")}};
        // Before any page, every button needs a name, a tooltip, visibility and a disabled state.
        for (const auto &[button, name] : buttons) {
            QVERIFY(button);
            QCOMPARE(button->accessibleName(), name);
            QVERIFY(!button->toolTip().isEmpty());
            QVERIFY(button->isVisible());
            QVERIFY(!button->isEnabled());
        }
        QCOMPARE(tab->addressBox()->accessibleName(), QString("Webcím"));

        // Typed as a user types, without the scheme, and Enter: the keys go
        // where the keyboard focus is (the box, not its line edit).
        auto go = [&](const QString &path) {
            // Selecting all makes the typed text replace the previous address instead of being
            // appended to it.
            address->setFocus();
            address->selectAll();
            QWidget *typed = m_win->focusWidget();
            // Focus may land on the combo box or on its line edit, so the keys go to whichever
            // holds it.
            QVERIFY(typed == tab->addressBox() || typed == address);
            QTest::keyClicks(typed, QString("127.0.0.1:%1%2").arg(server.port()).arg(path));
            QTest::keyClick(typed, Qt::Key_Return);
        };
        go("/egy.html");
        // Exactly one request proves the typed address, without a scheme, reached the server with
        // the right path.
        QVERIFY(waitUntil([&] { return server.requestCount("/egy.html") == 1; }, 30000));
        QVERIFY(waitUntil([&] { return tab->view()->title() == "Egy" && !tab->view()->busy(); }, 30000));
        QVERIFY(tab->reloadButton()->isEnabled());
        // After the first page there is no history, so back stays off while reload is on.
        QVERIFY(!tab->backButton()->isEnabled());
        go("/ketto.html");
        QVERIFY(waitUntil([&] { return tab->view()->title() == QString::fromUtf8("Kettő"); }, 30000));
        QVERIFY(waitUntil([&] { return tab->backButton()->isEnabled(); }, 10000));
        QVERIFY(!tab->forwardButton()->isEnabled());

        QTest::mouseClick(tab->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return tab->view()->title() == "Egy"; }, 30000));
        QVERIFY(waitUntil([&] { return tab->forwardButton()->isEnabled(); }, 10000));
        // After going back, the box shows the full URL with its scheme, not the typed form.
        QCOMPARE(tab->addressBox()->currentText(), server.url("/egy.html").toString());
        QTest::mouseClick(tab->forwardButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return tab->view()->title() == QString::fromUtf8("Kettő"); }, 30000));
        QVERIFY(waitUntil([&] { return !tab->view()->busy() && tab->reloadButton()->isEnabled(); }, 10000));
        // The count is taken first, so a reload is proved by a strictly higher count whatever back
        // and forward fetched.
        const int asked = server.requestCount("/ketto.html");
        QTest::mouseClick(tab->reloadButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return server.requestCount("/ketto.html") > asked; }, 30000));
        QVERIFY(waitUntil([&] { return !tab->view()->busy(); }, 30000));

        // A page that never comes: stop is the one way out.
        go("/lassu.html");
        QVERIFY(waitUntil([&] { return server.requestCount("/lassu.html") == 1; }, 30000));
        QVERIFY(waitUntil([&] { return tab->stopButton()->isEnabled(); }, 10000));
        QVERIFY(tab->view()->busy());
        // While the view is busy, stop is on and reload is off.
        QVERIFY(!tab->reloadButton()->isEnabled());
        QTest::mouseClick(tab->stopButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !tab->view()->busy() && !tab->stopButton()->isEnabled(); }, 30000));
        // Stopping keeps the history, so back stays enabled.
        QVERIFY(tab->backButton()->isEnabled());
    }

    void validatorGetsTheSource()
    {
        const QString path = m_dir->file("Projects/v.html");
        QVERIFY(writeFile(path, "<p>check me</p>"));
        m_win->documents().UjBetolt(path, ' ');
        BoxAnswerer boxes;
        const int idx = m_win->webPages().OldaltNyit(externalPageAddress(12));
        QCOMPARE(boxes.requests.size(), 0);
        QCOMPARE(m_win->documents().caption(idx), "<" + egy(196) + "> (v.html)");
        QTRY_COMPARE_WITH_TIMEOUT(m_server.posts.size(), 1, 30000);
        // fromPercentEncoding leaves form-encoded spaces as '+', hence the replace; the body must
        // decode to exactly the file's text.
        QCOMPARE(QUrl::fromPercentEncoding(m_server.posts[0]).replace('+', ' '), QString("fragment=<p>check me</p>"));
    }

    void unreachableValidatorFailsWithTheMessage()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        // Closing right after listening leaves a port with nothing listening, so the connection
        // fails.
        closed.close();
        setExternalPageHost(12, QString("http://127.0.0.1:%1/check").arg(port));
        m_win->documents().UjBetolt(QString(), 'h');
        BoxAnswerer boxes;
        m_win->webPages().OldaltNyit(externalPageAddress(12));
        QCOMPARE(boxes.requests.size(), 1);
        // Exactly one box, carrying mes(2), is the whole failure report.
        QCOMPARE(boxes.requests[0].text, mes(2));
    }

    void optionOffHandsTheAddressToTheDesktop()
    {
        UrlCatcher catcher;
        // The handler is removed before catcher goes out of scope; with option 19 at 0, no tab
        // opens and the address reaches the handler once.
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        Settings::instance().setOption(19, 0);
        QCOMPARE(m_win->webPages().OldaltNyit(base() + "/x.html"), -1);
        QDesktopServices::unsetUrlHandler("http");
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(m_win->documents().count(), 0);
    }
};

QTEST_MAIN(TstWebTab)
#include "tst_webtab.moc"
