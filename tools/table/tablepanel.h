#pragma once
#include "editing/table/tablemarkup.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class QsciScintilla;

namespace kalamo {

class ActionTable;
class DocumentManager;
class EditingHub;
class InsertionTarget;
class TableModel;
struct ActionDef;

// The table commands (the "Táblázat" menu).
const QList<ActionDef> &tableActionDefs();
// The level-4 table commands: enabled once the panel has been shown.
const QStringList &tableOwnCommands();

// The table builder (pTablazat): the cell grid, the cell editor, the
// settings pages of the whole table and of the selected cells.  The user
// composes a table cell by cell and inserts it into the active document as
// <Table> markup.  It is the bottom panel of the main window; the window
// places it and routes the table commands to it.
class TablePanel : public QWidget
{
    Q_OBJECT
public:
    TablePanel(EditingHub &editing, ActionTable &actions, QWidget *parent = nullptr);
    ~TablePanel() override;

    TableModel &model() const { return *m_model; }
    QsciScintilla *cellEditor() const { return sCella; }
    QTableView *grid() const { return table_preview; }
    QTabWidget *pages() const { return m_pages; }

    // The settings as the fields hold them, and setting them (no writes of
    // cell formats; the counts are applied to the grid).
    TableSettings settings() const;
    void setSettings(const TableSettings &s);
    // The selected-cell settings, and showing them (controls set silently).
    CellSettings cellSettings() const;
    void showCellSettings(const CellSettings &s);

    // The markup of the table (every line ending in CR LF); shows the
    // failed checks' boxes and gives false.  `forPreview`: the background
    // picture as a full path.
    bool TablazatKeszit(bool forPreview, QString *out);
    // Writes the cell format of the selected-cell settings into every
    // selected cell.
    void SegedCellabaIr();
    // Shows the panel; with `toggle` first switches between the full and
    // the mini view.
    void TablaBe(bool toggle);
    bool miniView() const { return m_mini; }
    // The stored layout: the view flag (1 mini), the settings pages' width
    // and the remembered page; and what to store at exit.
    void setLayout(int view, int pagesWidth, int page);
    int pagesWidth() const;
    int rememberedPage() const;
    // The panel command: shows or hides the panel.
    void mi_tablebarExecute();
    void showPanel(bool show);
    // Inserts the table into the active document (button_insert1).
    void insertTable();
    // Starts a new table (the replacement question first).
    void mi_newtableExecute();
    // Opens a table file or imports a word-processor document's table.
    void mi_tableopenExecute();
    // Saves to the table file name, or asks for one; false when nothing was saved.
    bool mi_tablesaveExecute();
    // Saves under a new name as a table file or a spreadsheet.
    bool mi_tablesaveasExecute();
    // Writes the table file (refused while a tab holds that file).
    bool writeTableFile(const QString &path);
    // Reads a table file into the builder; false when it could not be read.
    bool readTableFile(const QString &path);
    // Imports a table of a word-processor document (asks which one).
    bool importWordTable(const QString &path);

    // The table modified flag.
    bool isModified() const { return m_modified; }
    void setModified(bool m) { m_modified = m; }
    // The table file name ("" when none).
    QString tableFileName() const { return m_fileName; }
    void setTableFileName(const QString &f) { m_fileName = f; }

    // The current cell and the selection rectangle.
    int currentRow() const;
    int currentCol() const;
    void setCurrentCell(int row, int col);
    void selectRange(int top, int left, int bottom, int right);
    // Moves the current cell (clamped) and loads it into the cell editor.
    void moveCell(int dRow, int dCol);
    // Loads the current cell's text into the cell editor (caret at the end,
    // focus) and updates the position label.
    void loadCurrentCell(bool focus = true);
    void addRow();
    void addColumn();
    void selectRow();
    void selectColumn();
    void selectTable();

