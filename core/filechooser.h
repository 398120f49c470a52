#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace kalamo {

// A request for the open or save file dialog.
struct FileChooserRequest
{
    bool save = false;
    bool multiple = false;     // open: several files may be chosen
    QString title;
    QString startDir;          // empty: the dialog's own choice
    QString proposedName;      // save: the name offered in the name field
    QStringList filters;       // captions with their patterns, as the dialog shows them
    int filterIndex = 1;       // 1-based, preselected
};

struct FileChoice
{
    QStringList files;         // absolute paths, in the order chosen
    int filterIndex = 1;       // 1-based filter in effect when OK was pressed
};

// Shows the file dialog; nullopt when cancelled.  Tests install a chooser
// that answers instead of a user (an empty function restores the dialog).
using FileChooser = std::function<std::optional<FileChoice>(const FileChooserRequest &)>;
std::optional<FileChoice> chooseFiles(QWidget *parent, const FileChooserRequest &request);
void setFileChooser(FileChooser chooser);

// A filter entry: the caption followed by its patterns in the form the dialog
// reads ("HTML állományok (.htm , .html ) (*.htm *.html)").
QString fileFilter(const QString &caption, const QString &patterns);

// The Open command's filters (captions only, in order) and the 1-based filter
// for a file's extension; the Save as filters and the one for a kind code; the
// extension (with its dot, empty for none) that a Save as filter gives.
QStringList openFilterCaptions();
QStringList openFilters();
int openFilterForPath(const QString &path);
QStringList saveFilterCaptions();
QStringList saveFilters();
int saveFilterForKind(int kindCode);
QString saveFilterExtension(int filterIndex);

// The Save as name rule: the typed name's extension when it has one, else the
// filter's; the file name is cut at its first dot (folders are left alone).
QString saveAsFileName(const QString &typed, int filterIndex);
// The kind code Save as gives a file name by its extension.
int saveAsKindCode(const QString &path);

} // namespace kalamo
