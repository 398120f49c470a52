/*
 * Bridges termination signals into the event loop: the handler writes each signal's number as one
 * byte into one end of a socket pair, and a socket notifier on the other end drains it and emits
 * received. The pair is global, so only the first object that creates it installs handlers.
 */
#include "platform/termsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kalamo {

namespace {

// Index 0 is written by the handler, index 1 read by the notifier; -1 marks no pair.
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int signo)
{
    // errno is restored so the interrupted code sees it unchanged.
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(signo);
    // Nothing but an async-signal-safe write.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &b, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // An existing pair or a failed socketpair leaves m_notifier null, so isActive reports false
    // and no handler is installed.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char b = 0;
        // The socket is non-blocking, so this drains every pending byte and stops once none is
        // left; three quick signals give three emissions.
        while (::read(g_pipe[1], &b, 1) == 1)
            emit received(int(b));
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
}

// Only the installing object restores default handling, and resetting to -1 lets a later object
// install again.
TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace kalamo
