/*
 * Creates the caret as a 1 x 1 cell around its own entity and reports its deletion to the owning
 * scene.
 */
#include "dovran/svc/model/graphicsItem/PromptItem.h"

#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PromptEntity.h"

#include <QGraphicsSceneMouseEvent>

namespace Orlune {

PromptItem::PromptItem(ReportScene *owner) : ReportCellItem(1, 1, 0, new PromptEntity), m_owner(owner) {}

PromptItem::~PromptItem()
{
    if (m_owner)
        m_owner->forgetCaret(this);
}

// Ignored, so the caret doesn't consume the move.
void PromptItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event) { event->ignore(); }

} // namespace Orlune
