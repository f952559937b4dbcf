/*
 * Shows a picture file in a report cell, with the file name below it. The path and the shown name
 * are kept here, while the content entity holds the picture itself. Changes of the linked cell
 * only mark a refresh, which the next paint carries out with background loading; reading a picture
 * type from a template or a stream record refreshes at once. Types 0 and 1 load the file on a
 * refresh, while types 2 and 3 clear the picture if a cell is linked.
 */
#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"

#include "dovran/svc/model/graphicsItem/ReportScene.h"

#include "dovran/report/writer/PictureContentGenerator.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PictureItemEntity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace Orlune {

namespace {
// Templates store these names and stream records the index, so both spelling and order are part of
// the saved data.
const char *const kPictureTypeNames[] = {"autoSelect", "commonPicType", "opticalAlignType", "opticalFullViewType"};
QString fileNameOf(const QString &path) { return QFileInfo(path).fileName(); }
} // namespace

QString PictureUnitItem::pictureTypeName(int type)
{
    // A type outside 0 to 3 is named as type 0, which is also what pictureTypeOf gives for an
    // unknown name.
    return QString::fromLatin1(kPictureTypeNames[type >= 0 && type <= 3 ? type : 0]);
}

int PictureUnitItem::pictureTypeOf(const QString &name)
{
    for (int type = 0; type <= 3; ++type)
        if (name == QLatin1String(kPictureTypeNames[type]))
            return type;
    return 0;
}

PictureUnitItem::PictureUnitItem() : ReportCellItemWithLinkedPic(0, 0, 4, nullptr)
{
    // The entity must be set before clearPicture, which uses it without a null test.
    setContentEntity(new PictureItemEntity(this));
    setContentGenerator(new PictureContentGenerator);
    clearPicture();
    m_nameItem = new RadiometricNameItem(0, this);
    m_nameItem->setName(QString());
}

// Adds the height of the name line to the stored size: 4 x 5 with a name of height 1 gives 4 x 6.
QSize PictureUnitItem::unitSize() const
{
    const QSize stored = ReportCellItemWithLinkedPic::unitSize();
    return stored + QSize(0, m_nameItem ? m_nameItem->unitSize().height() : 0);
}

// Gives a null image for an empty path, a missing file, a folder, a file above the size limit or
// one Qt cannot read. A QImage may be used off the GUI thread, while the QPixmap made by
// loadPictureFile needs that thread.
QImage PictureUnitItem::decodePictureFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile() || info.size() > kMaxPictureBytes)
        return QImage();
    QImageReader reader(path);
    // The format is found from the bytes, so a PNG file named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.canRead() || !reader.read(&image))
        return QImage();
    return image;
}

QPixmap PictureUnitItem::loadPictureFile(const QString &path)
{
    const QImage image = decodePictureFile(path);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void PictureUnitItem::showName() const
{
    if (m_nameItem)
        m_nameItem->setName(m_shownName);
}

// Keeps m_picturePath, so a later refresh can try the same file again.
void PictureUnitItem::clearPicture()
{
    static_cast<PixmapWithCacheEntity *>(contentEntity())->dropCachedBlock();
    m_hasPicture = false;
    m_shownName.clear();
    showName();
    // Qualified to mean Qt's repaint; this class's own update marks a refresh instead.
    QGraphicsItem::update();
}

void PictureUnitItem::setPicturePath(const QString &path) { setDecodedPicture(path, decodePictureFile(path)); }

void PictureUnitItem::setDecodedPicture(const QString &path, const QImage &decoded)
{
    m_picturePath = path;
    const QPixmap picture = decoded.isNull() ? QPixmap() : QPixmap::fromImage(decoded);
    if (picture.isNull()) {
        clearPicture();
    } else {
        static_cast<PixmapWithCacheEntity *>(contentEntity())->storePixmapInBackground(picture);
        m_hasPicture = true;
        QGraphicsItem::update();
    }
    // Set after clearPicture, which empties the name, so a file that cannot be read still shows
    // its name here. In takePictureFromPath the name stays empty in that case.
    m_shownName = fileNameOf(path);
    showName();
}

void PictureUnitItem::takePictureFromPath(PictureLoading loading)
{
    auto *entity = static_cast<PixmapWithCacheEntity *>(contentEntity());
    // When the entity takes on the reload, only the name is set and m_hasPicture stays as it is;
    // otherwise the file is read before this returns. An empty path goes that second way and
    // clears the cell.
    if (loading == PictureLoading::InBackground && !m_picturePath.isEmpty() && entity->reloadSource()) {
        m_shownName = fileNameOf(m_picturePath);
        return;
    }
    const QPixmap picture = loadPictureFile(m_picturePath);
    if (picture.isNull()) {
        clearPicture();
        return;
    }
    m_shownName = fileNameOf(m_picturePath);
    entity->storePixmapInBackground(picture);
    m_hasPicture = true;
    QGraphicsItem::update();
}

void PictureUnitItem::takeLoadedPicture(bool readable)
{
    if (!readable) {
        clearPicture();
        return;
    }
    m_hasPicture = true;
    QGraphicsItem::update();
}

void PictureUnitItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The cell's tool tip invites the person to double-click for a picture.
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    if (reportScene && (m_pictureType == 0 || m_pictureType == 1))
        emit reportScene->signalPictureImportRequested(this);
    ReportCellItemWithLinkedPic::mouseDoubleClickEvent(event);
}

