#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItem.h"

#include <QPointer>

namespace Orlune {

class ReportScene;

// The editing caret of content pages: a 1 x 1 unit cell without handles that the lines place
// between cells. It belongs to the report scene, has no frame, and is never persisted.
class PromptItem : public ReportCellItem
{
public:
    // owner: the scene whose caret this is; it is told when the caret is deleted by anyone.
    explicit PromptItem(ReportScene *owner = nullptr);
    ~PromptItem() override;

    bool isTypeOf(int type) const override { return type == PromptItemType || ReportCellItem::isTypeOf(type); }
    int type() const override { return PromptItemType; }
    int cellKind() const override { return 20; }
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }

protected:
    bool drawsFrame() const override { return false; }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPointer<ReportScene> m_owner;
};

} // namespace Orlune
