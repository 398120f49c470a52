// Whole-program start-up timing: launch to an idle main window, with no
// document and with one 10 MB HTML document given on the command line.
// Usage: bench_startup [runs]   (uses the program directory of the build)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Repeats a block made of a comment, a table, a script and a paragraph. Each block is numbered by
// n, so link targets and function names differ. It stops once the target is reached, so the result
// exceeds it by less than one block plus the closing tags.
QByteArray bigHtml(qsizetype target)
{
    QByteArray out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML>\r\n<HEAD>"
                     "<TITLE>Nagy oldal</TITLE>\r\n<STYLE>body { color: #000000; }</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    int n = 0;
    while (out.size() < target) {
        out += "<!-- szakasz " + QByteArray::number(n) + " -->\r\n";
        out += "<TABLE Border=\"1\" BgColor=\"#C0DCC0\"><TR><TD Align=\"center\"><A href=\"oldal"
               + QByteArray::number(n) + ".html\">Árvíztűrő tükörfúrógép</A> &nbsp; &copy;</TD></TR></TABLE>\r\n";
        out += "<SCRIPT language=\"JavaScript\">function f" + QByteArray::number(n)
               + "(x) { if (x > 1) { return 'szöveg'; } }</SCRIPT>\r\n";
        out += "<P><FONT face=\"Arial\" size=\"2\" color=\"#3480DC\">Lorem ipsum dolor sit amet, "
               "consectetur adipiscing elit, <B>sed do</B> eiusmod tempor.</FONT></P>\r\n";
        ++n;
    }
    out += "</BODY>\r\n</HTML>\r\n";
    return out;
}

// Times from start to process exit with the given environment. It returns -1 if the program has
// not finished within 120 s (it is then killed) or if its standard output lacks "idle_ms=".
qint64 launch(const QString &exe, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(exe, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        return -1;
    }
    const qint64 ms = t.elapsed();
    return p.readAllStandardOutput().contains("idle_ms=") ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    const QString bin = QStringLiteral(KALAMO_BIN_DIR);
    QTemporaryDir runtime, data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every launch gets this copy of the system environment with the bench variable set and its
    // own runtime directory.
    env.insert(QStringLiteral("KALAMO_BENCH_IDLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
    // Without a display, the child uses the offscreen platform so it can start at all.
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Owner-only permissions (0700) are what Qt expects of a runtime directory.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString big = data.path() + QStringLiteral("/big.html");
    QFile f(big);
    if (!f.open(QIODevice::WriteOnly) || f.write(bigHtml(10 * 1024 * 1024)) < 0)
        return 1;
    f.close();

    QTextStream out(stdout);
    const QString exe = bin + QStringLiteral("/htmlkalamo");
    for (const auto &[label, args] : {std::pair{QStringLiteral("no document"), QStringList{}},
                                      std::pair{QStringLiteral("10 MB HTML"), QStringList{big}}}) {
        QList<qint64> times;
        // This launch is untimed and its result discarded.
        launch(exe, args, env); // warm the file cache
        for (int i = 0; i < runs; ++i)
            times << launch(exe, args, env);
        // Failed runs (-1) sort to the front, so they show up as the best time.
        std::sort(times.begin(), times.end());
        out << label << ": median " << times[times.size() / 2] << " ms, best " << times.first() << " ms, worst "
            << times.last() << " ms over " << runs << " runs" << Qt::endl;
    }
    return 0;
}
