// File names, folders, system queries and running a command.

#include "varnel/varnel.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Exposes C entry points for checking and cleaning file names, resolving paths, locating the temp
// folder, creating folders and running a command line and capturing its output. Each
// text-returning function copies its result into its own thread_local string through keep, so the
// pointer stays valid only until that function runs again on the same thread. Running a command
// goes splitCommandLine, then runCaptured, which spawns the program, reads its pipe under a
// deadline and ends with reapBefore or stopGroup.
extern char **environ;

namespace {

// Moves value into the caller's buffer and hands back its c_str, so the pointer lives as long as
// buffer and its next assignment.
const char *keep(std::string &buffer, std::string value)
{
    buffer = std::move(value);
    return buffer.c_str();
}

std::string text(const char *s)
{
    // A null pointer becomes an empty string, so callers never dereference null.
    return s ? std::string(s) : std::string();
}

bool isForbidden(char c)
{
    // strchr also matches the terminating NUL, so without the c != '\0' test a zero byte would
    // count as forbidden.
    return std::strchr("<>/\\:*?\"|", c) != nullptr && c != '\0';
}

// Splits a command line into words the way a POSIX shell does before
// expansion: blanks separate words, a backslash outside quotes takes the next
// character literally, '...' is taken literally, and inside "..." a backslash
// escapes only $ ` " \ and a line break.  Nothing is expanded.  An unclosed
// quote or a trailing lone backslash yields no result.
std::optional<std::vector<std::string>> splitCommandLine(const std::string &line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= n)
                return std::nullopt;
            if (line[i + 1] != '\n') { // backslash-newline joins lines
                word += line[i + 1];
                inWord = true;
            }
            i += 2;
        } else if (c == '\'') {
            const size_t end = line.find('\'', i + 1);
            if (end == std::string::npos)
                return std::nullopt;
            // Copies the text between the quotes; an empty pair '' still sets inWord, so it yields
            // an empty word.
            word.append(line, i + 1, end - i - 1);
            inWord = true;
            i = end + 1;
        } else if (c == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Any other backslash inside double quotes falls through and is kept, e.g. "a\b"
                // gives a\b, while "a\"b" gives a"b.
                if (d == '\\' && i + 1 < n && std::strchr("$`\"\\\n", line[i + 1])) {
                    if (line[i + 1] != '\n')
                        word += line[i + 1];
                    i += 2;
                    continue;
                }
                word += d;
                ++i;
            }
            if (!closed)
                return std::nullopt;
            inWord = true;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    // Example: a "b c"\'d gives the two words a and b c'd.
    if (inWord)
        words.push_back(word);
    return words;
}

