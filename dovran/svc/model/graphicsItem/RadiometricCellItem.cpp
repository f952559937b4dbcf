#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"

namespace Orlune {

namespace {
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

RadiometricCellItem::RadiometricCellItem() : ReportCellItem(-3, 0, 4, nullptr)
{
    setContentEntity(new RadioMetricItemEntity(this));
    setMaxUnits(61, 61);
    setMinUnits(6, 6);
}

QSize RadiometricCellItem::unitSize() const { return ReportCellItem::unitSize() + QSize(3, 0); }

void RadiometricCellItem::setPictureType(int type) { m_pictureType = (type == 1 || type == 2) ? type : 0; }

void RadiometricCellItem::becomeChief()
{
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
    xmlAppendTextChild(property, "psesudoColVisFlag", boolText(m_colourBarVisible));
    xmlAppendTextChild(property, "pictureType", QString::number(m_pictureType));
    xmlAppendTextChild(property, "radioNameVisFlag", boolText(false));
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
        m_colourBarVisible = xmlText(bar) == "true";
    if (xmlNodePtr pictureType = xmlFirstChild(property, "pictureType")) {
        const QString text = xmlText(pictureType);
        setPictureType(text == "1" ? 1 : text == "2" ? 2 : 0);
    }
    return readProperty(property);
}

QDataStream &RadiometricCellItem::writeStream(QDataStream &stream)
{
    stream << m_chiefCellFlag << m_colourBarVisible << qint32(m_pictureType) << maxUnits() << minUnits() << rect();
    return stream;
}

QDataStream &RadiometricCellItem::readStream(QDataStream &stream)
{
    bool chief = false, barVisible = false;
    qint32 pictureType = 0;
    QSize maximum, minimum;
    QRectF r;
    stream >> chief >> barVisible >> pictureType >> maximum >> minimum >> r;
    if (stream.status() != QDataStream::Ok)
        return stream;
    if (chief)
        becomeChief();
    m_colourBarVisible = barVisible;
    setPictureType(pictureType);
    setMaxUnits(maximum.width(), maximum.height());
    setMinUnits(minimum.width(), minimum.height());
    setRect(boundedCellRect(r), true);
    return stream;
}

} // namespace Orlune
