#include "core/localfilemodel.h"

#include "core/huformat.h"

#include <QDateTime>

namespace kalamo {

QVariant LocalFileModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColSize:
            return isDir(index) ? QString() : huDataSize(size(index));
        case ColModified:
            return huDateTime(lastModified(index));
        default:
            break;
        }
    }
    return QFileSystemModel::data(index, role);
}

} // namespace kalamo
