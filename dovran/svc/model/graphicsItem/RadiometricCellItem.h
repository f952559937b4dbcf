#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/OutputPixmap.h"

namespace Orlune {

class PseudoColorCellItem;
class RadiometricNameItem;

// The measurement-picture cell, the central cell of a content page. One of a page's measurement
// cells is its chief cell (its picture is the page's thumbnail); the flag is stored with the cell.
// Cells linked to it observe it (ISubject<RadiometricCellItem>). It carries its colour bar at its
// right edge and its picture name under it. Its own picture source is empty: the entity shows the
// default measurement picture.
class RadiometricCellItem : public ReportCellItem, public ISubject<RadiometricCellItem>, public OutputPixmap
{
public:
    RadiometricCellItem();

    bool isTypeOf(int type) const override { return type == RadiometricCellItemType || ReportCellItem::isTypeOf(type); }
    int type() const override { return RadiometricCellItemType; }
    int cellKind() const override { return 3; }
    std::string typeName() const override { return "radiometricCell"; }
    // The stored width plus the 3 units of the colour bar, the stored height plus the name's.
    QSize unitSize() const override;
    QString visiblePictureName() const override;
    double colourBarWidth() const override;
    // The colour bar recomputes its range labels.
    void tempUnitChanged(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current) override;

    bool writeXml(xmlNodePtr row, ReportTemplatePackage *package) override;
    bool readXml(xmlNodePtr cell, ReportTemplatePackage *package) override;
    QDataStream &writeStream(QDataStream &stream) override;
    QDataStream &readStream(QDataStream &stream) override;

    QPixmap sourcePixmap() const override { return QPixmap(); }

    // Tells the cells linked to this one (picture cells, colour bar, tables) to refresh.
    void notifyLinkedCells() { ISubject<RadiometricCellItem>::notify(); }
    // The cell holds measurement data; nothing in this system sets it.
    bool pictureDataFlag() const { return false; }

    bool chiefCellFlag() const { return m_chiefCellFlag; }
    void setChiefCellFlag(bool chief) { m_chiefCellFlag = chief; }
    bool chiefMarkFlag() const { return m_chiefMarkFlag; }
    void setChiefMarkFlag(bool mark) { m_chiefMarkFlag = mark; }
    bool colourBarVisible() const;
    void setColourBarVisible(bool visible);
    PseudoColorCellItem *colourBar() const { return m_colourBar; }
    RadiometricNameItem *nameItem() const { return m_nameItem; }
    int pictureType() const { return m_pictureType; }
    // Values outside 0..2 store 0.
    void setPictureType(int type);

protected:
    void placeAttachedItems() override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // Makes this the chief cell of its content page; ignored outside a content page.
    void becomeChief();

    bool m_chiefCellFlag = false;
    bool m_chiefMarkFlag = true;
    PseudoColorCellItem *m_colourBar = nullptr;
    RadiometricNameItem *m_nameItem = nullptr;
    bool m_sceneNotified = false;
    int m_pictureType = 0;
};

} // namespace Orlune
