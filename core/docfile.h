#pragma once
#include <QByteArray>
#include <QString>

// Reading and writing document files as whole byte arrays.

namespace kalamo {

// The largest document read.
constexpr qint64 kMaxDocumentBytes = qint64(1) << 30;

// Reads the whole file: only a regular file (or a link to one) of at most
// kMaxDocumentBytes, opened without blocking (a FIFO or a device is refused).
// On failure returns false with a Hungarian message in `error` (when given)
// and leaves `out` untouched.
bool readWholeFile(const QString &path, QByteArray *out, QString *error = nullptr);

// Writes `bytes` as the new content of the file at `path` so that the file is
// either the old one or the complete new one, never a mixture:
// - the bytes go to a temporary file beside the target, which is flushed to
//   disk and then renamed over the target;
// - the permission bits (and, where allowed, the owner) of an existing file
//   are kept;
// - when `path` is a symbolic link, the file it points to is written and the
//   link stays a link;
// - a file without write permission is refused (the caller asks the user
//   before lifting the protection);
// - on any failure the old file is left as it was, and a Hungarian message
//   naming the file and the reason goes to `error` (when given).
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The file a write to `path` changes: `path` itself, or the end of its chain
// of symbolic links.  Empty (with a message) when the chain does not end.
QString docWriteTarget(const QString &path, QString *error = nullptr);

} // namespace kalamo
