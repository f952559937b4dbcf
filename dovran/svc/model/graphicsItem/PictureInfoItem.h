#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/TableUnitItem.h"

#include <QString>
#include <map>
#include <utility>

namespace Orlune {

// The content page's table of information about the picture of its linked measurement cell: a
// two-column table, one row per shown information item (caption, value), under the title "picture
// information". Which items show is the visibility map, which the cell stores beside its table. No
// value has a source yet, so the rows show the items' captions with empty values. GUI thread only.
class PictureInfoItem : public TableUnitItem
{
public:
    // The information items: ids of the visibility map.
    enum InfoId : int { NameInfo = 0, ResolutionInfo = 1, SizeInfo = 2, CreatedInfo = 3 };
    // More visibility entries than this in a stream record mean the record is corrupt.
    static constexpr quint64 kMaxVisibilityEntries = 64;

    PictureInfoItem();
    ~PictureInfoItem() override;

    bool isTypeOf(int type) const override { return type == PictureInfoItemType || TableUnitItem::isTypeOf(type); }
    int type() const override { return PictureInfoItemType; }
    int cellKind() const override { return PictureInfoCellKind; }
    std::string typeName() const override { return "pictureInfoCell"; }

    const std::map<int, bool> &visConfig() const { return m_visConfig; }
    const std::map<int, std::pair<QString, QString>> &information() const { return m_information; }

    // The title; the four items shown where the map has no entry for them yet.
    void initRows();
    // Forgets both maps, shows all four items again and gives the grid one row per shown item.
    void resetRows();
    // Row i shows the i-th shown item (ascending id); rows beyond the grid are skipped.
    void fillRows();

    // The link moves; the information of the old picture is forgotten.
    void setLinkedCell(RadiometricCellItem *cell) override;
    void update(RadiometricCellItem *cell) override;
    // The linked cell is gone: unlinked, every item shown again.
    void subjectDestroyed(RadiometricCellItem *cell) override;
    using TableUnitItem::update;

    // False, writing nothing, without a row or a package.
    bool writeXml(xmlNodePtr row, ReportTemplatePackage *package) override;
    // Alignment, row and column counts, unit limits, rectangle, link, then the visibility entries;
    // nothing (with a warning) off a page.
    QDataStream &writeStream(QDataStream &stream) override;
    // Reads the whole record and applies it only when the stream is Ok, the counts are a table's
    // (TableRecordCounts.h), the entry count lies in 0 .. kMaxVisibilityEntries, and its link, if
    // any, names a measurement cell of the page. A bad count marks the stream corrupt, so the page
    // stops there.
    QDataStream &readStream(QDataStream &stream) override;

protected:
    xmlNodePtr propertyNode(xmlNodePtr row) override;
    bool readTableProperty(xmlNodePtr property) override;
    // "visConfig": one "visible" per entry, id attribute and "true" or "false".
    virtual void visConfigNode(xmlNodePtr property);
    // Sets the entries the element names (others keep theirs), then fillRows. True.
    virtual bool readVisConfig(xmlNodePtr visConfig);

private:
    std::map<int, bool> m_visConfig;
    std::map<int, std::pair<QString, QString>> m_information;
};

} // namespace Orlune
