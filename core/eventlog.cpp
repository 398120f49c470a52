#include "core/eventlog.h"

#include "core/msgbox.h"
#include "core/refusedfiles.h"
#include "platform/programdir.h"
#include "varnel/safefile.h"

#include <QDateTime>
#include <QFile>
#include "core/huformat.h"


#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalamo {

namespace {

// Where this run's last event went: the next event of the same day in the
// same, untouched file needs no section line of its own.
struct LastWrite
{
    QByteArray path;
    QByteArray section;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
};

LastWrite &lastWrite()
{
    static LastWrite w;
    return w;
}

struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool refuse(OwnFileError kind, const QString &path)
{
    RefusedFiles::report(ownFileReason(kind, path) + QLatin1Char(' ')
                         + QString::fromUtf8("Az eseménynaplóba ezért nem írok."));
    return false;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

QString eventLogPath()
{
    return ProgramDir::file(QStringLiteral("events.log"));
}

QString oldEventLogPath()
{
    return eventLogPath() + QStringLiteral(".1");
}

bool EventsBe(const QString &message, bool show)
{
    if (show)
        MsgBox::error(message);
    const QString path = eventLogPath();
    const QByteArray p = QFile::encodeName(path);

    // Only a regular file is written to; a FIFO, a device or a folder in its
    // place is never opened, a link to nothing is not followed.
    struct stat st {};
    bool exists = false;
    if (::lstat(p.constData(), &st) == 0) {
        exists = true;
        if (S_ISLNK(st.st_mode) && ::stat(p.constData(), &st) != 0)
            return refuse(OwnFileError::DanglingLink, path);
        if (!S_ISREG(st.st_mode))
            return refuse(OwnFileError::NotRegular, path);
    }
    if (exists && st.st_size >= kEventLogRotateBytes
        && ::rename(p.constData(), QFile::encodeName(oldEventLogPath()).constData()) == 0)
        exists = false;
    // The log must stay writable for the owner; a failure here means nothing is recorded.
    if (exists && !QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner))
        return false;

    Fd f{::open(p.constData(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644)};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) // replaced since it was looked at
        return refuse(OwnFileError::NotRegular, path);

    QString key = message;
    key.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    key.replace(QLatin1Char('\n'), QLatin1Char(' '));
    key.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray section = huDate(now.date()).toUtf8();
    const QByteArray value = huTime(now.time(), true).toUtf8();

    QByteArray chunk;
    if (st.st_size > 0) {
        // A log that does not end with a line end (edited by hand) gets one first.
        char last = '\n';
        if (::pread(f.fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            chunk += "\r\n";
    }
    LastWrite &w = lastWrite();
    if (st.st_size == 0 || w.path != p || w.section != section || w.device != st.st_dev || w.inode != st.st_ino
        || w.size != st.st_size)
        chunk += '[' + section + "]\r\n";
    chunk += key.toUtf8() + '=' + value + "\r\n";
    if (!writeAll(f.fd, chunk))
        return false;
    if (::fstat(f.fd, &st) == 0)
        w = LastWrite{p, section, st.st_dev, st.st_ino, st.st_size};
    return true;
}

} // namespace kalamo
