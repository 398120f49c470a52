/*
 * Builds the speed and remaining-time texts of a transfer's status panels. TransferMeter is
 * started by begin with a total and a start time and is then fed byte counts by update. It
 * averages the speed over the whole elapsed time and derives the seconds left from that speed.
 */
#include "tools/ftp/ftpprogress.h"

namespace kalamo {

QString speedText(double kbPerSecond)
{
    return QString::asprintf("%.2f KB/s", kbPerSecond);
}

QString remainingText(qint64 seconds)
{
    // A negative count is shown as zero. Example: 3723 seconds gives " 1: 2: 3".
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%2d:%2d:%2d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

void TransferMeter::begin(qint64 total, qint64 startMs)
{
    m_total = total;
    m_start = startMs;
    m_done = 0;
    m_speed = 0;
    m_remaining = -1;
}

void TransferMeter::update(qint64 done, qint64 nowMs)
{
    m_done = done;
    // Example: 512000 bytes after 2000 ms gives 250 KB/s; with a total of 1024000, the 512000
    // bytes left take 2 seconds. While no time has passed, the previous speed is kept.
    const double elapsed = double(nowMs - m_start) / 1000.0;
    if (elapsed > 0)
        m_speed = double(done) / 1024.0 / elapsed;
    if (m_speed > 0 && m_total > 0)
        m_remaining = qint64(double(qMax<qint64>(0, m_total - done)) / 1024.0 / m_speed);
}

QString TransferMeter::speedLine(bool upload) const
{
    return (upload ? QStringLiteral("Felt. seb.: ") : QStringLiteral("Let. seb.: ")) + speedText(m_speed);
}

QString TransferMeter::remainingLine() const
{
    return m_remaining < 0 ? QString() : QStringLiteral("Hátralévő idő: ") + remainingText(m_remaining);
}

} // namespace kalamo
