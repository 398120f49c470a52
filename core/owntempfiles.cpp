#include "core/owntempfiles.h"

#include "core/docfile.h"
#include "core/eventlog.h"
#include "varnel/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace kalamo {

namespace {
// A list of a few paths; anything larger is not the program's list.
constexpr qint64 kListLimit = 1024 * 1024;
} // namespace

OwnTempFiles::OwnTempFiles(const QString &listFile)
    : m_listFile(listFile)
{
    const std::optional<QByteArray> bytes = readOwnFile(listFile, kListLimit, nullptr, nullptr, LinkPolicy::Refuse);
    if (!bytes)
        return;
    for (const QByteArray &line : bytes->split('\n')) {
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line.trimmed()));
        if (QFileInfo(path).isAbsolute() && !m_files.contains(path))
            m_files << path;
    }
}

bool OwnTempFiles::ownShape(const QString &path)
{
    // tempFilePattern's names: the stored name's base, "_", six letters or
    // digits in the place of "XXXXXX", the extension.
    static const QRegularExpression shape(QStringLiteral("^[^/]+_[A-Za-z0-9]{6}(\\.[^./]+)?$"));
    return QFileInfo(path).isAbsolute() && shape.match(QFileInfo(path).fileName()).hasMatch();
}

void OwnTempFiles::add(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || m_files.contains(clean))
        return;
    m_files << clean;
    write();
}

void OwnTempFiles::forget(const QString &path)
{
    if (m_files.removeAll(QDir::cleanPath(path)) > 0)
        write();
}

QStringList OwnTempFiles::removeLeftovers()
{
    QStringList removed;
    if (m_files.isEmpty())
        return removed;
    for (const QString &path : std::as_const(m_files)) {
        const QFileInfo fi(path);
        if (!ownShape(path) || fi.isSymLink() || !fi.isFile())
            continue;
        if (QFile::remove(path))
            removed << path;
    }
    m_files.clear();
    write();
    return removed;
}

void OwnTempFiles::write() const
{
    QByteArray bytes;
    for (const QString &path : m_files)
        bytes += path.toUtf8().toPercentEncoding("/") + '\n'; // a line break in a name stays in its line
    QDir().mkpath(QFileInfo(m_listFile).absolutePath());
    QString error;
    if (!writeFileAtomically(m_listFile, bytes, &error))
        EventsBe(error, false);
}

} // namespace kalamo
