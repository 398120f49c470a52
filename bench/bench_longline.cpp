// Pages that are one long line: a 2 MB and a 20 MB HTML page without a single
// line break (minified pages, generated pages, pages with embedded images).
//
// (a) Launch of the program with the page on the command line until its main
//     window is idle (KALAMO_BENCH_IDLE=1 makes it print the time and end),
//     the two sizes interleaved, every run a fresh start.
// (b) In this process, through the main window: opening the page until the
//     pending events are processed (styling and the first paint included),
//     Ctrl+End, then 100 keystrokes typed at the end of the line.  Each
//     keystroke is a key press and release sent to the editor as the window
//     system would, followed by processing every pending event (the status
//     bar, the styling and the repaint).  Median and worst are printed; the
//     times are wall-clock and process CPU, since the machine may be shared.
//
// LONGLINE_KEYS=n types n keystrokes instead of 100.
//
// Usage: bench_longline [runs]          (a) and (b), (a) with `runs` starts per size
//        bench_longline type            only (b)
//        bench_longline pages DIR       writes the two pages into DIR (for
//                                       scripts that time other programs)
#include "app/mainwindow.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "platform/programdir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kalamo;

namespace {

// One line of HTML of at least `target` bytes: tags with attributes, accented
// text, character references, inline scripts and styles, comments and now and
// then a small embedded image (a long run of unique bytes).
QByteArray oneLinePage(qsizetype target)
{
    QRandomGenerator rng(20240613);
    const char *words[] = {"árvíztűrő", "tükörfúrógép", "weboldal", "szerkesztő", "kalamáris", "őszi", "szöveg",
                           "hétfő", "könyvtár", "ügyfél", "program", "the", "page", "link", "Érd"};
    const int nWords = int(sizeof(words) / sizeof(words[0]));
    auto sentence = [&](int n) {
        QByteArray s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += rng.bounded(12) == 0 ? " &nbsp;" : " ";
            s += words[rng.bounded(nWords)];
        }
        return s;
    };
    static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray page;
    page.reserve(target + 4096);
    page += "<!DOCTYPE html><html lang=\"hu\"><head><meta charset=\"utf-8\"><title>Egy sor</title>"
            "<style>body{margin:0;font-family:Arial,sans-serif}.k{color:#3480DC}/* egy sor */</style></head><body>";
    int n = 0;
    while (page.size() < target) {
        ++n;
        const QByteArray id = QByteArray::number(n);
        page += "<div class=\"s\" id=\"d" + id + "\"><h2>" + sentence(3) + "</h2><p class=\"k\" align=\"justify\">"
            + sentence(14) + " <a href=\"oldal" + id + ".html\" target=\"_blank\">" + sentence(2) + "</a> "
            + sentence(8) + " &copy; <b>" + sentence(2) + "</b></p><!-- szakasz " + id + " -->";
        if (n % 3 == 0)
            page += "<script>function f" + id + "(x){if(x>1){return 'szöveg';}var e=document.getElementById('d" + id
                + "');e.style.display=\"block\";}</script>";
        if (n % 5 == 0)
            page += "<table border=\"1\"><tr><td bgcolor=\"#FFFFCC\">" + sentence(3) + "</td><td>" + sentence(2)
                + "</td></tr></table>";
        if (n % 40 == 0) {
            page += "<img alt=\"kép\" src=\"data:image/png;base64,";
            for (int i = 0; i < 600; ++i)
                page += b64[rng.bounded(64)];
            page += "\">";
        }
        page += "</div>";
    }
    page += "</body></html>";
    return page;
}

double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

bool writePage(const QString &path, qsizetype bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(oneLinePage(bytes)) > 0;
}

struct Page
{
    const char *label;
    qsizetype bytes;
    QString path;
};

// ---------------------------------------------------------------- (a)

qint64 launch(const QString &exe, const QString &file, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(exe, {file});
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const qint64 ms = t.elapsed();
    return p.readAllStandardOutput().contains("idle_ms=") ? ms : -1;
}

void launches(const std::vector<Page> &pages, int runs)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALAMO_BENCH_IDLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString exe = QStringLiteral(KALAMO_BIN_DIR "/htmlkalamo");
    std::vector<std::vector<double>> times(pages.size());
    for (const Page &p : pages)
        launch(exe, p.path, env); // warm the file cache
    for (int run = 0; run < runs; ++run)
        for (size_t i = 0; i < pages.size(); ++i)
            times[i].push_back(double(launch(exe, pages[i].path, env)));
    for (size_t i = 0; i < pages.size(); ++i) {
        std::sort(times[i].begin(), times[i].end());
        std::printf("(a) launch to an idle window, %s: median %.0f ms, best %.0f ms, worst %.0f ms over %d runs%s\n",
                    pages[i].label, median(times[i]), times[i].front(), times[i].back(), runs,
                    times[i].front() < 0 ? " (a run failed)" : "");
    }
}

