// The test view of a 1 MB page: the time from F9 to the page loaded and
// painted, and the memory (resident set) that the first preview adds, which
// is the web engine's start.  Run under a display (Xvfb): the web engine
// renders only there.
// Usage: bench_preview [runs]
#include "app/mainwindow.h"
#include "core/browser.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "platform/programdir.h"
#include "tools/preview/testview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace kalamo;

// Reads the VmRSS line of /proc/self/status and returns its number in kB, or -1 when the file
// cannot be opened or has no such line. For "VmRSS:    52344 kB", mid(6) gives "    52344 kB",
// which is trimmed and split at the space to give 52344.
static long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Adds numbered paragraphs until the size reaches `size` bytes, so the page overshoots by less
// than one paragraph plus the closing tags. The accented letters count as their UTF-8 bytes.
static QByteArray page(qsizetype size)
{
    QByteArray out = "<html><head><meta charset=\"utf-8\"><title>nagy</title></head><body>\r\n";
    for (int i = 0; out.size() < size; ++i)
        out += "<p class=\"p\">" + QByteArray::number(i) + " árvíztűrő tükörfúrógép <b>kalamáris</b> "
               "<a href=\"x.html\">link</a></p>\r\n";
    return out + "</body></html>\r\n";
}

int main(int argc, char **argv)
{
    // Keeps any Chromium flags already in the environment and adds --no-sandbox. It is set before
    // the application, and so the web engine, starts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");
    QApplication app(argc, argv);
    // A missing count gives 5 runs. A zero, negative or non-numeric count becomes 1, so ms.first()
    // always has a value.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString prog = dir.path() + QStringLiteral("/");
    // Builds a program folder in the temporary directory with copies of the build's Lang files, so
    // Messages::load finds its texts there.
    QDir().mkpath(prog + QStringLiteral("Lang"));
    for (const QString &f : QDir(QStringLiteral(KALAMO_BIN_DIR "/Lang")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(KALAMO_BIN_DIR "/Lang/") + f, prog + QStringLiteral("Lang/") + f);
    ProgramDir::setPath(prog);
    Messages::load(prog);
    // Every message box is answered No, so no dialog blocks the timed loop.
    MsgBox::setResponder([](const MsgBox::Request &) { return MsgBox::Answer{MsgBox::No, {}}; });
    const QString path = prog + QStringLiteral("Projects/nagy.html");
    QDir().mkpath(prog + QStringLiteral("Projects"));
    QFile f(path);
    // 1 << 20 is 1048576 bytes.
    if (!f.open(QIODevice::WriteOnly) || f.write(page(1 << 20)) < 0)
        return 1;
    f.close();

    TfrmMain win;
    win.resize(1200, 900);
    win.show();
    win.documents().UjBetolt(path);
    win.documents().active()->append(QStringLiteral("\r\n")); // modified: shown through the temporary file
    // Twenty event passes let the window and the freshly opened document settle before the timing
    // starts.
    for (int i = 0; i < 20; ++i)
        app.processEvents();
    QAction *test = win.act(QStringLiteral("mi_test"));
    TestView &view = win.testView();
    QList<double> ms;
    // `before` is taken before the first preview and `after` right after it, so their difference
    // is what the web engine's start adds.
    long before = residentKb(), after = 0;
    for (int run = 0; run < runs; ++run) {
        bool painted = false;
        QElapsedTimer t;
        // The script call after the load returns only once the engine has handled it. That
        // callback, not the load itself, ends the wait.
        auto c = QObject::connect(&view, &TestView::viewLoaded, &app, [&](DocPage *, bool) {
            // One frame after the load: the page has been painted.
            view.activeBrowser()->runScript(QStringLiteral("document.body.offsetHeight"),
                                            [&](const QVariant &) { painted = true; });
        });
        t.start();
        test->trigger();
        // Waits at most 120 s. A run that never paints is still recorded, with its elapsed time.
        while (!painted && t.elapsed() < 120000)
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        ms << t.nsecsElapsed() / 1e6;
        // Disconnecting stops this run's lambda, which refers to this run's `painted`, from firing
        // in later runs.
        QObject::disconnect(c);
        if (run == 0)
            after = residentKb();
        test->trigger(); // off
        for (int i = 0; i < 20; ++i)
            app.processEvents();
    }
    std::printf("F9 to painted, 1 MB page: first %.0f ms", ms.first());
    // The first run includes the engine's start, so it is printed alone. Of the remaining runs,
    // for example 4 of them, index 4 / 2 = 2 is reported as the median.
    QList<double> rest = ms.mid(1);
    std::sort(rest.begin(), rest.end());
    if (!rest.isEmpty())
        std::printf(", then best %.0f ms, median %.0f ms", rest.first(), rest.at(rest.size() / 2));
    // Integer division by 1024 turns kB into whole MB, dropping the remainder.
    std::printf("\nmemory added by the first preview: %ld MB (resident %ld -> %ld MB)\n", (after - before) / 1024,
                before / 1024, after / 1024);
    // Removes the automatic responder before the program exits.
    MsgBox::setResponder({});
    return 0;
}
