// The table builder's behaviour: the fields, the cells, generation and insertion.
#include "tools/table/tablepanel.h"

#include "core/actions.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/filechooser.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/characters.h"
#include "editing/editinghub.h"
#include "editing/table/tablemodel.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace kalamo {

namespace {
// Dynamic property names that connectFields sets on the numeric and colour line edits; eventFilter
// reads them back to decide which key and mouse handling a watched field gets.
const char *const kNumberField = "tableNumberField";
const char *const kColourField = "tableColourField";

// One step of a numeric field; a step that would bring the value to zero or
// below leaves it as it is.
QString stepped(const QString &text, int delta)
{
    // Non-numeric text counts as 0, so "abc" stepped by +1 gives "1". A step down that reaches
    // zero or below leaves the text unchanged: "1" with -1 stays "1", and "5" with -10 stays "5"
    // rather than clamping. A result above 99999 is refused the same way.
    const long long v = text.toLongLong() + delta;
    if (delta < 0 && v <= 0)
        return text;
    if (v > 99999)
        return text;
    return QString::number(v);
}

// Only b's own signals are blocked during the call, so its toggled handlers do not run and no cell
// format is written.
void setCheckedSilently(QAbstractButton *b, bool on)
{
    const QSignalBlocker block(b);
    b->setChecked(on);
}

void setTextSilently(QLineEdit *e, const QString &t)
{
    const QSignalBlocker block(e);
    e->setText(t);
}

// Checks one button of an exclusive group, or none (choice 0).
void chooseInGroup(QButtonGroup *g, QAbstractButton *b)
{
    // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
    // off while every button is set. Then a null b leaves all of them unchecked, which is choice
    // 0. The group's and each button's signals are blocked throughout.
    const QSignalBlocker block(g);
    g->setExclusive(false);
    for (QAbstractButton *x : g->buttons()) {
        const QSignalBlocker bb(x);
        x->setChecked(x == b);
    }
    g->setExclusive(true);
}
} // namespace

// The count fields listen to textChanged, so programmatic setText, as in addRow, also resizes the
// grid. The other fields listen to textEdited, which only user edits and the filter's explicit
// emits raise. setSettings sets text silently and so calls applyCounts itself.
void TablePanel::connectFields()
{
    for (QLineEdit *e : {edt_tablerowcount, edt_tablecolcount, edit_tableverticalsize, edit_tablehorizontalsize,
                         edit_tablewidth, edit_tableheight, edit_cellmargin, edit_cellfetch, edit_grossness}) {
        // Marks the field for the numeric stepping and key filtering in eventFilter.
        e->setProperty(kNumberField, true);
        e->installEventFilter(this);
    }
    for (QLineEdit *e : {edit_cellcolor, edit_bordercolor, edit_tablecolor1}) {
        e->setProperty(kColourField, true);
        e->installEventFilter(this);
        // textChanged also fires on programmatic text, so the field's colour follows every
        // unblocked change. Silent setters call paintColourField explicitly.
        connect(e, &QLineEdit::textChanged, this, [this, e] { paintColourField(e); });
    }
    auto modified = [this] { m_modified = true; };
    // The grid follows the count fields.
    for (QLineEdit *e : {edt_tablerowcount, edt_tablecolcount})
        connect(e, &QLineEdit::textChanged, this, [this] {
            m_modified = true;
            applyCounts();
        });
    // Table-wide fields only raise the modified flag; they write nothing into cells until the
    // markup is generated.
    for (QLineEdit *e : {edit_tableverticalsize, edit_tablehorizontalsize, edit_cellmargin, edit_cellfetch,
                         edit_grossness, edit_tablebackground, edit_bordercolor, edit_tablecolor1, edit_tablecaption})
        connect(e, &QLineEdit::textEdited, this, modified);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             check_precent1, check_pt1, check_precent2, check_pt2, check_tablefillspace, check_BRinendline,
             check_tablecolor1, check_tablebackground, check_tableheader})
        connect(b, &QAbstractButton::clicked, this, modified);
    // activated fires only on a user choice, not on setSettings' silent setCurrentIndex.
    connect(list_tablealign, &QComboBox::activated, this, modified);
    // What writes the selected cells' format: the user's edits of the
    // selected-cell controls.
    for (int i = 0; i < 9; ++i)
        connect(rIg[i], &QAbstractButton::clicked, this, &TablePanel::SegedCellabaIr);
    // clicked comes only from the user, so the silent setters in showCellSettings never write
    // formats back into cells.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             check_precent3, check_pt3, check_precent4, check_pt4, check_cellcolor, check_cellpicture})
        connect(b, &QAbstractButton::clicked, this, &TablePanel::SegedCellabaIr);
    connect(check_horizontal, &QAbstractButton::clicked, this, &TablePanel::alignBoxClicked);
    connect(check_vertical, &QAbstractButton::clicked, this, &TablePanel::alignBoxClicked);
    connect(edit_cellcolor, &QLineEdit::textEdited, this, &TablePanel::SegedCellabaIr);
    connect(edit_cellpicture, &QLineEdit::textEdited, this, &TablePanel::SegedCellabaIr);
    // An empty size edit writes nothing here. Blanking with space is handled in eventFilter, which
    // calls SegedCellabaIr itself.
    for (QLineEdit *e : {edit_tablewidth, edit_tableheight})
        connect(e, &QLineEdit::textEdited, this, [this](const QString &t) {
            if (!t.isEmpty())
                SegedCellabaIr();
        });

    // cellTextChanged ignores the changes made while m_loading is set, that is, while a cell is
    // being loaded into the editor.
    connect(sCella, &QsciScintilla::textChanged, this, &TablePanel::cellTextChanged);
    // Moving the current cell re-reads that cell's format into the selected-cell controls.
    connect(table_preview->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { refreshCellControls(); });
    connect(button_insert1, &QPushButton::clicked, this, &TablePanel::insertTable);
    // The view button flips between the full and the mini view.
    connect(button_tableviews, &QPushButton::clicked, this, [this] { TablaBe(true); });
}

