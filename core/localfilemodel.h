#pragma once
// The file system model of the program's file lists: the size and the
// modification time in the Hungarian forms of core/huformat.h, whatever the
// system's language.
#include <QFileSystemModel>

namespace kalamo {

class LocalFileModel : public QFileSystemModel
{
    Q_OBJECT
public:
    // The columns of QFileSystemModel.
    enum Column { ColName = 0, ColSize = 1, ColType = 2, ColModified = 3 };
    using QFileSystemModel::QFileSystemModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace kalamo
