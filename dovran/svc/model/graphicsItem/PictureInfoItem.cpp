/*
 * Fills a two-column grid from two maps: one says which items are shown, the other holds their
 * caption and value texts. The rows are written by fillRows, so code that changes a map, the link
 * or the row count calls it last. The visibility map is saved in the template and in the page
 * stream, while the texts are forgotten whenever the linked cell changes.
 */
#include "dovran/svc/model/graphicsItem/PictureInfoItem.h"

#include "dovran/svc/model/graphicsItem/AbstractTableItem.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/StreamInt64.h"
#include "dovran/svc/model/graphicsItem/TableRecordCounts.h"

#include <QCoreApplication>

namespace Orlune {

namespace {

constexpr int kInfoCount = 4;
constexpr int kCaptionColumn = 0;
constexpr int kValueColumn = 1;

// The caption of an information item while nothing else names it.
QString captionOf(int id)
{
    switch (id) {
    case PictureInfoItem::NameInfo: return QCoreApplication::translate("Orlune::PictureInfoItem", "PictureName");
    case PictureInfoItem::ResolutionInfo: return QCoreApplication::translate("Orlune::PictureInfoItem", "Resolution");
    case PictureInfoItem::SizeInfo: return QCoreApplication::translate("Orlune::PictureInfoItem", "ImageSize");
    case PictureInfoItem::CreatedInfo: return QCoreApplication::translate("Orlune::PictureInfoItem", "CreatedName");
    // A loaded map can hold other ids; their rows get an empty caption.
    default: return QString();
    }
}

} // namespace

PictureInfoItem::PictureInfoItem() : TableUnitItem(0, 2, 1)
{
    initRows();
    fillRows();
}

PictureInfoItem::~PictureInfoItem() = default;

void PictureInfoItem::initRows()
{
    grid()->setTitle(QCoreApplication::translate("Orlune::PictureInfoItem", "ImageInformationiSyPLtIhMm"));
    // emplace leaves an entry that already exists, so a hidden item stays hidden; resetRows clears
    // the map first to show them all.
    for (int id = 0; id < kInfoCount; ++id)
        m_visConfig.emplace(id, true);
}

void PictureInfoItem::resetRows()
{
    m_visConfig.clear();
    m_information.clear();
    initRows();
    int shown = 0;
    for (const auto &entry : m_visConfig)
        shown += entry.second ? 1 : 0;
    // The rows must exist before fillRows, which skips those beyond the grid.
    setRowCountTo(shown);
    fillRows();
}

void PictureInfoItem::fillRows()
{
    int row = 0;
    for (const auto &entry : m_visConfig) {
        if (!entry.second)
            continue;
        // An item without texts gets an empty pair here, which leads to the fallback caption and
        // an empty value.
        const std::pair<QString, QString> &info = m_information[entry.first];
        if (row < grid()->rowCount() && grid()->columnCount() > kValueColumn) {
            grid()->setCellProperty(row, kCaptionColumn, info.first.isEmpty() ? captionOf(entry.first) : info.first,
                                    UnitTextRole);
            grid()->setCellProperty(row, kValueColumn, info.second, UnitTextRole);
        }
        // Only shown items use up a row: with items 0 and 2 shown, item 2 goes to row 1.
        ++row;
    }
}

void PictureInfoItem::setLinkedCell(RadiometricCellItem *cell)
{
    TableUnitItem::setLinkedCell(cell);
    m_information.clear();
    fillRows();
}

void PictureInfoItem::update(RadiometricCellItem *)
{
    m_information.clear();
    fillRows();
}

void PictureInfoItem::subjectDestroyed(RadiometricCellItem *cell)
{
    TableUnitItem::subjectDestroyed(cell);
    resetRows();
}

bool PictureInfoItem::writeXml(xmlNodePtr row, ReportTemplatePackage *package)
{
    return package && TableUnitItem::writeXml(row, package);
}

xmlNodePtr PictureInfoItem::propertyNode(xmlNodePtr row)
{
    xmlNodePtr property = TableUnitItem::propertyNode(row);
    visConfigNode(property);
    return property;
}

void PictureInfoItem::visConfigNode(xmlNodePtr property)
{
    xmlNodePtr visConfig = xmlNewChild(property, nullptr, BAD_CAST "visConfig", nullptr);
    for (const auto &entry : m_visConfig) {
        xmlNodePtr visible = xmlAppendTextChild(visConfig, "visible", entry.second ? "true" : "false");
        // libxml2 copies the value, so the temporary byte array need only last for this call.
        xmlNewProp(visible, BAD_CAST "id", BAD_CAST QByteArray::number(entry.first).constData());
    }
}

bool PictureInfoItem::readTableProperty(xmlNodePtr property)
{
    // The result is the base class's alone: a template without visConfig does not fail for that
    // and keeps the present visibility.
    const bool read = TableUnitItem::readTableProperty(property);
    if (xmlNodePtr visConfig = xmlFirstChild(property, "visConfig"))
        readVisConfig(visConfig);
    return read;
}

bool PictureInfoItem::readVisConfig(xmlNodePtr visConfig)
{
    for (xmlNodePtr visible : xmlChildrenByName(visConfig, "visible")) {
        xmlChar *id = xmlGetProp(visible, BAD_CAST "id");
        // A missing id, or one that is no number, counts as 0, the name item.
        const int key = id ? QString::fromUtf8(reinterpret_cast<const char *>(id)).toInt() : 0;
        xmlFree(id);
        m_visConfig[key] = xmlText(visible) == QLatin1String("true");
    }
    fillRows();
    return true;
}

QDataStream &PictureInfoItem::writeStream(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return stream;
    }
    writeRecordHead(stream);
    writeLink(stream);
    writeStreamUInt64(stream, m_visConfig.size());
    for (const auto &entry : m_visConfig)
        stream << qint32(entry.first) << entry.second;
    return stream;
}

QDataStream &PictureInfoItem::readStream(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return stream;
    }
    // The record is read into locals first, so one that is cut short leaves the cell as it was.
    RecordHead head;
    qint32 lineIndex = -1, ordinal = -1;
    quint64 entryCount = 0;
    readRecordHead(stream, head);
    stream >> lineIndex >> ordinal;
    readStreamUInt64(stream, entryCount);
    if (stream.status() != QDataStream::Ok)
        return stream;
    if (!acceptTableRecordCounts(stream, "picture information", head.rows, head.columns))
        return stream;
    // Checked before the loop, which would otherwise run as often as the stream says; 64 entries
    // pass, 65 do not.
    if (entryCount > kMaxVisibilityEntries) {
        qWarning("picture information record with %llu visibility entries refused",
                 static_cast<unsigned long long>(entryCount));
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    std::map<int, bool> entries;
    for (quint64 i = 0; i < entryCount; ++i) {
        qint32 id = 0;
        bool visible = false;
        stream >> id >> visible;
        entries[id] = visible;
    }
    // The link is tried only once the stream is known to be whole, and before the counts and
    // entries are applied.
    if (stream.status() != QDataStream::Ok || !applyStreamLink(lineIndex, ordinal))
        return stream;
    applyRecordHead(head);
    // Ids the record does not name keep their setting; a repeated id takes its last value.
    for (const auto &entry : entries)
        m_visConfig[entry.first] = entry.second;
    fillRows();
    return stream;
}

} // namespace Orlune
