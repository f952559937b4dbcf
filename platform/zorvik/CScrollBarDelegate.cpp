/*
 * Gives the area's two scroll bars object names that a style sheet can select; it draws nothing
 * itself.
 */
#include "platform/zorvik/CScrollBarDelegate.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace Zorvik {

CScrollBarDelegate::CScrollBarDelegate(QAbstractScrollArea *area) : QObject(area)
{
    area->verticalScrollBar()->setObjectName(QStringLiteral("CScrollBarDelegateVertical"));
    area->horizontalScrollBar()->setObjectName(QStringLiteral("CScrollBarDelegateHorizontal"));
}

} // namespace Zorvik
