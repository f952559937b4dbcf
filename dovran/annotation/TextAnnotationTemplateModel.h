#pragma once

#include <QSortFilterProxyModel>

namespace Orlune {

// The template list's proxy: it neither sorts nor filters, so its rows are the source's rows.
class TextAnnotationTemplateModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
};

} // namespace Orlune
