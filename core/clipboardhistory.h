#pragma once
// The clipboard history: the texts that passed through the system clipboard
// while the program runs, newest first, no two alike, at most `limit` of
// them (0: no limit).  Only in memory.
#include <QString>
#include <QStringList>

class QMimeData;

namespace kalamo {

class ClipboardHistory
{
public:
    // Puts a text first.  An empty text is not recorded; a text already in
    // the history moves to the top, so it stays one row.  True when the rows changed.
    bool record(const QString &text);
    void setLimit(int limit);
    int limit() const { return m_limit; }
    const QStringList &rows() const { return m_rows; }
    void clear() { m_rows.clear(); }
    // Every row, first to last, separated by lines of fifteen "=" ("Összes elmentése").
    QString allRows() const;

private:
    void trim();
    QStringList m_rows;
    int m_limit = 0;
};

// What the clipboard holds now, as the history and the window see it.
struct ClipboardContent
{
    enum Kind { Empty, Text, Files, Other };
    Kind kind = Empty;
    QString text;       // Text
    QStringList files;  // Files: the local paths
    // A password manager marked it secret: never recorded, never shown.
    bool secret = false;
};
ClipboardContent readClipboardContent(const QMimeData *data);

} // namespace kalamo