void PictureUnitItem::refreshPicture(PictureLoading loading)
{
    // Emptied first, so a type that gives no hint does not keep the one of an earlier type.
    setToolTip(QString());
    const QString importHint = QCoreApplication::translate("Orlune::PictureUnitItem", "DoubleClickImportImacUnNwTIn");
    switch (m_pictureType) {
    case 0:
        if (!linkedCell() || !linkedCell()->pictureDataFlag())
            setToolTip(importHint);
        takePictureFromPath(loading);
        break;
    case 1:
        takePictureFromPath(loading);
        setToolTip(importHint);
        break;
    case 2:
    case 3:
        // The visible-light picture of the linked cell: there is none in this system.
        if (linkedCell()) {
            m_shownName.clear();
            clearPicture();
        }
        break;
    default:
        break;
    }
    showName();
}

// Types 2 and 3 give the path only on a page without measurement cells; with no page at all, the
// type alone decides.
QString PictureUnitItem::sourcePictureFile() const
{
    // On a page without measurement cells the cell shows its file whatever its type.
    ReportPageItemObj *page = pageObj();
    if ((page && page->radiometricCells().isEmpty()) || m_pictureType == 0 || m_pictureType == 1)
        return m_picturePath;
    return QString();
}

// Reads the file anew on each call, unlike pictureAtHand, which asks the entity. Though const, it
// can also change the shown name.
QPixmap PictureUnitItem::pixmap() const
{
    ReportPageItemObj *page = pageObj();
    const QString file = sourcePictureFile();
    if (!file.isEmpty() && !(page && page->radiometricCells().isEmpty()))
        m_shownName = fileNameOf(file);
    showName();
    return loadPictureFile(file);
}

QPixmap PictureUnitItem::pictureAtHand() const
{
    bool pending = false;
    return static_cast<PixmapWithCacheEntity *>(contentEntity())->pictureAtHand(&pending);
}

void PictureUnitItem::pictureArrived()
{
    if (auto *page = dynamic_cast<ContentPageItemObj *>(pageObj()))
        page->ISubject<ContentPageItemObj>::notify();
}

QImage PictureUnitItem::exportPicture() const
{
    return static_cast<PixmapWithCacheEntity *>(contentEntity())->exportPixmap().toImage();
}

QString PictureUnitItem::visiblePictureName() const
{
    // isVisibleTo asks only whether the name itself is hidden, while isVisible would also be false
    // whenever the cell is. writeXml uses the same test, so saving a hidden cell keeps the name's
    // setting.
    return m_nameItem && m_nameItem->isVisibleTo(this) ? m_shownName : QString();
}

