#pragma once
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

namespace kalamo {

class ActionTable;
class DocumentManager;

// What the properties dialog shows about a file.
struct FileProperties
{
    QString path;        // full path
    qint64 size = 0;
    QString sizeText;    // thousands grouping, a blank and "Bájt"
    QDateTime created;   // invalid when the file system does not keep it
    QDateTime modified;
    QDateTime accessed;
    QString permissions; // "rw-r--r--"
    QString owner;
    QString group;
    bool readOnly = false; // the user may not write it
    bool hidden = false;
};

FileProperties readFileProperties(const QString &path);
// "1 234 567 Bájt" (Hungarian grouping).
QString sizeWithUnit(qint64 size);

// The program's own properties dialog of a file: path, size, dates,
// permissions and owner.
class PropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PropertiesDialog(const FileProperties &p, QWidget *parent = nullptr);

    // Shows the dialog modally; tests replace it.
    static std::function<void(const FileProperties &)> show;
};

// mi_properties: asks to save an unsaved or modified document first, then
// shows the properties of the active document's file.
void documentProperties(DocumentManager &docs);
// Connects the properties command (Alt+Enter).
void connectPropertiesCommand(ActionTable &actions, DocumentManager &docs);

} // namespace kalamo
