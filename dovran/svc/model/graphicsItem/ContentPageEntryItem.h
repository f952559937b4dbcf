#pragma once

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/OutputPixmap.h"

namespace Orlune {

class PictureUnitItem;

// A content page's navigator entry (82 x 88). It observes its page and, through it, the page's chief
// measurement cell, whose picture it shows scaled to its picture area; it tells its own observers
// whenever it looks at that cell. It owns the page it is given. GUI thread only.
class ContentPageEntryItem : public EntryItem,
                             public IObserver<ContentPageItemObj>,
                             public IObserver<RadiometricCellItem>,
                             public ISubject<ContentPageEntryItem>,
                             public OutputPixmap
{
public:
    static constexpr qreal kWidth = 82;
    static constexpr qreal kHeight = 88;

    // page may be null. The entry attaches to the page and to its chief cell.
    explicit ContentPageEntryItem(ContentPageItemObj *page);
    ~ContentPageEntryItem() override;

    bool isTypeOf(int type) const override { return type == ContentPageEntryItemType || EntryItem::isTypeOf(type); }
    int type() const override { return ContentPageEntryItemType; }

    // Page observer: follows a new chief cell; the same cell again changes nothing.
    void update(ContentPageItemObj *page) override;
    void subjectDestroyed(ContentPageItemObj *page) override;
    // Chief-cell observer: refreshes the caption; a destroyed cell is forgotten.
    void update(RadiometricCellItem *cell) override;
    void subjectDestroyed(RadiometricCellItem *cell) override;
    using EntryItem::update;

    // The chief cell's picture, else the page's first picture cell's; null without either.
    QPixmap sourcePixmap() const override;
    // That picture scaled to the picture area (aspect ratio ignored); null without one.
    QPixmap displayPixmap() const override;
    // A picture was placed in a cell of the page: the thumbnail and its caption (the picture's
    // name, or "No picture") follow.
    void refreshPicture();

    RadiometricCellItem *observedChiefCell() const { return m_pictureSubject; }

private:
    void refreshCaption(RadiometricCellItem *cell);
    const PictureUnitItem *firstPictureCell() const;

    ContentPageItemObj *m_pageSubject = nullptr;
    RadiometricCellItem *m_pictureSubject = nullptr;
};

} // namespace Orlune
