/*
 * Holds the table's cells as one row-major vector of Cell, each with a text and a format, with
 * cell (r, c) at r * m_cols + c. Through QAbstractTableModel it shows Qt views the text under the
 * display and edit roles and the format under FormatRole. Each accessor checks inside() first, so
 * out-of-range positions read as empty and writes to them are ignored. resize() rebuilds the
 * vector keeping the overlapping cells, and resize() and clearAll() both wrap their change in a
 * model reset.
 */
#include "editing/table/tablemodel.h"

namespace kalamo {

TableModel::TableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invalid root index has rows and columns.
    return parent.isValid() ? 0 : m_rows;
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !inside(index.row(), index.column()))
        return {};
    const Cell &c = m_cells[index.row() * m_cols + index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c.text;
    case FormatRole:
        return c.format;
    default:
        return {};
    }
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !inside(index.row(), index.column()))
        return false;
    if (role == FormatRole)
        setFormat(index.row(), index.column(), value.toString());
    else if (role == Qt::EditRole || role == Qt::DisplayRole)
        setText(index.row(), index.column(), value.toString());
    else
        return false;
    return true;
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable, views do not edit cells in place; changes come through setText,
    // setFormat or setData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TableModel::text(int row, int col) const
{
    return inside(row, col) ? m_cells[row * m_cols + col].text : QString();
}

QString TableModel::format(int row, int col) const
{
    return inside(row, col) ? m_cells[row * m_cols + col].format : QString();
}

void TableModel::setText(int row, int col, const QString &text)
{
    if (!inside(row, col))
        return;
    Cell &c = m_cells[row * m_cols + col];
    // An unchanged value emits no dataChanged.
    if (c.text == text)
        return;
    c.text = text;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void TableModel::setFormat(int row, int col, const QString &format)
{
    if (!inside(row, col))
        return;
    Cell &c = m_cells[row * m_cols + col];
    if (c.format == format)
        return;
    c.format = format;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {FormatRole});
}

void TableModel::resize(int rows, int cols)
{
    // Counts are clamped to 0..kMaxSize, then rows are cut so the cell total stays within
    // kMaxCells. With 3 columns, for example, too many rows become kMaxCells / 3, rounded down.
    // The product is computed in 64 bits.
    rows = qBound(0, rows, kMaxSize);
    cols = qBound(0, cols, kMaxSize);
    if (cols > 0 && qint64(rows) * cols > kMaxCells)
        rows = kMaxCells / cols;
    if (rows == m_rows && cols == m_cols)
        return;
    beginResetModel();
    QVector<Cell> cells(qsizetype(rows) * cols);
    // Cells inside both the old and the new size move to their new index; all others start empty.
    for (int r = 0; r < qMin(rows, m_rows); ++r)
        for (int c = 0; c < qMin(cols, m_cols); ++c)
            cells[r * cols + c] = std::move(m_cells[r * m_cols + c]);
    m_cells = std::move(cells);
    m_rows = rows;
    m_cols = cols;
    endResetModel();
}

void TableModel::clearAll()
{
    beginResetModel();
    // The size stays; every cell goes back to an empty Cell.
    for (Cell &c : m_cells)
        c = Cell();
    endResetModel();
}

} // namespace kalamo
