// The link check of 500 web targets against a local server that answers
// each request after 50 ms: one request at a time, then with the checker's
// limits (8 at once, 2 per host, the targets spread over 8 hosts), measured
// in the same run.
#include "tests/support/httpserver.h"
#include "tools/links/linknet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>

using namespace kalamo;

namespace {
qint64 checkAll(test::HttpServer &server, int links, int total, int perHost)
{
    LinkNet net;
    net.setLimits(total, perHost);
    int done = 0, ok = 0;
    QEventLoop loop;
    QObject::connect(&net, &LinkNet::finished, &loop, [&](int, const NetResult &r) {
        ok += r.ok;
        if (++done == links)
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < links; ++i)
        net.start(LinkNet::Check, server.url(QStringLiteral("/l/%1").arg(i), i % server.portCount()));
    loop.exec();
    const qint64 ms = timer.elapsed();
    if (ok != links)
        QTextStream(stderr) << "only " << ok << " of " << links << " targets answered\n";
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int links = 500;
    test::HttpServer server(8);
    test::HttpRoute slow;
    slow.delayMs = 50;
    slow.body = "ok";
    server.routePrefix("/", slow);
    const qint64 serial = checkAll(server, links, 1, 1);
    const qint64 concurrent = checkAll(server, links, LinkNet::kMaxTotal, LinkNet::kMaxPerHost);
    QTextStream out(stdout);
    out << "links: " << links << " (answer after 50 ms, 8 hosts)\n";
    out << "one at a time: " << serial << " ms\n";
    out << "concurrent (8 at once, 2 per host): " << concurrent << " ms\n";
    out << "speed-up: " << QString::number(double(serial) / qMax<qint64>(1, concurrent), 'f', 1) << "x\n";
    return 0;
}
