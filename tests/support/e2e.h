#pragma once
// Driving the real program in a real window (under Xvfb), as a user does: a
// private copy of the program, xdotool for keys and windows, key auto-repeat
// switched off while the tests type, and the immutable flag that makes a
// folder unwritable even for root.
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace kalamo::test::e2e {

// What a real-window test needs: a real X display for its windows, and for
// driving them as a user does the keyboard and window tools as well.
enum class Needs { Display, UserInput };

// Why real-window tests cannot run here (no X display, the platform is not
// X, xdotool or xset missing), or an empty text.
QString unavailable(Needs needs = Needs::UserInput);

// Runs xdotool; its standard output, trimmed.
QString xdotool(const QStringList &args, int timeoutMs = 5000);
// The ids of the mapped windows whose title matches the pattern.
QStringList windows(const QString &titlePattern);
// Waits until a window whose title matches the pattern is mapped and returns
// the ids of all such windows; empty when none came within the time.
QStringList waitForWindows(const QString &titlePattern, int timeoutMs = 20000);
// Waits until no window matches; false when one is still there.
bool waitForNoWindow(const QString &titlePattern, int timeoutMs = 20000);
// Asks the window to close as the window manager's close button does (the
// WM_DELETE_WINDOW request): the program runs its normal closing sequence.
bool requestClose(const QString &window);
// The program shows its tips window at every start while "Tippek induláskor"
// is on (a fresh profile has it on): waits for it and closes it, so that the
// keys and menu levels a test drives go to the main window.  False when it
// did not come or did not go.
bool dismissStartupTips(int timeoutMs = 20000);
// Brings the window forward and gives it the keyboard focus.
void activate(const QString &window);
// Presses a key combination ("ctrl+s", "Return") in the focused window.
void key(const QString &keys);
// The start of every keyboard-driven real-window test case: skips without a
// display or its tools, makes the program copy and switches key auto-repeat
// off for the life of `repeatOff`.  A macro, so the skip and the checks end
// the calling test function.
#define KALAMO_E2E_KEYBOARD_SETUP(prog, repeatOff)                                                 \
    do {                                                                                           \
        if (const QString why_ = ::kalamo::test::e2e::unavailable(); !why_.isEmpty())              \
            QSKIP(qPrintable(why_));                                                               \
        QString error_;                                                                            \
        QVERIFY2((prog).make(&error_), qPrintable(error_));                                        \
        (repeatOff) = std::make_unique<::kalamo::test::e2e::KeyRepeatOff>();                       \
        QVERIFY2((repeatOff)->isOff(), "key auto-repeat could not be switched off");               \
    } while (false)

// Opens a menu level by level: each key but the last must open one more
// window of the program (a menu popup) before the next is pressed, so a busy
// program never gets a key meant for a menu that is not there yet.  The last
// key is pressed without waiting.  False when a level did not open.
bool menuKeys(qint64 pid, const QStringList &keys, int timeoutMs = 20000);
// The program's visible windows, popups included.
int visibleWindowCount(qint64 pid);
// Types the text key by key into the focused window.
void type(const QString &text, int delayMs = 50);

// Key auto-repeat off on the display for the life of the object, then as it
// was.  A key whose release comes late on a busy display would otherwise be
// typed again and again.
class KeyRepeatOff
{
public:
    KeyRepeatOff();
    ~KeyRepeatOff();
    KeyRepeatOff(const KeyRepeatOff &) = delete;
    KeyRepeatOff &operator=(const KeyRepeatOff &) = delete;
    bool isOff() const { return m_off; }

private:
    bool m_wasOn = false;
    bool m_off = false;
};

// Sets or clears a file attribute ("+i", "-i"); false when that is not
// possible here (not root, or a file system without the attribute).
bool chattr(const QString &flag, const QString &path);

// Notices when a process has opened the file for reading and closed it
// again: the program has read a page it was handed.
class FileReadWatch
{
public:
    explicit FileReadWatch(const QString &path);
    ~FileReadWatch();
    FileReadWatch(const FileReadWatch &) = delete;
    FileReadWatch &operator=(const FileReadWatch &) = delete;
    bool isValid() const { return m_fd >= 0; }
    // Waits for a read that ended since the watch began (or since the last
    // wait); false when none came within the time.
    bool waitForRead(int timeoutMs = 20000);

private:
    int m_fd = -1;
};

// A private copy of the program: the executable, its libraries and the
// shipped files in a temporary program directory, its own runtime folder, a
// work folder for the test's files, and an environment that keeps the
// user's desktop files out of reach.  The programs it started are killed
// when they are stopped or the copy goes.
class ProgramCopy
{
public:
    ProgramCopy();
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy &) = delete;
    ProgramCopy &operator=(const ProgramCopy &) = delete;

    // Copies the program; false (with the reason in `error`) when it fails.
    bool make(QString *error = nullptr);
    QString dir() const { return m_prog.path(); } // without trailing "/"
    QString file(const QString &relative) const { return dir() + QLatin1Char('/') + relative; }
    QString work() const { return m_work.path(); }
    QString executable() const { return file(QStringLiteral("htmlkalamo")); }

    // Starts the program with `args` in the folder `cwd` (the work folder
    // when empty); its error output goes to the test's.
    QProcess *start(const QStringList &args = {}, const QString &cwd = QString());
    // Kills the programs still running and forgets them all.
    void stopAll();

    QProcessEnvironment environment;

private:
    QTemporaryDir m_prog;
    QTemporaryDir m_runtime;
    QTemporaryDir m_work;
    QList<QProcess *> m_started;
};

} // namespace kalamo::test::e2e
