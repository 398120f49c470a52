#pragma once
// The file work of the small site and document panels: web-site folders,
// file templates and the read-only switch of a document's file.  Plain
// functions, so that they can be tested without the panels.
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kalamo {

// The path of `name` directly inside `folder` when `name` is a usable file
// name (D_ErvenyesFajlNev: no "/", no leading blank or ".", so no "..") and
// the path stays inside `folder`; empty otherwise.
QString childPath(const QString &folder, const QString &name);

// A new web site: a folder `name` in `projects`.
enum class SiteResult { Created, InvalidName, Exists, Failed };
SiteResult createWebSite(const QString &projects, const QString &name);

// The file templates of `patterns`: every entry, files and folders, whose
// name is a usable file name, by name.  Symbolic links are left out, so that
// a template is always inside the folder.
QStringList templateNames(const QString &patterns);
// The preview of a template: the first 2000 characters of its text.
constexpr int kTemplatePreviewLength = 2000;
QString templatePreview(const QString &text);
// The bytes read for a preview: the shown characters in any encoding, with
// room for the encoding's marks, whatever the size of the template.
constexpr qint64 kTemplatePreviewBytes = 64 * 1024;
// Reads only the beginning of the template and returns its preview; nothing
// when it cannot be read, and *reason (when given) then says why in
// Hungarian (missing, not a regular file such as a FIFO, unreadable).  A
// FIFO or a device is never opened for reading, so nothing waits.
std::optional<QString> readTemplatePreview(const QString &path, QString *reason = nullptr);
// Why the template at `path` cannot be opened (empty when it can): the
// message of a missing file, or the real reason for anything else.
QString templateProblem(const QString &path);

// The permissions after switching read-only on or off.  Only the write bits
// change: on drops the owner's, the group's and the others' write bits; off
// gives the owner write permission back and leaves the group's and the
// others' as they are.  Read and execute bits never change.
QFileDevice::Permissions withReadOnly(QFileDevice::Permissions old, bool readOnly);
// Whether the file counts as read-only: its owner may not write it.
bool isReadOnlyFile(const QString &path);
// Switches the file's read-only state; when that fails the old permissions
// are put back and false is returned.
bool setReadOnlyFile(const QString &path, bool readOnly);

// Shows a folder in the desktop's file manager; tests replace it.
extern std::function<void(const QString &folder)> showFolder;
// The web-site folder <program>/Projects.
QString projectsFolder();
// The file-template folder <program>/Patterns.
QString patternsFolder();

} // namespace kalamo
