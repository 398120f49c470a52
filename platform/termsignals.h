#pragma once
// The requests to end the program that arrive as signals (SIGTERM, SIGHUP,
// SIGINT: a logout, a closed terminal, Ctrl+C, a system shutdown), turned into
// a Qt signal on the main thread.  The handler itself only writes the signal's
// number into a pipe; everything else runs in the event loop.
#include <QObject>

class QSocketNotifier;

namespace kalamo {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; one object for the life of the program.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kalamo
