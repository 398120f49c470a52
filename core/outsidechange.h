#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// Files changed or deleted by other programs while they are open: a snapshot
// of size and time stamp per file-backed document, taken when the program
// loses the focus and compared when it gets it back.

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
    };
    enum class State { Unknown, Same, Changed, Deleted };

    void clear() { m_rows.clear(); }
    // Adds (or retakes) the row of `path` from the file as it is now.
    void retake(const QString &path);
    void remove(const QString &path);
    const Row *row(const QString &path) const;
    int rowCount() const { return int(m_rows.size()); }
    // Compares the file with its row; Unknown when it has none.
    State compare(const QString &path, Row *now = nullptr) const;

    static Row statFile(const QString &path);

private:
    QList<Row> m_rows;
};

// "1 234 567"-style size with the locale's thousands separator.
QString groupedSize(qint64 size);
// The date-time of a snapshot as the question shows it.
QString stampText(const QDateTime &t);

} // namespace kalamo
