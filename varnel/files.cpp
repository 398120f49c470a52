// File names, folders, system queries and running a command.

#include "varnel/varnel.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const char *keep(std::string &buffer, std::string value)
{
    buffer = std::move(value);
    return buffer.c_str();
}

std::string text(const char *s)
{
    return s ? std::string(s) : std::string();
}

bool isForbidden(char c)
{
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
    if (inWord)
        words.push_back(word);
    return words;
}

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

// Starts argv[0] (PATH lookup) with standard input from /dev/null and standard
// output into a pipe; returns everything it wrote once it has ended.
std::optional<std::string> runCaptured(const std::vector<std::string> &args)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    Fd readEnd{ends[0]};
    Fd writeEnd{ends[1]};

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return std::nullopt;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);

    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end goes at once, so that the end of the output is
    // seen when the child (the only other holder) ends.
    writeEnd.reset();
    if (rc != 0)
        return std::nullopt;

    std::string out;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(readEnd.fd, block, sizeof block);
        if (got > 0) {
            out.append(block, size_t(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            break;
        }
    }
    readEnd.reset();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

} // namespace

extern "C" {

D_EXPORT int D_ErvenyesFajlNev(const char *name)
{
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
    const QString canonical = info.canonicalFilePath(); // empty when it does not exist
    if (canonical.isEmpty())
        return keep(buffer, input);
    return keep(buffer, canonical.toUtf8().toStdString());
}

D_EXPORT const char *D_ShortFileName(const char *path)
{
    static thread_local std::string buffer;
    return keep(buffer, text(path));
}

D_EXPORT const char *D_TempDir(void)
{
    static thread_local std::string buffer;
    QString dir = QDir::tempPath();
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return keep(buffer, dir.toUtf8().toStdString());
}

D_EXPORT const char *D_WinDir(void)
{
    return "/usr/bin";
}

D_EXPORT void D_DirCreate(const char *path)
{
    const std::string p = text(path);
    if (p.empty())
        return;
    const QString dir = QString::fromUtf8(p);
    if (!QDir().mkpath(dir))
        QDir().mkdir(dir);
}

D_EXPORT const char *D_GetWinVersion(void)
{
    return "";
}

D_EXPORT const char *D_ExecuteCommand(const char *commandLine)
{
    static thread_local std::string buffer;
    const auto words = splitCommandLine(text(commandLine));
    if (!words || words->empty() || (*words)[0].empty())
        return keep(buffer, std::string());
    auto out = runCaptured(*words);
    return keep(buffer, out ? std::move(*out) : std::string());
}

} // extern "C"
