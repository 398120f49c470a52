#pragma once
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

namespace kalamo {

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

// The program's own properties sheet of a file: path, size, dates,
// permissions and owner ("Bővebb" of the document properties panel).
class PropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PropertiesDialog(const FileProperties &p, QWidget *parent = nullptr);

    // Shows the dialog modally; tests replace it.
    static std::function<void(const FileProperties &)> show;
};

} // namespace kalamo
