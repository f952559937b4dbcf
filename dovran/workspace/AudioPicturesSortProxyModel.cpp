#include "dovran/workspace/AudioPicturesSortProxyModel.h"

#include "dovran/workspace/AudioFileListViewModel.h"

#include <QDateTime>

namespace Orlune {

bool AudioPicturesSortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!sourceModel())
        return false;
    const QDateTime leftTime = left.data(CaptureTimeRole).toDateTime();
    const QDateTime rightTime = right.data(CaptureTimeRole).toDateTime();
    if (leftTime != rightTime)
        return leftTime < rightTime;
    return qstrcmp(left.data(PictureNameRole).toString().toUtf8(), right.data(PictureNameRole).toString().toUtf8()) < 0;
}

} // namespace Orlune
