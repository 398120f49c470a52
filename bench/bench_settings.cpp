// Reading and writing the configuration file of a full session (about 400
// keys: every option row, long lists, the colour scheme).
#include "core/settings.h"
#include "platform/programdir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace kalamo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Points the program directory at the temporary one, so loading and saving use a fresh
    // configuration rather than a real one.
    ProgramDir::setPath(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    Settings &s = Settings::instance();
    s.load();
    // Sixty entries in each of five lists add 300 long values to the saved file.
    for (int i = 0; i < 60; ++i) {
        s.links << QStringLiteral("http://127.0.0.1/oldal%1.html").arg(i);
        s.programs << QStringLiteral("/usr/bin/program%1").arg(i);
        s.recentFiles << QStringLiteral("/home/szerzo/Projects/web/oldal%1.html").arg(i);
        s.favFolders << QStringLiteral("/home/szerzo/Projects/web%1").arg(i);
        s.testers << QStringLiteral("Böngésző %1|/usr/bin/b%1").arg(i);
    }
    if (!s.save())
        return 1;
    QFile f(Settings::configPath());
    f.open(QIODevice::ReadOnly);
    // The key count printed is the number of '=' signs in the saved file.
    const int keys = f.readAll().count('=');

    QList<double> readMs, writeMs;
    // Each of the 50 rounds times a load and then a save of the same file. After sorting, index 25
    // of 50 is the upper of the two middle values.
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        s.load();
        readMs << t.nsecsElapsed() / 1e6;
        t.restart();
        s.save();
        writeMs << t.nsecsElapsed() / 1e6;
    }
    std::sort(readMs.begin(), readMs.end());
    std::sort(writeMs.begin(), writeMs.end());
    // The last element of each sorted list is its slowest round.
    QTextStream(stdout) << "config.ini with " << keys << " keys: read median " << readMs[25] << " ms, write median "
                        << writeMs[25] << " ms (worst " << readMs.last() << " / " << writeMs.last() << " ms)"
                        << Qt::endl;
    return 0;
}
