#pragma once
// The result panel below the documents: one grid that the link checker and
// the element inspector fill in turn, a message area shown in its place
// while work is in progress or when there is nothing to show, and a toolbar
// ("Megszakít", "Mentés", "Információ" and four buttons the filling tool
// binds to its commands).
#include "tools/links/linklogic.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace kalamo {

class ResultPanel : public QWidget
{
    Q_OBJECT
public:
    // Which tool filled the grid (the grid's tag).
    enum Owner { NoOwner = 0, LinkCheckerOwner = 1, InspectorOwner = 2 };
    // The grid's columns; position and colour are hidden, the note (why a
    // row is red or was not checked) shows for the link checker only.
    enum Column { ColTag = 0, ColValue = 1, ColPosition = 2, ColColour = 3, ColNote = 4 };

    explicit ResultPanel(QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    Owner owner() const { return m_owner; }

    // Empties the grid for `owner` and sets its header: the text before the
    // first "|" heads the first column, the rest the second (a text without
    // "|" heads the second alone).  Clears the abort request.
    void setHeader(const QString &header, Owner owner);
    // Appends a row; returns its index.
    int addRow(const QString &tag, const QString &value, long position = 0, int colour = ColourListed,
               const QString &note = QString());
    // Appends many rows at once (one layout and one repaint for all).
    void addRows(const QList<ResultRow> &rows);
    void setRow(int row, const QString &value, int colour, const QString &note = QString());
    int rowCount() const;
    ResultRow row(int r) const;
    QList<ResultRow> rows() const;
    int currentRow() const;
    void setCurrentRow(int r);
    // After a checking run the last row is the entry to the download-time
    // table ("Elemzés" | "Kattints ide"), drawn underlined and blue.
    void setFinalRow(bool on);
    bool hasFinalRow() const { return m_finalRow; }

    // The message area in place of the grid; the main text also goes to the
    // status bar (messageChanged) and "Mentés" is disabled while it shows.
    void showMessage(const QString &main, const QString &detail = QString());
    void setDetail(const QString &detail);
    void hideMessage();
    bool messageShown() const;
    QString messageText() const;
    QString messageDetail() const;

    // The information lines; "Információ" shows the last one.
    QStringList &info() { return m_info; }

    bool abortRequested() const { return m_abort; }
    QToolButton *abortButton() const { return m_abortButton; }
    QToolButton *saveButton() const { return m_saveButton; }
    QToolButton *infoButton() const { return m_infoButton; }
    // The four rebindable buttons (0..3).
    QToolButton *toolButton(int i) const { return m_tools[i]; }
    void bindButton(int i, QAction *action);
    void setToolButtonsVisible(bool on);
    void setToolButtonsEnabled(bool on);

    // Shows the panel (when hidden) and tells the window (shownChanged).
    void showPanel(bool show);

signals:
    void abortClicked();
    void saveClicked();
    void infoClicked();
    // A click (or a key press) on a row, and a double click or Enter.
    void rowClicked(int row);
    void rowActivated(int row);
    // The right button on the grid (row -1: not on a row).
    void menuRequested(int row, const QPoint &globalPos);
    void messageChanged(const QString &text);
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintRow(int r);
    void fillRow(int r, const ResultRow &row);

    QTableWidget *m_grid;
    QStackedWidget *m_stack;
    QLabel *m_message;
    QLabel *m_detail;
    QToolButton *m_abortButton;
    QToolButton *m_saveButton;
    QToolButton *m_infoButton;
    QToolButton *m_tools[4];
    QPointer<QAction> m_bound[4];
    Owner m_owner = NoOwner;
    bool m_abort = false;
    bool m_finalRow = false;
    QStringList m_info;
};

} // namespace kalamo
