#pragma once
// The speed and remaining-time texts of a running transfer.
#include <QString>
#include <QtGlobal>

namespace kalamo {

// "12.34 KB/s" (two decimals, a point).
QString speedText(double kbPerSecond);
// "%2d:%2d:%2d" of hours, minutes, seconds, padded with blanks: " 1: 2: 3".
QString remainingText(qint64 seconds);

// Measures one transfer: the total announced at its start (the missing part
// of a resumed download), the bytes done so far and the elapsed time.
class TransferMeter
{
public:
    void begin(qint64 total, qint64 startMs);
    // Bytes done so far at `nowMs`.
    void update(qint64 done, qint64 nowMs);
    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }
    double speed() const { return m_speed; }     // KB/s; 0 before any time passed
    qint64 remaining() const { return m_remaining; } // seconds; -1 while the speed is 0
    // "Let. seb.: " or "Felt. seb.: " + speed; "Hátralévő idő: " + time
    // (empty while not known).
    QString speedLine(bool upload) const;
    QString remainingLine() const;

private:
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_start = 0;
    double m_speed = 0;
    qint64 m_remaining = -1;
};

} // namespace kalamo
