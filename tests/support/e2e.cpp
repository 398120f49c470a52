/*
 * Implements the real-window helpers. Most of them run xdotool or xset as short child processes
 * and read their output. requestClose talks to the X server over the test's own xcb connection,
 * and FileReadWatch polls an inotify descriptor. ProgramCopy copies the built program into
 * temporary folders and starts it with an environment pointed at them, and the waiting helpers
 * poll through waitUntil until a condition holds or the time runs out.
 */
#include "tests/support/e2e.h"

#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QRegularExpression>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>

#include <sys/inotify.h>
#include <unistd.h>

namespace kalamo::test::e2e {

namespace {

// A hung tool is killed and reaped after the timeout; only standard output is read, so what it
// printed before being killed is still returned.
QString runQuietly(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

QString unavailable(Needs needs)
{
    // Both a DISPLAY and the xcb platform are required, since requestClose uses Qt's X11
    // connection.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("needs a real X display (run under xvfb-run)");
    if (needs == Needs::Display)
        return QString();
    // The tools are only checked for UserInput; each is looked up on PATH.
    for (const char *tool : {"xdotool", "xset"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("needs %1").arg(QString::fromLatin1(tool));
    return QString();
}

QString xdotool(const QStringList &args, int timeoutMs)
{
    return runQuietly(QStringLiteral("xdotool"), args, timeoutMs);
}

QStringList windows(const QString &titlePattern)
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), titlePattern});
    // xdotool prints one window id per line; no output means no match.
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

QStringList waitForWindows(const QString &titlePattern, int timeoutMs)
{
    QStringList found;
    // The assignment inside the condition keeps the last list found; it is polled every 100 ms.
    waitUntil([&] { return !(found = windows(titlePattern)).isEmpty(); }, timeoutMs, 100);
    return found;
}

bool waitForNoWindow(const QString &titlePattern, int timeoutMs)
{
    return waitUntil([&] { return windows(titlePattern).isEmpty(); }, timeoutMs, 100);
}

bool requestClose(const QString &window)
{
    // Fails without a GUI application on X11, or when the id is not a number.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    bool isNumber = false;
    const xcb_window_t id = window.toUInt(&isNumber);
    if (!c || !isNumber)
        return false;
    // only_if_exists is 0, so a missing atom is created; the reply is freed with free as xcb
    // requires, and XCB_ATOM_NONE stands for failure.
    auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    };
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = id;
    ev.type = atom("WM_PROTOCOLS");
    ev.data.data32[0] = atom("WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    if (ev.type == XCB_ATOM_NONE || ev.data.data32[0] == XCB_ATOM_NONE)
        return false;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(c, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    xcb_generic_error_t *error = xcb_request_check(c, sent);
    free(error);
    return error == nullptr;
}

void activate(const QString &window)
{
    // --sync waits until the window is actually active, and then focused, before returning.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

void key(const QString &keys)
{
    // --clearmodifiers releases modifiers held at that moment so they do not combine with the
    // keys.
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

int visibleWindowCount(qint64 pid)
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(pid)});
    return out.isEmpty() ? 0 : int(out.split(QLatin1Char('\n')).size());
}

bool dismissStartupTips(int timeoutMs)
{
    const QString title = QString::fromUtf8("^Hasznos tippek és információk$");
    const QStringList tips = waitForWindows(title, timeoutMs);
    if (tips.isEmpty())
        return false;
    // Close results are ignored; waitForNoWindow alone decides success.
    for (const QString &w : tips)
        requestClose(w);
    return waitForNoWindow(title, timeoutMs);
}

bool menuKeys(qint64 pid, const QStringList &keys, int timeoutMs)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Counted before each key, so the next menu level shows as one more window.
        const int before = visibleWindowCount(pid);
        key(keys[i]);
        if (i + 1 < keys.size() && !waitUntil([&] { return visibleWindowCount(pid) > before; }, timeoutMs, 50))
            return false;
    }
    return true;
}

void type(const QString &text, int delayMs)
{
    // The timeout grows with the text: 30 s plus the delay per character, so 100 characters at 50
    // ms give 35,000 ms.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text},
            30000 + int(text.size()) * delayMs);
}

