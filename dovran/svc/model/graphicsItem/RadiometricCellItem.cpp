/*
 * Assembles a measurement cell from a picture entity and two child items, the colour bar and the
 * picture name, and saves and restores their state. The children lie outside the content
 * rectangle, so unitSize() adds their space and placeAttachedItems() puts them back at its edges.
 * Templates reach the cell by XML or by a binary stream, and both readers go through the same
 * setters and becomeChief().
 */
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"

#include "dovran/report/writer/RadioPictureContentGenerator.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/PseudoColorCellItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"

namespace Orlune {

namespace {
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

RadiometricCellItem::RadiometricCellItem() : ReportCellItem(-3, 0, 4, nullptr)
{
    // Set here rather than handed to the base constructor, because the entity is built with a
    // pointer to this cell.
    setContentEntity(new RadioMetricItemEntity(this));
    setContentGenerator(new RadioPictureContentGenerator);
    setMaxUnits(61, 61);
    setMinUnits(6, 6);
    m_colourBar = new PseudoColorCellItem(this);
    m_colourBar->setLinkedCell(this);
    m_nameItem = new RadiometricNameItem(0, this);
    m_nameItem->setName(QString());
}

QSize RadiometricCellItem::unitSize() const
{
    // A stored 12 x 9 with a name 2 units high gives 15 x 11. The null check covers calls made
    // before the constructor has created the name.
    return ReportCellItem::unitSize() + QSize(3, m_nameItem ? m_nameItem->unitSize().height() : 0);
}

// Visibility is asked relative to this cell, so a hidden parent doesn't make the bar count as
// hidden, nor get saved that way.
bool RadiometricCellItem::colourBarVisible() const { return m_colourBar->isVisibleTo(this); }

void RadiometricCellItem::setColourBarVisible(bool visible) { m_colourBar->setVisible(visible); }

QString RadiometricCellItem::visiblePictureName() const
{
    return m_nameItem && m_nameItem->isVisibleTo(this) ? m_nameItem->name() : QString();
}

double RadiometricCellItem::colourBarWidth() const { return colourBarVisible() ? m_colourBar->rect().width() : 0; }

void RadiometricCellItem::tempUnitChanged(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum)
{
    m_colourBar->updateRangeTexts();
}

void RadiometricCellItem::placeAttachedItems()
{
    if (!contentEntity())
        return;
    const QRectF content = contentEntity()->rect();
    // The bar takes the content's height and the name its width, while the name keeps its own
    // height. Content of 600 x 400 gives a bar of 78 x 400.
    hangChild(m_colourBar, content.topRight(), QSizeF(PseudoColorCellItem::kBarWidth, content.height()));
    hangChild(m_nameItem, content.bottomLeft(), QSizeF(content.width(), m_nameItem->rect().height()));
}

QVariant RadiometricCellItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt also sends this change on removal, when scene() is null. The flag limits the notification
    // to the first scene the cell enters.
    if (change == ItemSceneHasChanged && scene() && !m_sceneNotified) {
        m_sceneNotified = true;
        notifyLinkedCells();
    }
    return ReportCellItem::itemChange(change, value);
}

void RadiometricCellItem::setPictureType(int type) { m_pictureType = (type == 1 || type == 2) ? type : 0; }

void RadiometricCellItem::becomeChief()
{
    // The mark goes through the page, so the cell must already sit on a content page when it is
    // read; otherwise the stored mark is dropped.
    ReportPageItemObj *page = pageObj();
    if (page && page->type() == ContentPageItemObjType)
        static_cast<ContentPageItemObj *>(page)->setChiefCell(this);
}

bool RadiometricCellItem::writeXml(xmlNodePtr row, ReportTemplatePackage *package)
{
    if (!row || !package)
        return false;
    xmlNodePtr property = appendCellElement(row);
    xmlAppendTextChild(property, "chiefCellFlag", boolText(m_chiefCellFlag));
    xmlAppendTextChild(property, "psesudoColVisFlag", boolText(colourBarVisible()));
    xmlAppendTextChild(property, "pictureType", QString::number(m_pictureType));
    xmlAppendTextChild(property, "radioNameVisFlag", boolText(m_nameItem->isVisibleTo(this)));
    return true;
}

bool RadiometricCellItem::readXml(xmlNodePtr cell, ReportTemplatePackage *package)
{
    xmlNodePtr property = xmlFirstChild(cell, "property");
    if (!property || !package)
        return false;
    if (xmlNodePtr chief = xmlFirstChild(property, "chiefCellFlag"); chief && xmlText(chief) == "true")
        becomeChief();
    if (xmlNodePtr bar = xmlFirstChild(property, "psesudoColVisFlag"))
        setColourBarVisible(xmlText(bar) == "true");
    if (xmlNodePtr pictureType = xmlFirstChild(property, "pictureType")) {
        const QString text = xmlText(pictureType);
        // Compared as exact text: "2" gives 2, while "02" or an empty element gives 0.
        setPictureType(text == "1" ? 1 : text == "2" ? 2 : 0);
    }
    if (xmlNodePtr name = xmlFirstChild(property, "radioNameVisFlag"))
        m_nameItem->setVisible(xmlText(name) == "true");
    return readProperty(property);
}

QDataStream &RadiometricCellItem::writeStream(QDataStream &stream)
{
    // The order and types must match readStream() exactly, since the record carries no field
    // names; qint32 fixes the width of the picture type.
    stream << m_chiefCellFlag << colourBarVisible() << qint32(m_pictureType) << maxUnits() << minUnits() << rect();
    return stream;
}

QDataStream &RadiometricCellItem::readStream(QDataStream &stream)
{
    bool chief = false, barVisible = false;
    qint32 pictureType = 0;
    QSize maximum, minimum;
    QRectF r;
    stream >> chief >> barVisible >> pictureType >> maximum >> minimum >> r;
    // Checked before the first setter, so a truncated record leaves the cell as it was.
    if (stream.status() != QDataStream::Ok)
        return stream;
    if (chief)
        becomeChief();
    setColourBarVisible(barVisible);
    setPictureType(pictureType);
    setMaxUnits(maximum.width(), maximum.height());
    setMinUnits(minimum.width(), minimum.height());
    // The rectangle comes from the stream, so it passes through boundedCellRect() before it is
    // applied.
    setRect(boundedCellRect(r), true);
    return stream;
}

} // namespace Orlune
