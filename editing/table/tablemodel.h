#pragma once
#include "editing/table/tablelimits.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

namespace kalamo {

// The table builder's cells: the text of every cell (the display and edit
// roles) and its cell format (FormatRole), the attribute text that goes
// inside the cell's <td tag (pieces ` Name="value"`, each with a leading
// blank).  Both always have the same size.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { FormatRole = Qt::UserRole + 1 };

    explicit TableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // Cells outside the table read as empty and are not written.
    QString text(int row, int col) const;
    QString format(int row, int col) const;
    void setText(int row, int col, const QString &text);
    void setFormat(int row, int col, const QString &format);
    // A new size; cells inside both the old and the new size keep their
    // text and format, new cells are empty.  Each direction is held to
    // kMaxSize and the whole to kMaxCells (rows are dropped to fit).
    void resize(int rows, int cols);
    void setRows(int rows) { resize(rows, m_cols); }
    void setCols(int cols) { resize(m_rows, cols); }
    // Empties the text and format of every cell.
    void clearAll();

    // The largest size the builder accepts for either direction, and the
    // most cells of a table in all.
    static constexpr int kMaxSize = TableLimits::kMaxSize;
    static constexpr int kMaxCells = TableLimits::kMaxCells;
    static bool fits(qint64 rows, qint64 cols) { return TableLimits::fits(rows, cols); }

private:
    struct Cell
    {
        QString text;
        QString format;
    };
    bool inside(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }
    int m_rows = 0;
    int m_cols = 0;
    QVector<Cell> m_cells; // row-major
};

} // namespace kalamo
