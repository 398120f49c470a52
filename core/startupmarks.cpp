#include "core/startupmarks.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace kalamo {

namespace {

// Milliseconds since boot on the clock /proc uses for a process's start.
double bootMs()
{
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// When the process began, in milliseconds since boot (field 22 of
// /proc/self/stat, in clock ticks).
double processStartMs()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return bootMs();
    const QByteArray stat = f.readAll();
    // The command name may hold blanks; the fields after it are counted from ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(19).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

void startupMark(const char *what)
{
    static const bool on = qEnvironmentVariableIsSet("KALAMO_STARTUP_MARKS");
    if (!on)
        return;
    static const double start = processStartMs();
    // Resident and peak resident memory, from /proc/self/status.
    long rss = 0, hwm = 0;
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    std::fprintf(stderr, "mark %7.1f ms  rss %6.1f MiB  peak %6.1f MiB  %s\n", bootMs() - start, rss / 1024.0,
                 hwm / 1024.0, what);
}

} // namespace kalamo
