// Checking and downloading web targets against a local HTTP server: the
// result of every kind of answer, HEAD refused, the limits on requests at
// once, the read time-out, and aborting without leaving files behind.
#include "tests/support/httpserver.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"
#include "tools/links/linknet.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {
// Holds each finished request's result under the id that start returned.
struct Collected
{
    QHash<int, NetResult> results;
};

// The connection context is the LinkNet object, so the connection ends with it. The lambda keeps a
// reference to the Collected object.
void collect(LinkNet &net, Collected &c)
{
    QObject::connect(&net, &LinkNet::finished, &net, [&c](int id, const NetResult &r) { c.results.insert(id, r); });
}

// Lists only the files directly in the folder, hidden and system ones included, not folders and
// not deeper levels. This is how the tests prove that no partial download was left behind.
QStringList filesBelow(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

// init gives each test a fresh server, so request counts, method logs and connection counts start
// from zero.
class TestLinkNet : public QObject
{
    Q_OBJECT

    HttpServer *m_server = nullptr;

    // Sets up the routes the tests use. There are plain answers with 200, 404 and 500, an absolute
    // and a relative redirect, redirects to non-web schemes, and a route that never answers. There
    // are also a HEAD-refusing route, a delayed body, an endless body, and a 64 KiB body that
    // stops after being partly sent.
    void routes(HttpServer &s)
    {
        s.route("/ok", 200, "hello");
        s.route("/missing", 404, "no such page");
        s.route("/error", 500, "oops");
        HttpRoute redirect;
        redirect.status = 302;
        redirect.location = s.url("/ok").toEncoded();
        s.route("/redirect", redirect);
        HttpRoute relative;
        relative.status = 301;
        relative.location = "/ok";
        s.route("/moved", relative);
        HttpRoute toFtp;
        toFtp.status = 302;
        toFtp.location = "ftp://127.0.0.1/x";
        s.route("/toftp", toFtp);
        HttpRoute toFile;
        toFile.status = 302;
        toFile.location = "file:///etc/hostname";
        s.route("/tofile", toFile);
        HttpRoute never;
        never.never = true;
        s.route("/never", never);
        HttpRoute noHead;
        noHead.refuseHead = true;
        noHead.body = "only GET";
        s.route("/nohead", noHead);
        HttpRoute slowBody;
        slowBody.delayMs = 100;
        slowBody.body = "late but here";
        s.route("/slowok", slowBody);
        HttpRoute endless;
        endless.endless = true;
        endless.refuseHead = true;
        s.route("/endless", endless);
        HttpRoute stall;
        stall.stall = true;
        stall.body = QByteArray(64 * 1024, 'x');
        s.route("/stall", stall);
    }

private slots:
    void init()
    {
        m_server = new HttpServer(1, this);
        QVERIFY(m_server->isListening());
        routes(*m_server);
    }
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    // Check asks with HEAD and reports no size (-1). CheckSize asks with GET and reports the body
    // length, which is 5 for "hello". Failed answers give -1. Redirects are followed, a relative
    // Location included, but one to ftp or a file ends as NotWeb. When HEAD is refused, the same
    // check is retried with GET.
    void answers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<int>("failure");
        QTest::newRow("200 without size") << "/ok" << int(LinkNet::Check) << true << qint64(-1) << QStringList{"HEAD"} << int(LinkFailure::None);
        QTest::newRow("200 with size") << "/ok" << int(LinkNet::CheckSize) << true << qint64(5) << QStringList{"GET"} << int(LinkFailure::None);
        QTest::newRow("404") << "/missing" << int(LinkNet::Check) << false << qint64(-1) << QStringList{"HEAD"} << int(LinkFailure::HttpStatus);
        QTest::newRow("404 with size") << "/missing" << int(LinkNet::CheckSize) << false << qint64(-1) << QStringList{"GET"} << int(LinkFailure::HttpStatus);
        QTest::newRow("500") << "/error" << int(LinkNet::Check) << false << qint64(-1) << QStringList{"HEAD"} << int(LinkFailure::HttpStatus);
        QTest::newRow("redirect to http") << "/redirect" << int(LinkNet::CheckSize) << true << qint64(5) << QStringList{"GET"} << int(LinkFailure::None);
        QTest::newRow("relative redirect") << "/moved" << int(LinkNet::Check) << true << qint64(-1) << QStringList{"HEAD"} << int(LinkFailure::None);
        QTest::newRow("redirect to ftp") << "/toftp" << int(LinkNet::Check) << false << qint64(-1) << QStringList{"HEAD"} << int(LinkFailure::NotWeb);
        QTest::newRow("redirect to a file") << "/tofile" << int(LinkNet::CheckSize) << false << qint64(-1) << QStringList{"GET"} << int(LinkFailure::NotWeb);
        QTest::newRow("HEAD refused, GET asked") << "/nohead" << int(LinkNet::Check) << true << qint64(-1)
                                                 << QStringList{"HEAD", "GET"} << int(LinkFailure::None);
        QTest::newRow("slower than the time-out") << "/never" << int(LinkNet::Check) << false << qint64(-1)
                                                  << QStringList{"HEAD"} << int(LinkFailure::Timeout);
    }
    void answers()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(bool, ok);
        QFETCH(qint64, size);
        QFETCH(QStringList, methods);
        QFETCH(int, failure);
        LinkNet net;
        // The 700 ms time-out keeps the "never" row short, well inside the 20 s wait.
        net.setTimeoutMs(700);
        Collected c;
        collect(net, c);
        const int id = net.start(LinkNet::Kind(kind), m_server->url(path));
        QVERIFY(waitUntil([&] { return c.results.contains(id); }, 20000));
        const NetResult r = c.results.value(id);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.size, size);
        QCOMPARE(int(r.failure), failure);
        // The methods the server logged show which requests were really sent, HEAD first and then
        // GET for the refused case.
        QCOMPARE(m_server->methods(path), methods);
        QCOMPARE(m_server->lastUserAgent(), QByteArray("htmlkalamo"));
        // Once its result is in, a request no longer counts as pending.
        QCOMPARE(net.pending(), 0);
    }

    // Non-web addresses finish as failures without any request reaching the server.
    void onlyWebAddressesAreAsked()
    {
        LinkNet net;
        Collected c;
        collect(net, c);
        const int ftp = net.start(LinkNet::Check, QUrl("ftp://127.0.0.1/x"));
        const int file = net.start(LinkNet::Check, QUrl("file:///etc/hostname"));
        QVERIFY(waitUntil([&] { return c.results.size() == 2; }, 5000));
        QVERIFY(!c.results[ftp].ok);
        QVERIFY(!c.results[file].ok);
        QCOMPARE(m_server->requestCount(), 0);
    }

    // Twelve requests to one host, each held 150 ms, overlap enough to fill the per-host limit.
    // Equality shows the limit is both reached and never passed.
    void atMostTwoPerHost()
    {
        HttpRoute slow;
        slow.delayMs = 150;
        slow.body = "x";
        m_server->routePrefix("/slow/", slow);
        LinkNet net;
        Collected c;
        collect(net, c);
        for (int i = 0; i < 12; ++i)
            net.start(LinkNet::Check, m_server->url(QStringLiteral("/slow/%1").arg(i)));
        QVERIFY(waitUntil([&] { return c.results.size() == 12; }, 30000));
        QCOMPARE(m_server->maxConcurrent(0), LinkNet::kMaxPerHost);
        for (const NetResult &r : std::as_const(c.results))
            QVERIFY(r.ok);
    }

    // Six ports over four rounds give 24 requests, and each port counts as its own host. The total
    // peak equals kMaxTotal while every port stays within kMaxPerHost, so the overall limit is
    // what binds.
    void atMostEightInAll()
    {
        HttpServer many(6);
        QVERIFY(many.isListening());
        HttpRoute slow;
        slow.delayMs = 150;
        slow.body = "x";
        many.routePrefix("/", slow);
        LinkNet net;
        Collected c;
        collect(net, c);
        int n = 0;
        for (int round = 0; round < 4; ++round)
            for (int p = 0; p < many.portCount(); ++p, ++n)
                net.start(LinkNet::Check, many.url(QStringLiteral("/%1").arg(n), p));
        QVERIFY(waitUntil([&] { return c.results.size() == n; }, 30000));
        QCOMPARE(many.maxConcurrentTotal(), LinkNet::kMaxTotal);
        for (int p = 0; p < many.portCount(); ++p)
            QVERIFY(many.maxConcurrent(p) <= LinkNet::kMaxPerHost);
    }

    // The good download goes into a "sub" folder that does not exist yet, so the folder must be
    // made. A 404 or 500 answer must leave no file.
    void downloadKeepsOnlyA200()
    {
        QTemporaryDir tmp;
        LinkNet net;
        Collected c;
        collect(net, c);
        const int good = net.start(LinkNet::Download, m_server->url("/slowok"), tmp.filePath("sub/good.txt"));
        const int missing = net.start(LinkNet::Download, m_server->url("/missing"), tmp.filePath("missing.png"));
        const int failing = net.start(LinkNet::Download, m_server->url("/error"), tmp.filePath("error.png"));
        QVERIFY(waitUntil([&] { return c.results.size() == 3; }, 20000));
        QVERIFY(c.results[good].ok);
        QCOMPARE(readFile(tmp.filePath("sub/good.txt")), QByteArray("late but here"));
        QVERIFY(!c.results[missing].ok);
        QVERIFY(!c.results[failing].ok);
        // filesBelow does not look into "sub", so the top level must hold no files at all.
        QCOMPARE(filesBelow(tmp.path()), QStringList());
        QCOMPARE(filesBelow(tmp.filePath("sub")), QStringList{"good.txt"});
    }

    // A fetch follows the redirect and returns the final page's body.
    void fetchKeepsTheBody()
    {
        LinkNet net;
        Collected c;
        collect(net, c);
        const int id = net.start(LinkNet::Fetch, m_server->url("/redirect"));
        QVERIFY(waitUntil([&] { return c.results.contains(id); }, 20000));
        QVERIFY(c.results[id].ok);
        QCOMPARE(c.results[id].body, QByteArray("hello"));
    }

    // Three stalled downloads share one host, and five never-answered checks wait behind them. The
    // abort must drop all of them at once and delete partly written files.
    void abortLeavesNoFiles()
    {
        QTemporaryDir tmp;
        LinkNet net;
        net.setTimeoutMs(60000);
        Collected c;
        collect(net, c);
        for (int i = 0; i < 3; ++i)
            net.start(LinkNet::Download, m_server->url("/stall"), tmp.filePath(QStringLiteral("part%1.bin").arg(i)));
        for (int i = 0; i < 5; ++i)
            net.start(LinkNet::Check, m_server->url("/never"));
        // Two downloads got half of their file and wait for the rest.
        QVERIFY(waitUntil([&] { return m_server->requestCount("/stall") == 2 && m_server->allWritten(); }, 20000));
        net.abortAll();
        QCOMPARE(net.pending(), 0);
        QCOMPARE(filesBelow(tmp.path()), QStringList());
        // The connections are closed: the server sees them go.
        QVERIFY(waitUntil([&] { return m_server->openConnections() == 0; }, 10000));
        // Nothing of the aborted requests arrives, not even after a later one.
        const int later = net.start(LinkNet::Check, m_server->url("/ok"));
        QVERIFY(waitUntil([&] { return c.results.contains(later); }, 20000));
        // The aborted requests never report; the only result that arrives is the later one.
        QCOMPARE(c.results.keys(), QList<int>{later});
    }

    // An endless body is never held: a check stops at the answer's head, a
    // size is counted up to its cap, a fetched page and a download stop at
    // theirs (and the download leaves no file).
    void endlessBodies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("failure");
        QTest::newRow("check") << int(LinkNet::Check) << true << int(LinkFailure::None);
        QTest::newRow("size") << int(LinkNet::CheckSize) << true << int(LinkFailure::None);
        QTest::newRow("fetch") << int(LinkNet::Fetch) << false << int(LinkFailure::TooLarge);
        QTest::newRow("download") << int(LinkNet::Download) << false << int(LinkFailure::TooLarge);
    }
    // All three caps are set to 3 MiB. The endless route refuses HEAD, so even a plain check falls
    // back to GET and must stop after the answer's head.
    void endlessBodies()
    {
        QFETCH(int, kind);
        QFETCH(bool, ok);
        QFETCH(int, failure);
        QTemporaryDir tmp;
        LinkNet net;
        net.setTimeoutMs(60000);
        constexpr qint64 kCap = 3 * 1024 * 1024;
        net.setCaps(kCap, kCap, kCap);
        Collected c;
        collect(net, c);
        const int id = net.start(LinkNet::Kind(kind), m_server->url("/endless"), tmp.filePath("le.bin"));
        QVERIFY(waitUntil([&] { return c.results.contains(id); }, 120000));
        const NetResult r = c.results.value(id);
        QCOMPARE(r.ok, ok);
        QCOMPARE(int(r.failure), failure);
        // No body is kept, not even for the fetch, because it ends as TooLarge.
        QVERIFY(r.body.isEmpty());
        if (kind == LinkNet::CheckSize) {
            // A counted size stops at the cap, and the result says it was capped.
            QVERIFY(r.sizeCapped);
            QVERIFY(r.size >= kCap);
        }
        QCOMPARE(filesBelow(tmp.path()), QStringList());
        // Far less went out than an unread body would have pulled in.
        QVERIFY2(m_server->bytesSent("/endless") < 64 * 1024 * 1024, qPrintable(QString::number(m_server->bytesSent("/endless"))));
        QVERIFY(waitUntil([&] { return m_server->openConnections() == 0; }, 20000));
    }

    // Sizes come from the header when it is there; the body is not read.
    void sizeFromTheHeader()
    {
        // The body is 8 MiB while the first cap is only 1024. The full size still comes back
        // uncapped, so it was taken from the answer's header and not counted.
        HttpRoute big;
        big.body = QByteArray(8 * 1024 * 1024, 'b');
        m_server->route("/big", big);
        LinkNet net;
        net.setCaps(1024, LinkNet::kMaxFetch, LinkNet::kMaxDownload);
        Collected c;
        collect(net, c);
        const int id = net.start(LinkNet::CheckSize, m_server->url("/big"));
        QVERIFY(waitUntil([&] { return c.results.contains(id); }, 20000));
        QVERIFY(c.results[id].ok);
        QCOMPARE(c.results[id].size, qint64(8 * 1024 * 1024));
        QVERIFY(!c.results[id].sizeCapped);
    }

    // A port is taken and then released, so a connection to it is expected to be refused. An ftp
    // address in the same run must still give NotWeb, not Refused.
    void refusedConnectionSaysSo()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        LinkNet net;
        Collected c;
        collect(net, c);
        const int id = net.start(LinkNet::Check, QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
        const int notWeb = net.start(LinkNet::Check, QUrl(QStringLiteral("ftp://127.0.0.1/x")));
        QVERIFY(waitUntil([&] { return c.results.size() == 2; }, 20000));
        QCOMPARE(c.results[id].failure, LinkFailure::Refused);
        QCOMPARE(c.results[notWeb].failure, LinkFailure::NotWeb);
    }

    // The queue waits per host; hosts take turns, so a long queue for one
    // host does not hold back another host's requests.
    void hostsTakeTurns()
    {
        // Two hundred checks go to port 0 before one to port 1, each held 20 ms. The port 1 check
        // must finish while fewer than half of the first queue are done.
        HttpServer two(2);
        HttpRoute slow;
        slow.delayMs = 20;
        two.routePrefix("/", slow);
        LinkNet net;
        Collected c;
        collect(net, c);
        QList<int> first;
        for (int i = 0; i < 200; ++i)
            first << net.start(LinkNet::Check, two.url(QStringLiteral("/a%1").arg(i), 0));
        const int other = net.start(LinkNet::Check, two.url(QStringLiteral("/b"), 1));
        QVERIFY(waitUntil([&] { return c.results.contains(other); }, 20000));
        int before = 0;
        for (int id : first)
            before += c.results.contains(id) ? 1 : 0;
        QVERIFY2(before < 100, qPrintable(QString::number(before)));
        QVERIFY(waitUntil([&] { return c.results.size() == 201; }, 60000));
        QVERIFY(two.maxConcurrent(0) <= LinkNet::kMaxPerHost);
        QCOMPARE(net.pending(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkNet)
#include "tst_linknet.moc"