    // The cell clipboard.
    enum Part { TextPart, FormatPart, BothParts };
    void copyCell(Part part, bool cut = false);
    void clearCells(Part part);
    void pasteCells();
    bool clipboardEmpty() const { return m_clipMode.isEmpty(); }

    // The pop-up menu's page commands.
    enum Page { PageCells = 0, PageSize = 1, PageAlign = 2, PageOther = 3 };
    void goToPage(Page page);

    // Replaces the table: asks about saving a modified table (Yes runs
    // `save`); false when the user cancelled.
    bool replaceTable();
    // Before the program closes: asks about saving a modified table (Yes
    // saves, No discards); false when the program should stay open.
    bool askSaveBeforeExit();
    // Saving the table (the file commands); set by whoever owns them.
    std::function<bool()> save;
    // Connects the table commands of the action table to this panel.
    void connectActions();

signals:
    void shownChanged(bool shown);
    // Long work (an import) began with `text` to show, or ended (empty).
    void busy(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildCellsPage();
    QWidget *buildSizePage();
    QWidget *buildAlignPage();
    QWidget *buildOtherPage();
    void buildMenu();
    void connectFields();
    void applyCounts();
    void applyColumnWidths();
    void cellTextChanged();
    void refreshCellControls();
    void updateAlignEnabling();
    void alignBoxClicked();
    void chooseCellPicture();
    void chooseTablePicture();
    std::optional<QString> choosePicture(const QString &title, const QString &current);
    void colourFieldBlank(QLineEdit *field);
    void paintColourField(QLineEdit *field);
    QList<QPair<int, int>> selectedCells() const;
    QString docDir() const;
    QString browseFolder() const;
    void afterTableLoaded();
    // The cell editor takes the active document editor's font and colours,
    // the grid its font name.
    void takeEditorLook();

    EditingHub &m_editing;
    ActionTable &m_actions;
    TableModel *m_model;
    std::unique_ptr<InsertionTarget> m_target;

    QWidget *pCella = nullptr;
    QsciScintilla *sCella = nullptr;
    QLabel *label_cellpoz = nullptr;
    QPushButton *button_insert1 = nullptr;
    QPushButton *button_tableviews = nullptr;
    QSplitter *m_split = nullptr;
    QTabWidget *m_pages = nullptr;
    QTableView *table_preview = nullptr;
    QMenu *pMenuTablazat = nullptr;
    QAction *mCellaBeszur = nullptr;

    // Table settings.
    QLineEdit *edt_tablerowcount, *edt_tablecolcount, *edit_tableverticalsize, *edit_tablehorizontalsize;
    QRadioButton *check_precent1, *check_pt1, *check_precent2, *check_pt2;
    QLineEdit *edit_cellmargin, *edit_cellfetch;
    QCheckBox *check_tablefillspace, *check_BRinendline;
    QComboBox *list_tablealign;
    QLineEdit *edit_grossness, *edit_bordercolor, *edit_tablecolor1, *edit_tablebackground;
    QRadioButton *check_tablecolor1, *check_tablebackground;
    QCheckBox *check_tableheader;
    QLineEdit *edit_tablecaption;
    // Selected-cell settings.
    QCheckBox *check_horizontal, *check_vertical;
    QRadioButton *rIg[9];
    QButtonGroup *m_alignGroup, *m_cellBackGroup;
    QRadioButton *check_cellcolor, *check_cellpicture;
    QLineEdit *edit_cellcolor, *edit_cellpicture, *edit_tablewidth, *edit_tableheight;
    QRadioButton *check_precent3, *check_pt3, *check_precent4, *check_pt4;

    bool m_modified = false;
    bool m_mini = false;
    bool m_loading = false;  // the cell editor is being filled from a cell
    bool m_everShown = false;
    int m_rememberedPage = 0;
    QString m_fileName;
    QString m_clipMode;      // "", "S", "F" or "M"
    QString m_clipText;
    QString m_clipFormat;
};

} // namespace kalamo
