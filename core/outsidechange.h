#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// Files changed or deleted by other programs while they are open.  Two rows
// per file-backed document, each the file's identity (device and inode),
// size and time stamp:
// - the snapshot, taken when the program loses the focus and compared when
//   it gets it back (the questions on focus);
// - the loaded row, taken when the document is opened, saved or reloaded and
//   compared before a save, so that a file changed or replaced by another
//   program is not overwritten without a question.

namespace kalamo {

class OutsideChangeWatch : public QObject
{
public:
    using QObject::QObject;

    struct Row
    {
        QString path;
        bool found = false; // the file existed when the row was taken
        qint64 size = 0;
        QDateTime time;
        qint64 timeNs = 0; // the time stamp in nanoseconds, as the file system keeps it
        quint64 device = 0;
        quint64 inode = 0;
        // Same file (identity), same size, same time stamp.
        bool sameAs(const Row &o) const;
    };
    enum class State { Unknown, Same, Changed, Deleted };

    // Forgets the snapshot rows (the loaded rows stay).
    void clear() { m_rows.clear(); }
    // Takes the snapshot row of `path` from the file as it is now.
    void snapshot(const QString &path);
    // Takes both rows of `path` from the file as it is now: the document
    // holds what the file holds (opened, saved, reloaded, or the user was
    // told of the change).
    void retake(const QString &path);
    void remove(const QString &path);
    const Row *row(const QString &path) const;
    const Row *loadedRow(const QString &path) const;
    int rowCount() const { return int(m_rows.size()); }
    // Compares the file with its snapshot row; Unknown when it has none.
    State compare(const QString &path, Row *now = nullptr) const;
    // Compares the file with its loaded row; Unknown when it has none or the
    // file was not there when the row was taken.
    State compareWithLoaded(const QString &path, Row *now = nullptr) const;

    static Row statFile(const QString &path);

private:
    QList<Row> m_rows;
    QList<Row> m_loaded;
};

// "1 234 567"-style size with the locale's thousands separator.
QString groupedSize(qint64 size);
// The date-time of a snapshot as the question shows it.
QString stampText(const QDateTime &t);
// The two lines of the questions: "size Bájt / time" of the old and the new
// row, with the line breaks the message tables expect around them.
QString changeSizesText(const OutsideChangeWatch::Row &old, const OutsideChangeWatch::Row &now);

} // namespace kalamo
