/*
 * Keeps a map from picture URL to display size and stores pictures as PNG files in the cache
 * folder. newResource makes the URL and its map entry, encodeForStorage turns the picture into
 * bytes and writeStoredFile puts them on disk, so a derived class can run the two halves apart.
 * Reading back works only for URLs in the map, and the destructor deletes the files.
 */
#include "dovran/report/writer/ResourceManager.h"

#include "dovran/report/writer/ReportUnits.h"
#include "cplusplusx/BackgroundWorkGroup.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <atomic>

namespace Orlune {

namespace {

std::atomic<int> g_resourceCounter{0};

// PDF pictures are printed on paper, not shown on a screen: their display size at 300 dpi, but
// never more pixels than the picture has.
constexpr double kPrintDpi = 300;
// Printed pictures are stored only for this program to read back before the print: the fastest
// deflate (quality 80 is zlib level 1) keeps the same pixels at a fraction of the default's time.
constexpr int kPrintStoreQuality = 80;

// Limits each side on its own: 10 x 5 cm gives 1181 x 590 pixels at 118.11 per centimetre, and a
// picture of 2000 x 400 is then stored as 1181 x 400.
QSize printPixelSize(const QSizeF &sizeCm, const QSize &picture)
{
    const double pixelsPerCm = ReportUnits::kInchesPerCentimetre * kPrintDpi;
    return QSize(int(sizeCm.width() * pixelsPerCm), int(sizeCm.height() * pixelsPerCm)).boundedTo(picture);
}

} // namespace

ResourceManager::ResourceManager(const QString &cacheFolder)
    : m_cacheFolder(cacheFolder)
{
}

ResourceManager::~ResourceManager()
{
    cplusplusx::BackgroundWorkGroup *group = cplusplusx::BackgroundWorkGroup::instance;
    for (auto it = m_resources.cbegin(); it != m_resources.cend(); ++it) {
        const QString path = it.key().toLocalFile();
        // The path is copied into the job, which may run after this manager is gone. For a picture
        // that never had a file of its own, as in OpenDocument output, the removal just finds
        // nothing.
        if (group)
            group->post(nullptr, [path] { QFile::remove(path); });
        else
            QFile::remove(path);
    }
    m_resources.clear();
}

QUrl ResourceManager::newResource(const QSizeF &sizeCm)
{
    const int number = ++g_resourceCounter;
    const QUrl url = QUrl::fromLocalFile(m_cacheFolder + QStringLiteral("ReportPNG_%1%2").arg(number).arg(QStringLiteral(".png")));
    m_resources.insert(url, sizeCm);
    return url;
}

QUrl ResourceManager::addResource(const QSizeF &sizeCm, const QImage &picture)
{
    const QUrl url = newResource(sizeCm);
    if (!storeImage(sizeCm, picture, url)) {
        // A picture that was not stored leaves no entry, so contains and image treat its URL as
        // unknown.
        m_resources.remove(url);
        return QUrl();
    }
    return url;
}

bool ResourceManager::contains(const QUrl &url) const { return m_resources.contains(url); }

bool ResourceManager::waitFor(const QUrl &url) const { return contains(url); }

bool ResourceManager::storeImage(const QSizeF &sizeCm, const QImage &picture, const QUrl &url) const
{
    const QByteArray png = encodeForStorage(sizeCm, picture);
    return !png.isEmpty() && writeStoredFile(url, png);
}

QByteArray ResourceManager::encodeForStorage(const QSizeF &sizeCm, const QImage &picture) const
{
    const QSize printSize = printPixelSize(sizeCm, picture.size());
    const QImage stored = m_scaleMode == 1 && printSize != picture.size()
        ? picture.scaled(printSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        : picture;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (m_scaleMode == 1)
        writer.setQuality(kPrintStoreQuality);
    if (!writer.write(stored))
        return QByteArray();
    return png;
}

bool ResourceManager::writeStoredFile(const QUrl &url, const QByteArray &png)
{
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = file.write(png) == png.size();
    // Closing writes out what is still buffered, so the error is read only afterwards; the byte
    // count from write does not prove that the data reached the file.
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

QImage ResourceManager::readImage(const QUrl &url) const
{
    if (!waitFor(url))
        return QImage();
    QImageReader reader(url.toLocalFile(), "png");
    return reader.read();
}

QImage ResourceManager::image(const QUrl &url) const
{
    if (!waitFor(url))
        return QImage();
    const QImage stored = readImage(url);
    if (stored.isNull())
        return stored;
    const QSizeF sizeCm = m_resources.value(url);
    // Sides are rounded to whole pixels: 10 cm is 377.95 pixels and becomes 378.
    const QSize size(qRound(ReportUnits::cmToPx(sizeCm.width())), qRound(ReportUnits::cmToPx(sizeCm.height())));
    return stored.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace Orlune