// ---------------------------------------------------------------- (b)

// A key typed into the editor, the events it causes processed and the editor
// drawn again (the window system's repaint may wait for a timer).
void pressKey(QsciScintilla *target, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
    target->viewport()->repaint();
    QCoreApplication::processEvents();
}

void typing(const std::vector<Page> &pages)
{
    QTemporaryDir dir;
    const QString prog = dir.path() + QLatin1Char('/');
    QDir().mkpath(prog + QStringLiteral("Lang"));
    for (const QString &f : QDir(QStringLiteral(KALAMO_BIN_DIR "/Lang")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(KALAMO_BIN_DIR "/Lang/") + f, prog + QStringLiteral("Lang/") + f);
    ProgramDir::setPath(prog);
    Messages::load(prog);
    MsgBox::setResponder([](const MsgBox::Request &r) {
        std::printf("box: %s\n", qPrintable(r.text.left(120)));
        return MsgBox::Answer{MsgBox::No, {}};
    });
    TfrmMain win;
    win.resize(1000, 700);
    win.show();
    QCoreApplication::processEvents();

    for (const Page &p : pages) {
        QElapsedTimer t;
        t.start();
        double cpu = cpuMs();
        win.documents().UjBetolt(p.path, ' ');
        QCoreApplication::processEvents();
        DocEditor *ed = win.documents().active();
        if (!ed) {
            std::printf("(b) %s: not opened\n", p.label);
            continue;
        }
        ed->viewport()->repaint();
        std::printf("(b) %s: open until idle %.0f ms (CPU %.0f ms)\n", p.label, double(t.nsecsElapsed()) / 1e6,
                    cpuMs() - cpu);

        ed->setFocus();
        t.restart();
        cpu = cpuMs();
        pressKey(ed, Qt::Key_End, Qt::ControlModifier, QString());
        std::printf("(b) %s: Ctrl+End %.0f ms (CPU %.0f ms), caret at %ld of %ld\n", p.label,
                    double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu, ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
                    ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));

        const QString typed = QStringLiteral("ab <i class=\"x\">cé</i> \"<!-- d &amp; -->ő ");
        std::vector<double> wall, cpuTimes;
        QString typedNow;
        const int keystrokes = qEnvironmentVariableIsSet("LONGLINE_KEYS") ? qEnvironmentVariableIntValue("LONGLINE_KEYS") : 100;
        for (int k = 0; k < keystrokes; ++k) {
            const QString ch = typed.mid(k % typed.size(), 1);
            typedNow += ch;
            const int key = ch == QLatin1String(" ") ? int(Qt::Key_Space) : int(Qt::Key_A);
            t.restart();
            cpu = cpuMs();
            pressKey(ed, key, Qt::NoModifier, ch);
            wall.push_back(double(t.nsecsElapsed()) / 1e6);
            cpuTimes.push_back(cpuMs() - cpu);
        }
        const bool ends = ed->bytes().endsWith(typedNow.toUtf8());
        std::printf("(b) %s: keystroke at the end of the line: median %.1f ms, worst %.1f ms "
                    "(CPU median %.1f ms, worst %.1f ms) over %zu keystrokes%s\n",
                    p.label, median(wall), worst(wall), median(cpuTimes), worst(cpuTimes), wall.size(),
                    ends ? "" : " (the typed text is not at the end!)");
        ed->setDocModified(false);
        win.documents().closeActive();
        QCoreApplication::processEvents();
    }
    MsgBox::setResponder({});
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "pages") {
        if (argc < 3)
            return 2;
        QCoreApplication app(argc, argv);
        const QString dir = QString::fromLocal8Bit(argv[2]);
        return writePage(dir + QStringLiteral("/line2mb.html"), 2 << 20)
                && writePage(dir + QStringLiteral("/line20mb.html"), 20 << 20)
            ? 0
            : 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    std::vector<Page> pages = {{"2 MB line", 2 << 20, data.path() + QStringLiteral("/line2mb.html")},
                               {"20 MB line", 20 << 20, data.path() + QStringLiteral("/line20mb.html")}};
    for (const Page &p : pages)
        if (!writePage(p.path, p.bytes))
            return 1;
    if (mode != "type")
        launches(pages, mode.toInt() > 0 ? mode.toInt() : 5);
    typing(pages);
    return 0;
}
