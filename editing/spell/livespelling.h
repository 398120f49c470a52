#pragma once
// Spelling as you type: with option row 54 on, the misspelt words of the
// lines shown in the active editor are underlined a moment after typing or
// scrolling stops.  Only the shown lines (and a little text before them,
// to know whether they start inside a tag or a comment) are read, so the
// size of the document does not matter.
#include <QHash>
#include <QObject>
#include <QPointer>

class QMenu;
class QPoint;
class QTimer;

namespace kalamo {

class DocEditor;
class DocumentManager;

class LiveSpelling : public QObject
{
    Q_OBJECT
public:
    LiveSpelling(DocumentManager &docs, QObject *parent);

    // The Scintilla indicator of the underlining.
    static constexpr int Indicator = 19;
    // How long after the last change the shown lines are checked (ms).
    static constexpr int Delay = 350;

    // Checks the shown lines of `ed` now (tests, and the timer).
    void checkShown(DocEditor *ed);
    // Underlined ranges of an editor: byte start and length, in order.
    static QList<QPair<int, int>> underlined(DocEditor *ed);

    // The editor's pop-up menu: for an underlined word at `pos` (editor
    // coordinates) its suggestions, each replacing the word, and "add to the
    // personal list", above the menu's own entries.
    static void addSuggestions(QMenu *menu, DocEditor *ed, const QPoint &pos);

private:
    void follow(DocEditor *ed);
    void schedule();
    bool enabled() const;

    DocumentManager &m_docs;
    QPointer<DocEditor> m_editor;
    QTimer *m_timer;
    QHash<QString, bool> m_known; // verdicts of the current language
};

} // namespace kalamo