KeyRepeatOff::KeyRepeatOff()
{
    // Parses the auto repeat field of xset q; when it is not found, nothing changes and isOff
    // stays false.
    static const QRegularExpression state(QStringLiteral("auto repeat:\\s*(on|off)"));
    const QRegularExpressionMatch m = state.match(runQuietly(QStringLiteral("xset"), {QStringLiteral("q")}, 5000));
    if (!m.hasMatch())
        return;
    m_wasOn = m.captured(1) == QLatin1String("on");
    runQuietly(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")}, 5000);
    const QRegularExpressionMatch now = state.match(runQuietly(QStringLiteral("xset"), {QStringLiteral("q")}, 5000));
    // Reads the state back, so isOff only reports what the server confirms.
    m_off = now.hasMatch() && now.captured(1) == QLatin1String("off");
}

KeyRepeatOff::~KeyRepeatOff()
{
    // Restores only a repeat that was on; one that was off stays off.
    if (m_wasOn)
        runQuietly(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}, 5000);
}

bool chattr(const QString &flag, const QString &path)
{
    // execute returns the exit code, or a negative value when chattr cannot start or crashes, so
    // only exit code 0 counts.
    return QProcess::execute(QStringLiteral("chattr"), {flag, path}) == 0;
}

FileReadWatch::FileReadWatch(const QString &path)
{
    // Non-blocking, so read returns at once when there are no events and waitUntil can poll.
    // IN_CLOSE_NOWRITE fires when a file opened without write access is closed. If the watch
    // cannot be added, the descriptor is closed and isValid turns false.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileReadWatch::~FileReadWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileReadWatch::waitForRead(int timeoutMs)
{
    if (m_fd < 0)
        return false;
    return waitUntil(
        [this] {
            // Aligned for inotify_event records. One read takes up to 4096 bytes of queued events
            // and any event counts, so events since construction or the previous wait are consumed
            // here.
            alignas(inotify_event) char events[4096];
            return ::read(m_fd, events, sizeof events) > 0;
        },
        timeoutMs);
}

ProgramCopy::ProgramCopy()
{
    // Owner-only access on the runtime folder, as the XDG base directory specification requires of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_work.path() + QStringLiteral("/xdg-data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_work.path() + QStringLiteral("/xdg-config"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
    // Removed so the program picks its platform itself instead of inheriting the test's setting.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
}

ProgramCopy::~ProgramCopy()
{
    stopAll();
}

bool ProgramCopy::make(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_prog.isValid() || !m_runtime.isValid() || !m_work.isValid())
        return fail(QStringLiteral("no temporary folders"));
    // The executable and the shared libraries the build put beside it.
    const QDir bin(builtProgramDir());
    // The executable name is put first, so it is copied before the libraries.
    QStringList files = bin.entryList({QStringLiteral("*.so"), QStringLiteral("*.so.*")}, QDir::Files);
    files.prepend(QStringLiteral("htmlkalamo"));
    for (const QString &f : files)
        if (!QFile::copy(bin.filePath(f), file(f)))
            return fail(QStringLiteral("cannot copy %1").arg(f));
    // Owner read, write and execute on the copied executable.
    QFile::setPermissions(executable(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *folder : {"Lang", "Skins"})
        if (!copyTree(bin.filePath(QString::fromLatin1(folder)), file(QString::fromLatin1(folder))))
            return fail(QStringLiteral("cannot copy %1").arg(QString::fromLatin1(folder)));
    return true;
}

QProcess *ProgramCopy::start(const QStringList &args, const QString &cwd)
{
    // The QProcess has no parent; it is kept in m_started and deleted by stopAll, so callers must
    // not delete it.
    auto *p = new QProcess;
    p->setProcessEnvironment(environment);
    p->setWorkingDirectory(cwd.isEmpty() ? work() : cwd);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(executable(), args);
    m_started << p;
    return p;
}

void ProgramCopy::stopAll()
{
    // Running programs are killed and given up to 5 s to end; every process is then deleted and
    // the list cleared, so later starts begin from an empty list.
    for (QProcess *p : std::as_const(m_started)) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
    m_started.clear();
}

} // namespace kalamo::test::e2e