bool TablePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returns false so the grid still handles the release itself; the cell that is current by then
    // is loaded into the editor.
    if (watched == table_preview->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A press on the grid loads the cell that became current.
        loadCurrentCell(true);
        return false;
    }
    // Return or Enter on the grid moves the focus to the cell editor and is consumed.
    if (watched == table_preview && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            sCella->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    // Anything else that reaches this point is expected to be one of the marked line edits.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    if (edit->property(kNumberField).toBool()) {
        const bool widthOrHeight = edit == edit_tablewidth || edit == edit_tableheight;
        // setText only raises textChanged, so textEdited is emitted by hand. That makes the
        // connected handlers, such as the modified flag or SegedCellabaIr, run as they would for
        // typing.
        auto userSet = [this, edit, widthOrHeight](const QString &t) {
            edit->setText(t);
            emit edit->textEdited(t);
            Q_UNUSED(widthOrHeight);
        };
        // A non-integer text is reset to "0" before a step or a key is applied, so stepping always
        // starts from a number.
        auto correct = [&] {
            if (!TableGenerator::isInteger(edit->text()))
                userSet(QStringLiteral("0"));
        };
        // A left click adds 1 and still passes the press on, so the caret is placed. A right click
        // subtracts 1 and is consumed.
        if (event->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton) {
                correct();
                userSet(stepped(edit->text(), m->button() == Qt::LeftButton ? 1 : -1));
                if (m->button() == Qt::RightButton)
                    return true;
            }
            return false;
        }
        // The context menu is suppressed because the right button is used for stepping.
        if (event->type() == QEvent::ContextMenu)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        // Tab, Backtab and Escape pass through so keyboard navigation keeps working.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape)
            return false;
        const QString typed = k->text();
        // Space empties the field. For the cell width and height an empty textEdited writes
        // nothing, so the format is written here explicitly with the empty size.
        if (typed == QStringLiteral(" ")) {
            userSet(QString());
            if (widthOrHeight)
                SegedCellabaIr();
            return true;
        }
        // Ctrl and Alt combinations pass through, which keeps shortcuts such as copy and paste
        // working.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        correct();
        // Up and Down step by 1, PageUp and PageDown by 10. For example, "3" with PageDown would
        // become -7, so it stays "3".
        int delta = 0;
        switch (k->key()) {
        case Qt::Key_Up: delta = 1; break;
        case Qt::Key_Down: delta = -1; break;
        case Qt::Key_PageUp: delta = 10; break;
        case Qt::Key_PageDown: delta = -10; break;
        default: break;
        }
        if (delta) {
            userSet(stepped(edit->text(), delta));
            return true;
        }
        // Printable non-digits, including a minus sign, are swallowed. Digits and editing keys
        // such as Backspace reach the field.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit())
            return true;
        return false;
    }
    // In the colour fields, space blanks the field and lowercase letters are entered as uppercase.
    if (edit->property(kColourField).toBool() && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString typed = k->text();
        if (typed == QStringLiteral(" ")) {
            if (!edit->text().isEmpty())
                colourFieldBlank(edit);
            return true;
        }
        if (typed.size() == 1 && typed.at(0).isLetter() && typed.at(0).isLower()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Insertion replaces the selection, so the length that remains after it must be below
            // maxLength. For example, with 6 allowed, a 6-character text and 2 characters
            // selected, 6 > 4 lets the letter in.
            if (edit->maxLength() > edit->text().size() - edit->selectedText().size()) {
                edit->insert(typed.toUpper());
                // Runs the field's textEdited handlers with the new text, as typing would.
                emit edit->textEdited(edit->text());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The emitted textEdited raises the field's own handlers. For the cell colour that is
// SegedCellabaIr on the selection, and for the table colours it is the modified flag. clear() also
// repaints the field through textChanged.
void TablePanel::colourFieldBlank(QLineEdit *field)
{
    field->clear();
    emit field->textEdited(QString());
    if (field == edit_cellcolor) {
        // Only the colour piece of the current cell goes.
        const int r = currentRow(), c = currentCol();
        CellSettings s = cellSettingsOf(m_model->format(r, c), cellSettings());
        QString f = m_model->format(r, c);
        const QString colour = attributeValue(QStringLiteral("bgcolor"), f);
        // Runs when the attribute has a value, or when the format mentions BgColor in any case.
        if (!colour.isEmpty() || f.contains(QStringLiteral("BgColor"), Qt::CaseInsensitive)) {
            // Removes every bgcolor attribute with an optional leading space, whether its value is
            // double-quoted, single-quoted or bare up to a space or '>'. For example, `
            // bgcolor="#336699"` is removed whole.
            static const QRegularExpression piece(QStringLiteral(" ?bgcolor\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^ >]*)"),
                                                  QRegularExpression::CaseInsensitiveOption);
            f.remove(piece);
            m_model->setFormat(r, c, f);
            m_modified = true;
        }
        Q_UNUSED(s);
    }
}

// Only a 6-character code is turned into a colour. The field's background takes that colour, and
// its text goes white when the lightness is below 128, otherwise black. Any other text falls back
// to the panel's own base and text colours.
void TablePanel::paintColourField(QLineEdit *field)
{
    const QString code = colourFieldCode(field->text());
    const std::optional<QColor> c = code.size() == 6 ? colourOfCode(code) : std::nullopt;
    QPalette p = field->palette();
    p.setColor(QPalette::Base, c ? *c : palette().color(QPalette::Base));
    if (c)
        p.setColor(QPalette::Text, c->lightness() < 128 ? Qt::white : Qt::black);
    else
        p.setColor(QPalette::Text, palette().color(QPalette::Text));
    field->setPalette(p);
}

// Values are the raw field texts, without any check; validation happens when the markup is
// generated.
TableSettings TablePanel::settings() const
{
    TableSettings s;
    s.rows = edt_tablerowcount->text();
    s.cols = edt_tablecolcount->text();
    s.width = edit_tableverticalsize->text();
    s.widthPercent = check_precent1->isChecked();
    s.height = edit_tablehorizontalsize->text();
    s.heightPercent = check_precent2->isChecked();
    s.padding = edit_cellmargin->text();
    s.spacing = edit_cellfetch->text();
    s.fillSpace = check_tablefillspace->isChecked();
    s.brAtLineEnd = check_BRinendline->isChecked();
    // A combo box with no current item gives -1, which becomes NoAlign.
    s.align = list_tablealign->currentIndex() < 0 ? TableSettings::NoAlign : list_tablealign->currentIndex();
    s.border = edit_grossness->text();
    s.borderColour = edit_bordercolor->text();
    s.backgroundPicture = check_tablebackground->isChecked();
    s.colour = edit_tablecolor1->text();
    s.picture = edit_tablebackground->text();
    s.headerRow = check_tableheader->isChecked();
    s.caption = edit_tablecaption->text();
    return s;
}

// Every field is set with signals blocked, so loading settings neither marks the table modified
// nor writes formats. The colour fields are then repainted and the counts applied explicitly.
void TablePanel::setSettings(const TableSettings &s)
{
    setTextSilently(edt_tablerowcount, s.rows);
    setTextSilently(edt_tablecolcount, s.cols);
    setTextSilently(edit_tableverticalsize, s.width);
    // One button of each percent/pt pair is checked, which selects the unit.
    setCheckedSilently(s.widthPercent ? check_precent1 : check_pt1, true);
    setTextSilently(edit_tablehorizontalsize, s.height);
    setCheckedSilently(s.heightPercent ? check_precent2 : check_pt2, true);
    setTextSilently(edit_cellmargin, s.padding);
    setTextSilently(edit_cellfetch, s.spacing);
    setCheckedSilently(check_tablefillspace, s.fillSpace);
    setCheckedSilently(check_BRinendline, s.brAtLineEnd);
    {
        const QSignalBlocker block(list_tablealign);
        list_tablealign->setCurrentIndex(s.align);
    }
    setTextSilently(edit_grossness, s.border);
    setTextSilently(edit_bordercolor, s.borderColour);
    setCheckedSilently(s.backgroundPicture ? check_tablebackground : check_tablecolor1, true);
    setTextSilently(edit_tablecolor1, s.colour);
    setTextSilently(edit_tablebackground, s.picture);
    setCheckedSilently(check_tableheader, s.headerRow);
    setTextSilently(edit_tablecaption, s.caption);
    for (QLineEdit *e : {edit_bordercolor, edit_tablecolor1})
        paintColourField(e);
    applyCounts();
}

// Reads the selected-cell controls back into a CellSettings.
CellSettings TablePanel::cellSettings() const
{
    CellSettings s;
    s.horizontal = check_horizontal->isChecked();
    s.vertical = check_vertical->isChecked();
    // checkedId gives -1 when no alignment button is checked; that becomes choice 0.
    s.choice = qMax(0, m_alignGroup->checkedId());
    s.background = check_cellcolor->isChecked()       ? CellSettings::Colour
        : check_cellpicture->isChecked() ? CellSettings::Picture
                                         : CellSettings::NoBackground;
    s.colour = edit_cellcolor->text();
    s.picture = edit_cellpicture->text();
    s.width = edit_tablewidth->text();
    s.widthPercent = check_precent3->isChecked();
    s.height = edit_tableheight->text();
    s.heightPercent = check_precent4->isChecked();
    return s;
}

// Choices 1 to 9 map to rIg[0] to rIg[8]; any other value leaves every alignment button unchecked.
// The background group works the same way with colour and picture.
void TablePanel::showCellSettings(const CellSettings &s)
{
    // Set silently: showing a cell never writes formats.
    setCheckedSilently(check_horizontal, s.horizontal);
    setCheckedSilently(check_vertical, s.vertical);
    chooseInGroup(m_alignGroup, s.choice >= 1 && s.choice <= 9 ? rIg[s.choice - 1] : nullptr);
    chooseInGroup(m_cellBackGroup, s.background == CellSettings::Colour    ? check_cellcolor
                                   : s.background == CellSettings::Picture ? check_cellpicture
                                                                           : nullptr);
    setTextSilently(edit_cellcolor, s.colour);
    paintColourField(edit_cellcolor);
    setTextSilently(edit_cellpicture, s.picture);
    setTextSilently(edit_tablewidth, s.width);
    setCheckedSilently(s.widthPercent ? check_precent3 : check_pt3, true);
    setTextSilently(edit_tableheight, s.height);
    setCheckedSilently(s.heightPercent ? check_precent4 : check_pt4, true);
    // The checkboxes were set silently, so the enabling of the alignment buttons is refreshed
    // explicitly here.
    updateAlignEnabling();
}

// The label shows column:row counted from 1, so row index 2, column 0 reads "1:3". The controls
// are then refilled from the current cell's format, with their present settings passed along.
void TablePanel::refreshCellControls()
{
    label_cellpoz->setText(QStringLiteral("%1:%2").arg(currentCol() + 1).arg(currentRow() + 1));
    showCellSettings(cellSettingsOf(m_model->format(currentRow(), currentCol()), cellSettings()));
}

// rIg 0, 2, 6 and 8 need both boxes; 3 and 5 need only horizontal; 1 and 7 need only vertical; 4
// needs either one.
void TablePanel::updateAlignEnabling()
{
    const bool h = check_horizontal->isChecked();
    const bool v = check_vertical->isChecked();
    for (int i : {0, 2, 6, 8})
        rIg[i]->setEnabled(h && v);
    for (int i : {3, 5})
        rIg[i]->setEnabled(h);
    for (int i : {1, 7})
        rIg[i]->setEnabled(v);
    rIg[4]->setEnabled(h || v);
}

// Any click resets the choice to rIg[4] while either box is on, or to none when both are off, then
// writes the format. Ticking horizontal alone, for example, enables 3, 4 and 5 and chooses 4.
void TablePanel::alignBoxClicked()
{
    updateAlignEnabling();
    const bool any = check_horizontal->isChecked() || check_vertical->isChecked();
    chooseInGroup(m_alignGroup, any ? rIg[4] : nullptr);
    SegedCellabaIr();
}

// The base directory used for relative picture paths and for resolving them.
QString TablePanel::docDir() const
{
    return m_editing.documents().HtmlUt();
}

// Builds one format string from the controls and writes it into every selected cell, replacing
// what those cells had.
void TablePanel::SegedCellabaIr()
{
    m_modified = true;
    const QString format = cellFormat(cellSettings(), docDir());
    for (const auto &[r, c] : selectedCells())
        m_model->setFormat(r, c, format);
}

// With nothing selected, falls back to the current cell, so edits always have at least one target.
QList<QPair<int, int>> TablePanel::selectedCells() const
{
    QList<QPair<int, int>> cells;
    const QModelIndexList sel = table_preview->selectionModel()->selectedIndexes();
    for (const QModelIndex &i : sel)
        cells.append({i.row(), i.column()});
    if (cells.isEmpty() && currentRow() >= 0 && currentCol() >= 0)
        cells.append({currentRow(), currentCol()});
    return cells;
}

// With no current index this gives 0, and so does currentCol; callers always get a coordinate.
int TablePanel::currentRow() const
{
    const QModelIndex i = table_preview->currentIndex();
    return i.isValid() ? i.row() : 0;
}

int TablePanel::currentCol() const
{
    const QModelIndex i = table_preview->currentIndex();
    return i.isValid() ? i.column() : 0;
}

// Coordinates outside the model are ignored. ClearAndSelect makes the cell the only selected one.
void TablePanel::setCurrentCell(int row, int col)
{
    const QModelIndex i = m_model->index(row, col);
    if (!i.isValid())
        return;
    table_preview->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    refreshCellControls();
}

// Selects the rectangle but does not move the current cell. With an empty model the corner at -1
// is invalid, so nothing happens.
void TablePanel::selectRange(int top, int left, int bottom, int right)
{
    const QModelIndex a = m_model->index(top, left);
    const QModelIndex b = m_model->index(bottom, right);
    if (!a.isValid() || !b.isValid())
        return;
    table_preview->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
}

void TablePanel::loadCurrentCell(bool focus)
{
    refreshCellControls();
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        const bool wasModified = m_modified;
        sCella->setText(m_model->text(currentRow(), currentCol()));
        m_modified = wasModified;
    }
    const int lines = sCella->lines();
    sCella->setCursorPosition(qMax(0, lines - 1), sCella->text(qMax(0, lines - 1)).size());
    if (focus)
        sCella->setFocus(Qt::OtherFocusReason);
}

// Does nothing while the panel is hidden. Moves are clamped to the grid: with 3 rows and row 2
// current, +1 stays on row 2.
void TablePanel::moveCell(int dRow, int dCol)
{
    if (!isVisible())
        return;
    const int r = qBound(0, currentRow() + dRow, qMax(0, m_model->rows() - 1));
    const int c = qBound(0, currentCol() + dCol, qMax(0, m_model->cols() - 1));
    setCurrentCell(r, c);
    loadCurrentCell(true);
}

// Every selected cell gets the editor's whole text, so typing with a range selected fills all of
// those cells alike.
void TablePanel::cellTextChanged()
{
    if (m_loading)
        return;
    m_modified = true;
    const QString t = sCella->text();
    for (const auto &[r, c] : selectedCells())
        m_model->setText(r, c, t);
}

// A non-integer count keeps the model's size, and a number is clamped to 0..kMaxSize. After a
// resize the old current cell is pulled inside the new bounds. With 0 rows the index is -1, which
// setCurrentCell ignores.
void TablePanel::applyCounts()
{
    const int r = currentRow(), c = currentCol();
    auto count = [](QLineEdit *e, int current) {
        const QString t = e->text();
        if (!TableGenerator::isInteger(t))
            return current;
        return qBound(0, t.toInt(), int(TableModel::kMaxSize));
    };
    const int rows = count(edt_tablerowcount, m_model->rows());
    const int cols = count(edt_tablecolcount, m_model->cols());
    if (rows != m_model->rows() || cols != m_model->cols()) {
        m_model->resize(rows, cols);
        setCurrentCell(qMin(r, rows - 1), qMin(c, cols - 1));
    }
    applyColumnWidths();
}

// Above 5 columns each column is a fixed 110 px. Otherwise the viewport is shared equally: 600 px
// over 4 columns gives 151 px.
void TablePanel::applyColumnWidths()
{
    const int cols = m_model->cols();
    if (cols <= 0)
        return;
    const int w = cols > 5 ? 110 : table_preview->viewport()->width() / cols + 1;
    for (int c = 0; c < cols; ++c)
        table_preview->setColumnWidth(c, w);
}

// Refused when the field is not an integer or already at kMaxSize. setText raises textChanged,
// which resizes the model through applyCounts, so index n is the new last row. For example, "3"
// becomes "4" and row 3 is emptied of text and format.
void TablePanel::addRow()
{
    const QString t = edt_tablerowcount->text();
    if (!TableGenerator::isInteger(t) || t.toInt() < 0 || t.toInt() >= TableModel::kMaxSize)
        return;
    const int n = t.toInt();
    edt_tablerowcount->setText(QString::number(n + 1));
    for (int c = 0; c < m_model->cols(); ++c) {
        m_model->setText(n, c, QString());
        m_model->setFormat(n, c, QString());
    }
}

// The same as addRow, for a new last column.
void TablePanel::addColumn()
{
    const QString t = edt_tablecolcount->text();
    if (!TableGenerator::isInteger(t) || t.toInt() < 0 || t.toInt() >= TableModel::kMaxSize)
        return;
    const int n = t.toInt();
    edt_tablecolcount->setText(QString::number(n + 1));
    for (int r = 0; r < m_model->rows(); ++r) {
        m_model->setText(r, n, QString());
        m_model->setFormat(r, n, QString());
    }
}

// Selects the current row across all columns; the current cell stays.
void TablePanel::selectRow()
{
    selectRange(currentRow(), 0, currentRow(), m_model->cols() - 1);
}

// Selects the current column across all rows.
void TablePanel::selectColumn()
{
    selectRange(0, currentCol(), m_model->rows() - 1, currentCol());
}

// Selects every cell; with an empty model nothing is selected.
void TablePanel::selectTable()
{
    selectRange(0, 0, m_model->rows() - 1, m_model->cols() - 1);
}

// The mode letter is indexed by Part: TextPart "S", FormatPart "F", BothParts "M". In "F" mode
// m_clipText holds the format. Only the current cell is copied. A cut empties the copied parts and
// reloads the editor without taking focus.
void TablePanel::copyCell(Part part, bool cut)
{
    const int r = currentRow(), c = currentCol();
    static const char *const modes[] = {"S", "F", "M"};
    m_clipMode = QLatin1String(modes[part]);
    m_clipText = part == FormatPart ? m_model->format(r, c) : m_model->text(r, c);
    m_clipFormat = part == BothParts ? m_model->format(r, c) : QString();
    if (!cut)
        return;
    if (part != FormatPart)
        m_model->setText(r, c, QString());
    if (part != TextPart)
        m_model->setFormat(r, c, QString());
    loadCurrentCell(false);
}

// The modified flag is restored afterwards, so clearing does not mark the table modified. The
// editor is cleared under m_loading so that its empty text is not written into the selection
// again.
void TablePanel::clearCells(Part part)
{
    const bool wasModified = m_modified;
    for (const auto &[r, c] : selectedCells()) {
        if (part != FormatPart)
            m_model->setText(r, c, QString());
        if (part != TextPart)
            m_model->setFormat(r, c, QString());
    }
    if (part != FormatPart) {
        const QScopedValueRollback<bool> loading(m_loading, true);
        sCella->clear();
    }
    m_modified = wasModified;
    refreshCellControls();
}

// Nothing happens until something has been copied. Every selected cell gets the same clipboard:
// "F" writes only the format, "S" only the text, "M" both.
void TablePanel::pasteCells()
{
    if (m_clipMode.isEmpty())
        return;
    for (const auto &[r, c] : selectedCells()) {
        if (m_clipMode == QStringLiteral("F")) {
            m_model->setFormat(r, c, m_clipText);
        } else {
            m_model->setText(r, c, m_clipText);
            if (m_clipMode == QStringLiteral("M"))
                m_model->setFormat(r, c, m_clipFormat);
        }
    }
    loadCurrentCell(true);
}

// The settings pages are hidden in the mini view, so that view is left first. The cells page gets
// no focus target.
void TablePanel::goToPage(Page page)
{
    if (m_mini)
        TablaBe(true);
    m_pages->setCurrentIndex(page);
    if (page == PageSize)
        edit_tablewidth->setFocus(Qt::OtherFocusReason);
    else if (page == PageAlign)
        check_horizontal->setFocus(Qt::OtherFocusReason);
    else if (page == PageOther)
        edit_grossness->setFocus(Qt::OtherFocusReason);
}

// The starting directory is chosen only when the OptBrowse option is on: the folder of the current
// picture if it resolves to an existing file, otherwise docDir. Cancelling or choosing nothing
// gives nullopt; otherwise the first chosen file is returned.
std::optional<QString> TablePanel::choosePicture(const QString &title, const QString &current)
{
    FileChooserRequest req;
    req.title = title;
    req.filters = {fileFilter(QStringLiteral("Képek"), QStringLiteral("*.gif *.jpg *.jpeg *.png *.bmp *.webp *.svg")),
                   fileFilter(QStringLiteral("Minden állomány"), QStringLiteral("*"))};
    if (Settings::instance().options().OKB(OptBrowse)) {
        const QString full = TableGenerator::fullPath(current, docDir());
        req.startDir = !current.isEmpty() && QFileInfo(full).isFile() ? QFileInfo(full).absolutePath() : docDir();
    }
    const std::optional<FileChoice> choice = chooseFiles(this, req);
    if (!choice || choice->files.isEmpty())
        return std::nullopt;
    return choice->files.first();
}

// The field takes a path relative to docDir unless docDir is empty, while the tooltip keeps the
// full path. setText and setChecked do not raise the edit signals, so the format is written
// explicitly.
void TablePanel::chooseCellPicture()
{
    const std::optional<QString> full =
        choosePicture(QStringLiteral("A kijelölt cella háttérképének kiválasztása"), edit_cellpicture->text());
    if (!full)
        return;
    const QString dir = docDir();
    const QString rel = dir.isEmpty() ? *full : QDir(dir).relativeFilePath(*full);
    edit_cellpicture->setText(rel);
    edit_cellpicture->setToolTip(QStringLiteral("A kijelölt cella háttérképe: ") + *full);
    check_cellpicture->setChecked(true);
    SegedCellabaIr();
}

// The table picture is only a setting, so the table is just marked modified; the cells are
// untouched.
void TablePanel::chooseTablePicture()
{
    const std::optional<QString> full =
        choosePicture(QStringLiteral("A táblázat háttérképének kiválasztása"), edit_tablebackground->text());
    if (!full)
        return;
    const QString dir = docDir();
    edit_tablebackground->setText(dir.isEmpty() ? *full : QDir(dir).relativeFilePath(*full));
    edit_tablebackground->setToolTip(QStringLiteral("A táblázat háttérképe: ") + *full);
    check_tablebackground->setChecked(true);
    m_modified = true;
}

// Each error is shown in a message box. When a picture is missing, the last error goes to EventsBe
// instead. On success the markup is appended to *out, not assigned, and out may be null.
bool TablePanel::TablazatKeszit(bool forPreview, QString *out)
{
    const TableMarkup m = TableGenerator::TablazatKeszit(settings(), *m_model, forPreview, docDir());
    for (int i = 0; i < m.errors.size(); ++i) {
        if (m.pictureMissing && i == m.errors.size() - 1)
            EventsBe(m.errors.at(i), true);
        else
            MsgBox::error(m.errors.at(i));
    }
    if (!m.ok)
        return false;
    if (out)
        *out += m.text;
    return true;
}

// Without an active document, or when generation fails, nothing happens and the panel stays open.
// The panel is hidden before inserting, and the leading CR LF starts the table on a new line.
void TablePanel::insertTable()
{
    DocumentManager &docs = m_editing.documents();
    if (!docs.active())
        return;
    QString text;
    if (!TablazatKeszit(false, &text))
        return;
    showPanel(false);
    InsertionCore &core = m_editing.core();
    core.setTargetFlag(InsertionCore::DocumentTarget);
    core.kodBeszur(QStringLiteral("\r\n") + text, 0);
    if (QsciScintilla *ed = docs.active(); ed && ed->isVisible())
        ed->setFocus(Qt::OtherFocusReason);
}

// A toggle swaps the button caption between "Cella" and "Tábla" and flips m_mini. In the mini view
// the splitter is hidden and the cell editor panel stretches. In the full view that panel is fixed
// at 51 px and does not stretch. The panel's layout is used as a QBoxLayout.
void TablePanel::TablaBe(bool toggle)
{
    if (toggle) {
        button_tableviews->setText(button_tableviews->text() == QStringLiteral("Cella") ? QStringLiteral("Tábla")
                                                                                        : QStringLiteral("Cella"));
        m_mini = !m_mini;
    }
    m_split->setVisible(!m_mini);
    if (m_mini) {
        pCella->setMinimumHeight(0);
        pCella->setMaximumHeight(QWIDGETSIZE_MAX);
        static_cast<QBoxLayout *>(layout())->setStretchFactor(pCella, 1);
    } else {
        pCella->setFixedHeight(51);
        static_cast<QBoxLayout *>(layout())->setStretchFactor(pCella, 0);
    }
    m_everShown = true;
    for (const QString &name : tableOwnCommands())
        if (QAction *a = m_actions.act(name))
            a->setEnabled(true);
    applyCounts();
    showPanel(true);
    sCella->setFocus(Qt::OtherFocusReason);
}

// When the visibility already matches, showing only refocuses the editor and no signal is emitted.
// Hiding resets the insertion target to the document and focuses the active editor. The
// mi_tablebar check follows each real change.
void TablePanel::showPanel(bool show)
{
    if (show == isVisible()) {
        if (show)
            sCella->setFocus(Qt::OtherFocusReason);
        return;
    }
    setVisible(show);
    if (QAction *a = m_actions.act("mi_tablebar"))
        a->setChecked(show);
    if (show) {
        m_everShown = true;
        for (const QString &name : tableOwnCommands())
            if (QAction *a = m_actions.act(name))
                a->setEnabled(true);
        applyColumnWidths();
        sCella->setFocus(Qt::OtherFocusReason);
    } else {
        m_editing.core().setTargetFlag(InsertionCore::DocumentTarget);
        if (QsciScintilla *ed = m_editing.documents().active())
            ed->setFocus(Qt::OtherFocusReason);
    }
    emit shownChanged(show);
}

void TablePanel::mi_tablebarExecute()
{
    showPanel(!isVisible());
}

// An unmodified table is replaced without a question. Otherwise the panel is shown so the user
// sees what is being asked about. Cancel or a closed box gives false. Yes with a failing save
// gives false; Yes with no save set, or No, continues.
bool TablePanel::replaceTable()
{
    if (QAction *a = m_actions.act("mi_tablebar"))
        a->setChecked(isVisible());
    if (!m_modified)
        return true;
    if (!isVisible())
        showPanel(true);
    const MsgBox::Button b =
        MsgBox::question(QStringLiteral("Új táblázat készítése előtt mented az aktuális táblázat állapotát?"),
                         MsgBox::Buttons(MsgBox::Yes) | MsgBox::No | MsgBox::Cancel);
    if (b == MsgBox::Cancel || b == MsgBox::None)
        return false;
    if (b == MsgBox::Yes && save && !save())
        return false;
    return true;
}

// The model is cleared before setSettings applies the new counts. The cell-size units default to
// percent. The editor is cleared under m_loading, so no cell is written. The modified flag is
// reset last, so the new table never starts out marked modified.
void TablePanel::mi_newtableExecute()
{
    if (!replaceTable())
        return;
    m_model->clearAll();
    TableSettings s = TableSettings::newTable();
    setSettings(s);
    setCheckedSilently(check_precent3, true);
    setCheckedSilently(check_precent4, true);
    m_fileName.clear();
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        sCella->clear();
    }
    setCurrentCell(0, 0);
    m_pages->setCurrentIndex(m_rememberedPage);
    takeEditorLook();
    if (isVisible())
        sCella->setFocus(Qt::OtherFocusReason);
    else
        TablaBe(false);
    m_modified = false;
}

} // namespace kalamo