// Owns one descriptor and closes it on destruction; reset sets -1, so a later reset or the
// destructor does not close it twice.
struct Fd
{
    int fd = -1;
    ~Fd() { reset(); }
    void reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// Stops the program's whole process group and collects the program.
void stopGroup(pid_t pid)
{
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Waits for the program to end until the deadline; false when it did not.
bool reapBefore(pid_t pid, const std::chrono::steady_clock::time_point &deadline)
{
    int pauseMs = 1;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // A waitpid error other than EINTR (for instance no such child) is also taken as ended.
        if (r == pid || (r < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::usleep(useconds_t(pauseMs) * 1000);
        // The pause doubles 1, 2, 4, 8, 16 ms and then stays at 20 ms.
        pauseMs = std::min(pauseMs * 2, 20);
    }
}

// Starts argv[0] (PATH lookup) in a process group of its own, with standard
// input from /dev/null and standard output into a pipe; returns what it wrote
// (at most maxBytes) once it has ended or has been stopped.
std::optional<std::string> runCaptured(const std::vector<std::string> &args, int timeoutMs,
                                       size_t maxBytes, int *status)
{
    int ends[2];
    // O_CLOEXEC keeps both ends out of the child except the one dup2'd onto standard output.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    Fd readEnd{ends[0]};
    Fd writeEnd{ends[1]};

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return std::nullopt;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Process group 0 makes the child lead a new group whose id is its pid, which lets stopGroup
    // reach everything it started with kill(-pid).
    posix_spawnattr_setpgroup(&attr, 0);

    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    // The deadline starts before spawning, so startup time counts against timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // Our copy of the write end goes at once, so that the end of the output is
    // seen when the child (the only other holder) ends.
    writeEnd.reset();
    if (rc != 0)
        return std::nullopt;
    ::fcntl(readEnd.fd, F_SETFL, ::fcntl(readEnd.fd, F_GETFL) | O_NONBLOCK);

    std::string out;
    bool stopped = false;
    char block[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            *status |= D_EXEC_TIMED_OUT;
            stopped = true;
            break;
        }
        pollfd pfd{readEnd.fd, POLLIN, 0};
        // The wait is capped at one second so the value fits an int; a timeout returns 0 and the
        // loop rechecks the deadline.
        const int ready = ::poll(&pfd, 1, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t got = ::read(readEnd.fd, block, sizeof block);
        if (got > 0) {
            // Example: maxBytes 100, 90 kept, 10 read gives room 10; all 10 are kept, yet got >=
            // room still marks the output truncated and stops the program.
            const size_t room = maxBytes - out.size();
            out.append(block, std::min(size_t(got), room));
            if (size_t(got) >= room) {
                *status |= D_EXEC_TRUNCATED;
                stopped = true;
                break;
            }
        } else if (got == 0) {
            break;
        } else if (errno != EINTR && errno != EAGAIN) {
            break;
        }
    }
    readEnd.reset();
    if (stopped) {
        // The program is killed because the read ended early, by timeout or truncation.
        stopGroup(pid);
    } else if (!reapBefore(pid, deadline)) {
        // The output ended but the program runs on.
        *status |= D_EXEC_TIMED_OUT;
        stopGroup(pid);
    }
    return out;
}

} // namespace

extern "C" {

D_EXPORT int D_ErvenyesFajlNev(const char *name)
{
    // Rejects null, empty, and names starting with a space or a dot, e.g. ".x" gives 0.
    if (!name || !*name || name[0] == ' ' || name[0] == '.')
        return 0;
    for (const char *p = name; *p; ++p) {
        const char c = *p;
        if (isForbidden(c) || c == '\n' || c == '\r' || c == '\t' || c == '\b')
            return 0;
    }
    return 1;
}

D_EXPORT const char *D_ErvenyesFajlNevRa(const char *name)
{
    // Replaces each forbidden character with '_', e.g. a/b:c becomes a_b_c; tabs and line breaks,
    // which D_ErvenyesFajlNev rejects, are left as they are.
    static thread_local std::string buffer;
    std::string s = text(name);
    for (char &c : s) {
        if (isForbidden(c))
            c = '_';
    }
    return keep(buffer, std::move(s));
}

D_EXPORT const char *D_LongFileName(const char *path)
{
    static thread_local std::string buffer;
    const std::string input = text(path);
    if (input.empty())
        return keep(buffer, input);
    const QFileInfo info(QString::fromUtf8(input));
    // QFileInfo's canonical path resolves symbolic links and . or .. parts; otherwise the input is
    // returned unchanged.
    const QString canonical = info.canonicalFilePath(); // empty when it does not exist
    if (canonical.isEmpty())
        return keep(buffer, input);
    return keep(buffer, canonical.toUtf8().toStdString());
}

D_EXPORT const char *D_ShortFileName(const char *path)
{
    static thread_local std::string buffer;
    // Returns a copy of the input path as given.
    return keep(buffer, text(path));
}

D_EXPORT const char *D_TempDir(void)
{
    static thread_local std::string buffer;
    QString dir = QDir::tempPath();
    // Drops one trailing slash but keeps a bare "/".
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return keep(buffer, dir.toUtf8().toStdString());
}

D_EXPORT const char *D_WinDir(void)
{
    // Returns a fixed literal, not a per-thread copy.
    return "/usr/bin";
}

D_EXPORT void D_DirCreate(const char *path)
{
    const std::string p = text(path);
    if (p.empty())
        return;
    const QString dir = QString::fromUtf8(p);
    // mkpath also creates missing parents; mkdir is tried once more if it fails, and neither
    // result is reported.
    if (!QDir().mkpath(dir))
        QDir().mkdir(dir);
}

D_EXPORT const char *D_GetWinVersion(void)
{
    // Always returns an empty literal.
    return "";
}

D_EXPORT const char *D_ExecuteCommandEx(const char *commandLine, int timeoutMs, int *status)
{
    static thread_local std::string buffer;
    // Starts at zero because runCaptured only ORs flags into it.
    int flags = 0;
    const auto words = splitCommandLine(text(commandLine));
    std::optional<std::string> out;
    // An unparsable line, no words or an empty first word such as '' x run nothing and give an
    // empty result.
    if (words && !words->empty() && !(*words)[0].empty())
        out = runCaptured(*words, timeoutMs > 0 ? timeoutMs : D_EXEC_TIMEOUT_MS, D_EXEC_MAX_OUTPUT, &flags);
    if (status)
        *status = flags;
    return keep(buffer, out ? std::move(*out) : std::string());
}

D_EXPORT const char *D_ExecuteCommand(const char *commandLine)
{
    // Shares D_ExecuteCommandEx's buffer, so a call to either one replaces the text the other
    // returned on this thread.
    return D_ExecuteCommandEx(commandLine, D_EXEC_TIMEOUT_MS, nullptr);
}

} // extern "C"