void PictureUnitItem::setLinkedCell(RadiometricCellItem *cell)
{
    ReportCellItemWithLinkedPic::setLinkedCell(cell);
    // Several changes before the next paint cost one refresh.
    m_refreshPending = true;
    QGraphicsItem::update();
}

void PictureUnitItem::update(RadiometricCellItem *)
{
    m_refreshPending = true;
    QGraphicsItem::update();
}

void PictureUnitItem::subjectDestroyed(RadiometricCellItem *cell)
{
    ReportCellItemWithLinkedPic::subjectDestroyed(cell);
    clearPicture();
    m_refreshPending = true;
    QGraphicsItem::update();
}

void PictureUnitItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_refreshPending) {
        // Cleared before the refresh, so a mark set while it runs is kept for the next paint.
        m_refreshPending = false;
        refreshPicture(PictureLoading::InBackground);
        QGraphicsItem::update();
    }
    ReportCellItemWithLinkedPic::paint(painter, option, widget);
}

void PictureUnitItem::placeAttachedItems()
{
    if (!m_nameItem || !contentEntity())
        return;
    const QRectF content = contentEntity()->rect();
    // The name hangs below the picture and takes its width, but keeps its own height.
    hangChild(m_nameItem, content.bottomLeft(), QSizeF(content.width(), m_nameItem->rect().height()));
}

bool PictureUnitItem::writeXml(xmlNodePtr row, ReportTemplatePackage *package)
{
    if (!row || !package)
        return false;
    xmlNodePtr property = appendCellElement(row);
    xmlAppendTextChild(property, "picType", pictureTypeName(m_pictureType));
    xmlAppendTextChild(property, "pictureNameVisFlag",
                       m_nameItem && m_nameItem->isVisibleTo(this) ? QStringLiteral("true") : QStringLiteral("false"));
    return true;
}

bool PictureUnitItem::readXml(xmlNodePtr cell, ReportTemplatePackage *package)
{
    xmlNodePtr property = xmlFirstChild(cell, "property");
    if (!property || !package)
        return false;
    if (xmlNodePtr type = xmlFirstChild(property, "picType")) {
        m_pictureType = pictureTypeOf(xmlText(type));
        // Runs with the link the cell has so far, since the linkCell element is read at the end.
        refreshPicture();
    }
    if (xmlNodePtr visible = xmlFirstChild(property, "pictureNameVisFlag"); visible && m_nameItem)
        m_nameItem->setVisible(xmlText(visible) == "true");
    const bool read = readProperty(property);
    readLinkCell(xmlFirstChild(cell, "linkCell"));
    return read;
}

QDataStream &PictureUnitItem::writeStream(QDataStream &stream) { return writeRecord(stream, false); }

QDataStream &PictureUnitItem::readStream(QDataStream &stream) { return readRecord(stream, false); }

QDataStream &PictureUnitItem::writeRecord(QDataStream &stream, bool withPath)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return stream;
    }
    // readRecord takes these in the same order, so a change here needs the same change there.
    stream << maxUnits() << minUnits() << rect() << qint32(m_pictureType);
    writeLink(stream);
    if (withPath)
        stream << m_picturePath;
    return stream;
}

QDataStream &PictureUnitItem::readRecord(QDataStream &stream, bool withPath)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return stream;
    }
    QSize maximum, minimum;
    QRectF r;
    qint32 type = 0, lineIndex = -1, ordinal = -1;
    stream >> maximum >> minimum >> r >> type >> lineIndex >> ordinal;
    // Nothing below is set until the fixed part is whole and the link is accepted.
    if (stream.status() != QDataStream::Ok || !applyStreamLink(lineIndex, ordinal))
        return stream;
    setMaxUnits(maximum.width(), maximum.height());
    setMinUnits(minimum.width(), minimum.height());
    m_pictureType = type;
    refreshPicture();
    setRect(boundedCellRect(r), true);
    if (withPath && type == 1) {
        QString path;
        stream >> path;
        // A path that was cut short is dropped, while the rest of the record stays applied.
        if (stream.status() == QDataStream::Ok)
            setPicturePath(path);
    }
    return stream;
}

} // namespace Orlune
