/*
 * Sorts pictures by capture time and then by name, with one comparison serving both the view's
 * model indexes and callers that hold AudioPicture objects.
 */
#include "dovran/workspace/AudioPicturesSortProxyModel.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/workspace/AudioFileListViewModel.h"

#include <QDateTime>

namespace Orlune {

QDateTime AudioPicturesSortProxyModel::cardTime(const AudioPicture &picture)
{
    // Whole seconds: pictures taken within the same second tie here, and their names decide.
    return QDateTime::fromTime_t(uint(picture.captureTime()));
}

bool AudioPicturesSortProxyModel::lessThan(const QDateTime &leftTime, const QString &leftName,
                                           const QDateTime &rightTime, const QString &rightName)
{
    if (leftTime != rightTime)
        return leftTime < rightTime;
    // Byte order is case-sensitive and ignores the locale: "B" (0x42) sorts before "a" (0x61).
    return qstrcmp(leftName.toUtf8(), rightName.toUtf8()) < 0;
}

bool AudioPicturesSortProxyModel::listedBefore(const AudioPicture &a, const AudioPicture &b)
{
    // The swapped arguments give the descending order; equal cards yield false both ways.
    return lessThan(cardTime(b), b.name(), cardTime(a), a.name());
}

bool AudioPicturesSortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!sourceModel())
        return false;
    return lessThan(left.data(CaptureTimeRole).toDateTime(), left.data(PictureNameRole).toString(),
                    right.data(CaptureTimeRole).toDateTime(), right.data(PictureNameRole).toString());
}

} // namespace Orlune