namespace kalamo {

// With a lexer attached, its default font and colours override the editor's own. The Scintilla
// default style gets the font family directly. The grid takes only the family and keeps its own
// size.
void TablePanel::takeEditorLook()
{
    QsciScintilla *ed = m_editing.documents().active();
    if (!ed)
        return;
    QFont font = ed->font();
    QColor paper = ed->paper(), ink = ed->color();
    if (QsciLexer *lexer = ed->lexer()) {
        font = lexer->defaultFont();
        paper = lexer->defaultPaper();
        ink = lexer->defaultColor();
    }
    sCella->setFont(font);
    sCella->setPaper(paper);
    sCella->setColor(ink);
    sCella->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, QsciScintillaBase::STYLE_DEFAULT,
                          font.family().toUtf8().constData());
    sCella->setCaretForegroundColor(ink);
    sCella->setSelectionBackgroundColor(ed->palette().color(QPalette::Highlight));
    sCella->setSelectionForegroundColor(ed->palette().color(QPalette::HighlightedText));
    QFont gridFont = table_preview->font();
    gridFont.setFamily(font.family());
    table_preview->setFont(gridFont);
}

// View 1 selects the mini view. The pages get at least their minimum width and the rest gets the
// remainder, at least 1: a 900 px splitter with 300 requested gives {300, 600}. A stored page
// beyond the last tab is clamped, for example 7 with 4 pages gives 3.
void TablePanel::setLayout(int view, int pagesWidth, int page)
{
    m_mini = view == 1;
    if (m_mini)
        button_tableviews->setText(QStringLiteral("Cella"));
    m_split->setVisible(!m_mini);
    m_split->setSizes({qMax(pagesWidth, m_pages->minimumWidth()), qMax(1, m_split->width() - pagesWidth)});
    m_rememberedPage = qBound(0, page, m_pages->count() - 1);
    m_pages->setCurrentIndex(m_rememberedPage);
}

int TablePanel::pagesWidth() const
{
    return m_pages->width();
}

// Gives the current tab, not m_rememberedPage, so the page the user left open is what gets stored
// at exit.
int TablePanel::rememberedPage() const
{
    return m_pages->currentIndex();
}

} // namespace kalamo
