#pragma once

#include <QDateTime>
#include <QSortFilterProxyModel>

namespace Orlune {

class AudioPicture;

// Orders the file list by capture time, then by the names' UTF-8 bytes.
class AudioPicturesSortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit AudioPicturesSortProxyModel(QObject *parent = nullptr) : QSortFilterProxyModel(parent) {}

    // The capture time a card holds.
    static QDateTime cardTime(const AudioPicture &picture);
    // The order of two cards: true when the left one is less.
    static bool lessThan(const QDateTime &leftTime, const QString &leftName, const QDateTime &rightTime,
                         const QString &rightName);
    // True when the list, sorted descending, shows a before b; other lists of the pictures follow it.
    static bool listedBefore(const AudioPicture &a, const AudioPicture &b);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace Orlune
