#pragma once
// Builds small ZIP archives for the tests, hostile ones included: any entry
// name, and a Unix file mode per entry (a symbolic link, a device...).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

namespace kalamo::test {

struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    quint32 unixMode = 0; // 0: the default of a regular file
};

inline bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const ZipEntry &e : entries) {
        zip_int64_t index = -1;
        if (e.name.endsWith('/')) {
            index = zip_dir_add(z, e.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t *s = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
            if (!s) {
                zip_discard(z);
                return false;
            }
            index = zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(s);
        }
        if (index < 0) {
            zip_discard(z);
            return false;
        }
        if (e.unixMode != 0
            && zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.unixMode << 16) != 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// The archive's bytes.
inline QByteArray zipBytes(const QList<ZipEntry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    if (!writeZip(path, entries))
        return QByteArray();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kalamo::test
