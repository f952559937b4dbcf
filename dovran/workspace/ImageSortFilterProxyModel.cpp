#include "dovran/workspace/ImageSortFilterProxyModel.h"

#include "dovran/workspace/ImageSelectRoles.h"

namespace Orlune {

ImageSortFilterProxyModel::ImageSortFilterProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void ImageSortFilterProxyModel::setFilterMode(int mode)
{
    m_filterMode = mode;
    invalidateFilter();
}

bool ImageSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceModel())
        return false;
    if (m_filterMode == 0)
        return true;
    const int detectMode =
        sourceModel()->index(sourceRow, 0, sourceParent).data(ImageSelectRoles::DetectMode).toInt();
    return (detectMode == 0 && m_filterMode == 1) || (detectMode == 1 && m_filterMode == 2);
}

bool ImageSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!left.isValid() || !right.isValid())
        return true;
    return left.data(ImageSelectRoles::CaptureTime).toInt() > right.data(ImageSelectRoles::CaptureTime).toInt();
}

} // namespace Orlune
