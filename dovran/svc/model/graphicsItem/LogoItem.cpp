/*
 * Shows one logo in all logo cells, held in a single shared state of path, pixmap and import flag.
 * The pixmap is loaded on first use, from the stored logo file if there is one and otherwise from
 * the built-in default. setLogoFile replaces both the stored file and the shared pixmap, while
 * readXml may replace only the pixmap, and only as long as no logo was set by setLogoFile. The
 * constructor creates the shared pixmap, which setLogoFile relies on.
 */
#include "dovran/svc/model/graphicsItem/LogoItem.h"

#include "dovran/base/PngPixmap.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/report/writer/PictureContentGenerator.h"
#include "dovran/report/writer/ReportResources.h"
#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/LogoItemEntity.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <memory>

namespace Orlune {

namespace {

// The logo all logo cells share; created by the first logo cell.
struct SharedLogo
{
    QString currentPath;
    std::unique_ptr<QPixmap> pixmap;
    // Set by setLogoFile; while true, logos read from templates do not replace the shared one.
    bool imported = false;
};

SharedLogo &shared()
{
    static SharedLogo logo;
    return logo;
}

QString logoFolder() { return LocationsSetting::publicFolder(QCoreApplication::applicationName()) + QStringLiteral("Logo"); }

// The image of path as the 246 x 48 logo: scaled in keeping its aspect ratio, transparent around.
// Null when the file is no image that can be read.
QImage logoImageOf(const QString &path)
{
    QImageReader reader(path);
    // The content decides, not the file name: a JPEG named .png still reads.
    reader.setDecideFormatFromContent(true);
    QImage image;
    // read, which decodes the pixels, comes last and runs only when both checks have passed.
    if (!reader.canRead() || !fitsAPage(reader) || !reader.read(&image) || image.isNull()) {
        qWarning("The logo file %s is no readable image: %s", qPrintable(path), qPrintable(reader.errorString()));
        return QImage();
    }
    QImage logo(LogoItem::kLogoWidth, LogoItem::kLogoHeight, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    // A 480 x 480 image shrinks to 48 x 48 and sits at the left edge; the other 198 columns stay
    // transparent.
    painter.drawImage(QPoint(0, 0), image.scaled(logo.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return logo;
}

// Read past QPixmap's file cache, whose key holds the modification time in whole seconds and the
// size: a logo stored as an uncompressed PNG of fixed dimensions always has the same size, so a
// logo chosen within a second of the one before would show the one before.
QPixmap uncachedPixmap(const QString &path) { return QPixmap::fromImage(QImage(path)); }

} // namespace

LogoItem::LogoItem(int unitWidth, int unitHeight, QGraphicsItem *parent)
    : ReportCellItem(unitWidth, unitHeight, 4, nullptr, parent)
{
    // The entity needs this, so the base constructor gets null and the entity is set here.
    setContentEntity(new LogoItemEntity(this));
    setContentGenerator(new PictureContentGenerator);
    initLogoPath();
}

QString LogoItem::defaultLogoPath() { return QStringLiteral(":/Editor/Images/TalvoraLogo.png"); }

QString LogoItem::currentLogoPath() { return shared().currentPath; }

QString LogoItem::storedLogoPath() { return logoFolder() + QDir::separator() + QStringLiteral("Logo.png"); }

void LogoItem::initLogoPath()
{
    ensureReportResources();
    // Created once: a further logo cell works out the path again but keeps a pixmap that is
    // already loaded.
    if (!shared().pixmap)
        shared().pixmap = std::make_unique<QPixmap>();
    shared().currentPath = QFile::exists(storedLogoPath()) ? storedLogoPath() : defaultLogoPath();
}

void LogoItem::resetSharedLogo()
{
    shared().imported = false;
    // A null pixmap means "not loaded yet", so the next pixmap() call reads the path that
    // initLogoPath sets below.
    if (shared().pixmap)
        *shared().pixmap = QPixmap();
    initLogoPath();
}

QPixmap LogoItem::pixmap() const
{
    SharedLogo &logo = shared();
    if (!logo.pixmap)
        return QPixmap();
    // A file that cannot be read leaves the pixmap null, so each later call tries again.
    if (logo.pixmap->isNull())
        *logo.pixmap = uncachedPixmap(logo.currentPath);
    return *logo.pixmap;
}

QImage LogoItem::exportPicture() const { return static_cast<PixmapWithCacheEntity *>(contentEntity())->exportPixmap().toImage(); }

void LogoItem::clearLogo()
{
    shared().currentPath.clear();
    if (QDir(logoFolder()).exists() && QFile::exists(storedLogoPath()))
        QFile::remove(storedLogoPath());
    static_cast<PixmapWithCacheEntity *>(contentEntity())->dropCachedBlock();
    update();
}

// An empty path means no logo: the stored file is removed, and the pixmap read from its path is
// then null. On failure it returns false and the shared state is unchanged.
bool LogoItem::setLogoFile(const QString &path)
{
    SharedLogo &logo = shared();
    if (path == logo.currentPath)
        return true;
    // The new logo is made and written before anything of the current one is given up.
    if (!path.isEmpty()) {
        const QImage image = logoImageOf(path);
        if (image.isNull())
            return false;
        QDir().mkpath(logoFolder());
        // QSaveFile writes to a temporary file and replaces the stored logo only at commit, so a
        // failed write leaves the old file whole.
        QSaveFile file(storedLogoPath());
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG", 100) || !file.commit()) {
            qWarning("The logo file %s could not be written", qPrintable(storedLogoPath()));
            return false;
        }
    } else if (QFile::exists(storedLogoPath()) && !QFile::remove(storedLogoPath())) {
        qWarning("The logo file %s could not be removed", qPrintable(storedLogoPath()));
        return false;
    }
    logo.imported = true;
    static_cast<PixmapWithCacheEntity *>(contentEntity())->dropCachedBlock();
    // The path becomes the stored copy, not the chosen file, which may later be moved or deleted
    // without effect.
    logo.currentPath = storedLogoPath();
    *logo.pixmap = uncachedPixmap(logo.currentPath);
    update();
    return true;
}

bool LogoItem::writeXml(xmlNodePtr row, ReportTemplatePackage *package)
{
    if (!row || !package)
        return false;
    xmlNodePtr property = appendCellElement(row);
    const QPixmap logo = pixmap();
    // The cell is still written, just without an img child, which readXml accepts as a valid cell.
    if (logo.isNull())
        return true;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    const ManifestEntry entry = package->addPicture(std::vector<char>(png.constBegin(), png.constEnd()));
    xmlNodePtr img = xmlNewChild(property, nullptr, BAD_CAST "img", nullptr);
    // The id is what ties the cell to its picture: readXml looks up the package entry by it and
    // takes the path from that entry, not from the full-path attribute.
    xmlNewProp(img, BAD_CAST "id", BAD_CAST entry.id.c_str());
    xmlNewProp(img, BAD_CAST "type", BAD_CAST "img/png");
    xmlNewProp(img, BAD_CAST "full-path", BAD_CAST entry.fullPath.c_str());
    return true;
}

bool LogoItem::readXml(xmlNodePtr cell, ReportTemplatePackage *package)
{
    xmlNodePtr property = xmlFirstChild(cell, "property");
    if (!property || !package)
        return false;
    readProperty(property);
    xmlNodePtr img = xmlFirstChild(property, "img");
    if (!img)
        return true;
    xmlChar *id = xmlGetProp(img, BAD_CAST "id");
    const std::string entryId = id ? reinterpret_cast<const char *>(id) : "";
    // xmlGetProp returns a copy that the caller must free; the text is already in entryId.
    xmlFree(id);
    std::vector<char> bytes;
    const ManifestEntry entry = package->entry(entryId);
    // A missing picture does not fail the cell, which goes on showing the shared logo.
    if (entry.fullPath.empty() || !package->readFile(entry.fullPath, bytes))
        return true;
    // A picture of more pixels than a page can use makes the template one that cannot be read,
    // whichever logo is shown.
    bool tooLarge = false;
    const QImage read = readPagePng(bytes.data(), bytes.size(), &tooLarge);
    if (tooLarge) {
        qWarning("The template's logo declares more pixels than a report page can use: it is refused.");
        package->refuseContent();
        return false;
    }
    // Replaces the logo of all logo cells, but only in memory: the stored file and currentPath
    // stay as they are. An unreadable picture changes nothing.
    if (!read.isNull() && !shared().imported && shared().pixmap)
        *shared().pixmap = QPixmap::fromImage(read);
    return true;
}

QDataStream &LogoItem::writeStream(QDataStream &stream)
{
    // The picture is left out because it belongs to the shared logo. readStream must read these
    // three values in the same order.
    stream << maxUnits() << minUnits() << rect();
    return stream;
}

QDataStream &LogoItem::readStream(QDataStream &stream)
{
    QSize maximum, minimum;
    QRectF r;
    stream >> maximum >> minimum >> r;
    // Nothing is applied until all three values have arrived, so a truncated stream leaves the
    // cell unchanged.
    if (stream.status() != QDataStream::Ok)
        return stream;
    setMaxUnits(maximum.width(), maximum.height());
    setMinUnits(minimum.width(), minimum.height());
    setRect(boundedCellRect(r), true);
    return stream;
}

} // namespace Orlune
