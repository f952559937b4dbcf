#pragma once

#include <QSortFilterProxyModel>

namespace Orlune {

// Orders the file list by capture time, then by the names' UTF-8 bytes.
class AudioPicturesSortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit AudioPicturesSortProxyModel(QObject *parent = nullptr) : QSortFilterProxyModel(parent) {}

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace Orlune
