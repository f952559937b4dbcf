#pragma once

#include <QSortFilterProxyModel>

namespace Orlune {

// The type filter of the batch selection: 0 passes every card, 1 partial-discharge pictures only,
// 2 gas-leak pictures only (by the source row's detection mode under ImageSelectRoles::DetectMode).
class ImageSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ImageSortFilterProxyModel(QObject *parent = nullptr);

    int filterMode() const { return m_filterMode; }
    void setFilterMode(int mode);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Later capture time first; never asked to sort, the rows keep their insertion order.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int m_filterMode = 0;
};

} // namespace Orlune
