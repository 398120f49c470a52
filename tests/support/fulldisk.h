#pragma once
// A small tmpfs filled to the brim, for tests of writes on a full disk.
// Header only: the platform tests use it without the program's library.
// Mounting needs root; where it is not permitted, mounted() is false and
// skipReason() says why.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kalamo::test {

class FullDisk
{
public:
    // Mounts a tmpfs of `size` (mount's notation, "256k") on `folder`.
    explicit FullDisk(const QString &folder, const char *size = "256k")
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = QByteArray("size=") + size;
        if (::geteuid() != 0) {
            m_skip = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
            m_skip = QStringLiteral("cannot mount a small tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString skipReason() const { return m_skip; }
    QString folder() const { return m_folder; }

    // Fills every free byte with one file (big blocks, then single bytes
    // until not even one more fits).  True when the disk ended up full.
    bool fill()
    {
        const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/.filler"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(64 * 1024, 'f');
        bool full = false;
        for (qsizetype size : {qsizetype(64 * 1024), qsizetype(4096), qsizetype(1)}) {
            for (;;) {
                const ssize_t n = ::write(fd, block.constData(), size_t(size));
                if (n < 0 && errno == ENOSPC) {
                    full = true;
                    break;
                }
                if (n <= 0 && errno != EINTR) {
                    ::close(fd);
                    return false;
                }
            }
        }
        ::close(fd);
        return full;
    }
    // Files in the folder besides the filler (what a failed write left).
    QStringList files() const
    {
        QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QString m_folder;
    QString m_skip;
    bool m_mounted = false;
};

} // namespace kalamo::test
