#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"

#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"

#include <QCoreApplication>

namespace Orlune {

namespace {
QString noPictureCaption()
{
    return QCoreApplication::translate("Orlune::ContentPageEntryItem", "ThereIsNoHeatcOvjWepmcj");
}
} // namespace

ContentPageEntryItem::ContentPageEntryItem(ContentPageItemObj *page)
    : EntryItem(QSizeF(kWidth, kHeight), new UseOutputPixmapEntity(this))
{
    setPageItem(page);
    if (!page)
        return;
    page->ISubject<ContentPageItemObj>::attach(this);
    m_pageSubject = page;
    // Attached at once: a chief cell deleted before the page's next notice must not leave a
    // dangling pointer behind.
    m_pictureSubject = page->chiefCell();
    if (m_pictureSubject)
        m_pictureSubject->ISubject<RadiometricCellItem>::attach(this);
}

ContentPageEntryItem::~ContentPageEntryItem()
{
    if (m_pageSubject && m_pageSubject == pageItem())
        m_pageSubject->ISubject<ContentPageItemObj>::detach(this);
    if (m_pictureSubject)
        m_pictureSubject->ISubject<RadiometricCellItem>::detach(this);
}

void ContentPageEntryItem::update(ContentPageItemObj *page)
{
    // A picture of the page may have arrived from a worker: the thumbnail is drawn again.
    QGraphicsItem::update();
    RadiometricCellItem *chief = page ? page->chiefCell() : nullptr;
    if (chief == m_pictureSubject)
        return;
    if (m_pictureSubject)
        m_pictureSubject->ISubject<RadiometricCellItem>::detach(this);
    m_pictureSubject = chief;
    if (!chief)
        return;
    chief->ISubject<RadiometricCellItem>::attach(this);
    refreshCaption(chief);
}

void ContentPageEntryItem::subjectDestroyed(ContentPageItemObj *page)
{
    if (page == m_pageSubject)
        m_pageSubject = nullptr;
}

void ContentPageEntryItem::update(RadiometricCellItem *cell) { refreshCaption(cell); }

void ContentPageEntryItem::subjectDestroyed(RadiometricCellItem *cell)
{
    if (cell != m_pictureSubject)
        return;
    refreshCaption(nullptr);
    m_pictureSubject = nullptr;
}

void ContentPageEntryItem::refreshCaption(RadiometricCellItem *cell)
{
    if (cell)
        notify();
    refreshPicture();
}

void ContentPageEntryItem::refreshPicture()
{
    // The measurement cell offers no picture name of its own: the caption names the picture cell's.
    const PictureUnitItem *picture = firstPictureCell();
    setTitle(picture ? picture->shownName() : noPictureCaption());
    EntryItem::update();
}

const PictureUnitItem *ContentPageEntryItem::firstPictureCell() const
{
    const ReportPageItemObj *page = pageItem();
    if (!page)
        return nullptr;
    for (ReportCellItem *cell : page->cellsOfType(-1)) {
        const auto *picture = cell->isTypeOf(PictureUnitItemType) ? static_cast<const PictureUnitItem *>(cell) : nullptr;
        if (picture && picture->hasPicture())
            return picture;
    }
    return nullptr;
}

QPixmap ContentPageEntryItem::sourcePixmap() const
{
    const QPixmap chief = m_pictureSubject ? m_pictureSubject->sourcePixmap() : QPixmap();
    if (!chief.isNull())
        return chief;
    // A page made from a template holds its pictures in picture cells.
    const PictureUnitItem *picture = firstPictureCell();
    // Never the file read inside the navigator's paint: what the cell has at hand, and the page
    // tells this entry when a worker has brought the rest.
    return picture ? picture->pictureAtHand() : QPixmap();
}

QPixmap ContentPageEntryItem::displayPixmap() const
{
    const QPixmap picture = sourcePixmap();
    if (picture.isNull() || !entity())
        return QPixmap();
    return picture.scaled(entity()->rect().size().toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace Orlune
