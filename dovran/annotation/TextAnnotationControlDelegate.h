#pragma once

#include "platform/zorvik/CTableDelegate.h"

namespace Orlune {

// Paints a template row: the row colour under the pointer, a fixed blue when selected, then the
// cell as the library's table delegate draws it.
class TextAnnotationControlDelegate : public Zorvik::CMoreRightPixmapDelegate
{
    Q_OBJECT
public:
    using CMoreRightPixmapDelegate::CMoreRightPixmapDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace Orlune
