#pragma once
// Hostile things in the place of a file, and a way to call a reader on them
// that cannot hang the test: the call runs in a child process that is killed
// when it does not end in time.  Header only: the varnel and platform tests
// use it without the program's library.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalamo::test {

// What a test can put where a program file is expected.
enum class Hostile {
    Fifo,          // a FIFO nobody writes to: opening it for reading waits for ever
    Directory,     // a folder
    DanglingLink,  // a symbolic link to nothing
    LinkToZero,    // a symbolic link to /dev/zero: reading never ends
    Oversized      // a regular file above the reader's limit (size given by the test)
};

inline QList<Hostile> allHostile()
{
    return {Hostile::Fifo, Hostile::Directory, Hostile::DanglingLink, Hostile::LinkToZero,
            Hostile::Oversized};
}

inline const char *hostileName(Hostile h)
{
    switch (h) {
    case Hostile::Fifo:
        return "FIFO";
    case Hostile::Directory:
        return "directory";
    case Hostile::DanglingLink:
        return "dangling link";
    case Hostile::LinkToZero:
        return "link to /dev/zero";
    case Hostile::Oversized:
        return "oversized file";
    }
    return "?";
}

// Puts the hostile thing at path (its folder is made); oversizedBytes is the
// size of the oversized file.  False when it could not be made.
inline bool makeHostile(Hostile h, const QString &path, qint64 oversizedBytes)
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray p = QFile::encodeName(path);
    switch (h) {
    case Hostile::Fifo:
        return ::mkfifo(p.constData(), 0600) == 0;
    case Hostile::Directory:
        return QDir().mkdir(path);
    case Hostile::DanglingLink:
        return ::symlink("no-such-file-here", p.constData()) == 0;
    case Hostile::LinkToZero:
        return ::symlink("/dev/zero", p.constData()) == 0;
    case Hostile::Oversized: {
        QFile f(path);
        // A sparse file: the size without the disk space.
        return f.open(QIODevice::WriteOnly) && f.resize(oversizedBytes);
    }
    }
    return false;
}

// Runs fn() in a child process and returns what it returned; nothing when
// the child did not end within timeoutMs (it is then killed) or failed.
template<typename Fn>
std::optional<QByteArray> inChildProcess(Fn &&fn, int timeoutMs = 30000)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(ends[0]);
        const QByteArray out = fn();
        const char *at = out.constData();
        qsizetype left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(ends[1], at, size_t(left));
            if (n <= 0)
                ::_exit(3);
            at += n;
            left -= n;
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray got;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd pfd{ends[0], POLLIN, 0};
        if (::poll(&pfd, 1, int(left)) <= 0)
            continue;
        char block[65536];
        const ssize_t n = ::read(ends[0], block, sizeof block);
        if (n > 0)
            got.append(block, n);
        else
            ended = true;
    }
    ::close(ends[0]);
    int status = 0;
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return std::nullopt;
    }
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return got;
}

} // namespace kalamo::test
