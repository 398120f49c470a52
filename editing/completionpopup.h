#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>

class QKeyEvent;
class QListWidget;
class QsciScintilla;

namespace kalamo {

// The insert list pop-up of one source editor.  It shows five lines at a
// time below the caret, narrows the list to the entries that begin with the
// text typed since it opened (without regard to case), and accepts the
// highlighted entry on Enter, Tab or a click, and on nothing else: every
// other character is typed as it is and only narrows the list, which closes
// when no entry matches any more or a ">" ends the tag being typed.  The
// editor keeps the focus; its key events pass through handleKey() first.
class CompletionPopup : public QObject
{
    Q_OBJECT
public:
    explicit CompletionPopup(QsciScintilla *editor);
    ~CompletionPopup() override;

    // Opens with `entries`; the typed text begins at byte position `start`.
    void open(const QStringList &entries, long start);
    void close();
    bool isOpen() const;
    // The entries shown now.
    QStringList shown() const;
    int currentRow() const;
    QListWidget *list() const { return m_list; }

    // Called for every key press of the editor while open; true when the
    // key was used up by the pop-up.
    bool handleKey(QKeyEvent *e);
    // Accepts the highlighted entry: the typed text is replaced by it (one
    // undoable step) and the caret rule of the insert list applies.
    void accept();
    // Narrows the list to the text typed since opening (closes when
    // nothing matches or the caret went before the start).
    void refilter();

signals:
    // After an entry was put into the editor; `index` is its place in the
    // whole list.
    void accepted(const QString &entry, int index);

private:
    void place();

    QPointer<QsciScintilla> m_ed;
    QListWidget *m_list = nullptr;
    QStringList m_entries;
    QList<int> m_shownIndex;
    long m_start = 0;
};

} // namespace kalamo
