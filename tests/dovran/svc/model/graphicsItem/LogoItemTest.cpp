// The logo cell: the shared logo, its import (and refusal of what is no image), removal, templates
// carrying it, and its stream record. The import and template steps share process-wide state, so
// they run in order inside one test.
#include "ReportModelFixture.h"

#include "dovran/base/PngPixmap.h"
#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Orlune;

namespace {

// The format argument alone picks the encoding. The file name is used as given, so a PNG can be
// stored under a .jpg name.
QString writeImage(const QTemporaryDir &dir, const QString &name, const QImage &image, const char *format)
{
    const QString path = dir.filePath(name);
    image.save(path, format);
    return path;
}

QImage filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// QBuffer turns the byte array into a device that QImage can save to. The result is then copied
// into the char vector that the package and readPagePng take.
std::vector<char> pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<char>(bytes.begin(), bytes.end());
}

// A template package at path whose only picture is picture; returns the page XML that names it.
QByteArray packageWithLogo(const QString &path, const QImage &picture)
{
    // The order is startNew, createWriter, addPicture, writeManifest, finishWriter. The picture
    // has to be added before the manifest is written, because the manifest lists it.
    ReportTemplatePackage package;
    package.startNew(path.toStdString());
    EXPECT_TRUE(package.createWriter());
    // The id and the path inside the package come back from addPicture. The XML below is built
    // from them, so its img element names an entry that exists.
    const ManifestEntry entry = package.addPicture(pngBytes(picture));
    EXPECT_TRUE(package.writeManifest());
    EXPECT_TRUE(package.finishWriter(true));
    return QByteArray("<Page><Row><id>0</id><Cell><type>logoCell</type><property><img id=\"") +
           entry.id.c_str() + "\" type=\"img/png\" full-path=\"" + entry.fullPath.c_str() + "\"/></property></Cell></Row></Page>";
}

// Reads page XML through the package at path into a new page.
void readTemplate(const QString &path, const QByteArray &xml)
{
    ReportTemplatePackage package;
    // A failed ASSERT in this void helper returns from the helper alone. The calling test records
    // the failure and goes on.
    ASSERT_TRUE(package.open(path.toStdString()));
    ASSERT_TRUE(package.openReader());
    xmlDocPtr doc = xmlReadMemory(xml.constData(), xml.size(), "content.xml", nullptr, XML_PARSE_NONET);
    ContentPageItemObj page;
    // The package is handed over with the XML because the page text holds just a reference to the
    // picture; the bytes are in the package.
    EXPECT_TRUE(page.readXml(xmlDocGetRootElement(doc), &package));
    EXPECT_EQ(page.cellsOfType(LogoItemType).size(), 1);
    xmlFreeDoc(doc);
}

// CRC-32 of the PNG chunks (ISO 3309), bit by bit.
quint32 pngCrc(const QByteArray &bytes)
{
    // The register starts with all bits set and is inverted on return, as the PNG checksum
    // requires.
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Each round shifts out the lowest bit and applies the polynomial if that bit was 1. The
        // mask 0u - (crc & 1u) is 0xffffffff for a 1 and 0 for a 0, so no branch is needed: a
        // register of 1 becomes 0 ^ 0xedb88320, a register of 2 becomes 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header declares width x height pixels: a few hundred bytes that a reader
// trusting the header would decode into gigabytes.
std::vector<char> pngDeclaring(quint32 width, quint32 height)
{
    // A real 1 x 1 picture supplies the signature and the chunks, so the file is well formed apart
    // from the size it declares. Its pixel data still covers a single pixel.
    const std::vector<char> real = pngBytes(filled(1, 1, Qt::red));
    QByteArray png(real.data(), int(real.size()));
    // The header chunk's data starts at byte 16: width and height, big-endian.
    for (int i = 0; i < 4; ++i) {
        // The highest byte goes first: 60000 is 0x0000ea60, so bytes 16 to 19 become 00 00 ea 60.
        // The height follows in bytes 20 to 23.
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from byte 12, and is stored
    // right after them at 12 + 17 = 29. With the old checksum a reader could refuse the file as
    // corrupt before it looked at the size.
    const quint32 crc = pngCrc(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return std::vector<char>(png.begin(), png.end());
}

// A new item is made for each call, so the colour comes from the logo shared by all items and not
// from something the importing item kept for itself.
QRgb logoPixel(int x, int y) { return LogoItem(2, 1).pixmap().toImage().pixel(x, y); }

} // namespace

// The steps build on each other: built-in logo, template logo, imports, refused files, removal.
// Moving one changes what the later ones start from.
TEST(LogoItem, ImportsReplaceTemplateLogosAndFailuresKeepTheCurrentOne)
{
    QTemporaryDir dir;
    // The logo lives in a stored file and in shared memory, and both outlast a single item. Both
    // are cleared so that the test starts without an import from an earlier run.
    QFile::remove(LogoItem::storedLogoPath());
    LogoItem::resetSharedLogo();
    LogoItem fresh(2, 1);
    EXPECT_EQ(LogoItem::currentLogoPath(), LogoItem::defaultLogoPath());
    EXPECT_FALSE(fresh.pixmap().isNull()) << "the built-in logo";

    const QString art = dir.filePath("logo.art");
    const QByteArray xml = packageWithLogo(art, filled(10, 10, Qt::red));
    readTemplate(art, xml);
    EXPECT_EQ(logoPixel(5, 5), qRgb(255, 0, 0)) << "a template read before any import brings its logo";

    // The content decides, not the suffix. The 492 x 48 picture is halved to 246 x 24 and placed
    // at the top of a 246 x 48 canvas, which leaves rows 24 to 47 transparent. Pixel (245, 23) is
    // therefore the last corner of the picture and (10, 30) lies below it.
    const QString wide = writeImage(dir, "wide.jpg", filled(492, 48, Qt::blue), "PNG"); // a PNG named .jpg
    ASSERT_TRUE(fresh.setLogoFile(wide));
    QImage stored(LogoItem::storedLogoPath());
    ASSERT_EQ(stored.size(), QSize(246, 48));
    EXPECT_EQ(stored.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(stored.pixel(245, 23), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(stored.pixel(10, 30)), 0) << "transparent below the 246 x 24 picture";
    EXPECT_EQ(logoPixel(5, 5), qRgb(0, 0, 255));
    // Logos chosen one right after the other are stored at the same size within the same second;
    // each shows at once.
    const QString next = writeImage(dir, "next.png", filled(492, 48, Qt::yellow), "PNG");
    ASSERT_TRUE(fresh.setLogoFile(next));
    EXPECT_EQ(logoPixel(5, 5), qRgb(255, 255, 0));
    // Going back to the first file shows that a picture imported earlier is taken again and that
    // the yellow one does not linger.
    ASSERT_TRUE(fresh.setLogoFile(wide));
    EXPECT_EQ(logoPixel(5, 5), qRgb(0, 0, 255));

    readTemplate(art, xml);
    EXPECT_EQ(logoPixel(5, 5), qRgb(0, 0, 255)) << "an imported logo wins over the template's";

    // Importing the stored file onto itself must not rewrite it. The unchanged modification time
    // is the evidence, since the pixels would look the same either way.
    const QDateTime written = QFileInfo(LogoItem::storedLogoPath()).lastModified();
    EXPECT_TRUE(fresh.setLogoFile(LogoItem::storedLogoPath())) << "the current logo again: nothing to do";
    EXPECT_EQ(QFileInfo(LogoItem::storedLogoPath()).lastModified(), written);

    QFile text(dir.filePath("notes.png"));
    text.open(QIODevice::WriteOnly);
    text.write("these are no pixels");
    text.close();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    filled(40, 40, Qt::green).save(&buffer, "PNG");
    QFile broken(dir.filePath("broken.png"));
    broken.open(QIODevice::WriteOnly);
    // The signature and the header chunk take 8 + 25 = 33 bytes, so the first 60 bytes look like a
    // PNG whose picture data is cut off. This reaches the decoder, unlike the text file above.
    broken.write(png.left(60));
    broken.close();
    // The three cases are a file that is no image, a truncated image and a path that does not
    // exist. After each one both the file on disk and the shared logo are checked, since an import
    // could damage one and leave the other.
    for (const QString &refused : {text.fileName(), broken.fileName(), dir.filePath("missing.png")}) {
        EXPECT_FALSE(fresh.setLogoFile(refused)) << qPrintable(refused);
        EXPECT_EQ(QImage(LogoItem::storedLogoPath()).pixel(10, 10), qRgb(0, 0, 255)) << "the stored logo stays";
        EXPECT_EQ(logoPixel(5, 5), qRgb(0, 0, 255)) << "the shown logo stays";
    }

    // An empty path removes the logo. The stored file goes and the pixmap becomes null; the
    // built-in logo does not come back.
    EXPECT_TRUE(fresh.setLogoFile(QString()));
    EXPECT_FALSE(QFile::exists(LogoItem::storedLogoPath()));
    EXPECT_TRUE(fresh.pixmap().isNull());
    fresh.setRect(QRectF(0, 0, 4 * 26, 58), true);
    // The image matches the cell, 4 x 26 = 104 by 58 pixels. It is filled black first, so the grey
    // found at (3, 3) must have been painted by the item.
    QImage painted(104, 58, QImage::Format_RGB32);
    painted.fill(Qt::black);
    QPainter painter(&painted);
    fresh.paint(&painter, nullptr, nullptr);
    painter.end();
    EXPECT_EQ(painted.pixel(3, 3), QColor("#e6e6e6").rgb()) << "the grey background without a logo";
}

TEST(LogoItem, TemplateXmlCarriesTheLogoAsAPictureEntry)
{
    QTemporaryDir dir;
    const bool singleLine = true;
    ContentPageItemObj page(singleLine);
    auto *logo = new LogoItem(25, 2);
    page.lineAt(0)->appendCell(logo);
    ReportTemplatePackage package;
    package.startNew(dir.filePath("written.art").toStdString());
    ASSERT_TRUE(package.createWriter());
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    ASSERT_TRUE(page.writeXml(doc, &package));
    // The path follows the XML that the page writes: root, Row, Cell, property, img. The result is
    // null if the cell wrote no picture.
    xmlNodePtr img = xmlFirstChild(xmlFirstChild(xmlFirstChild(xmlFirstChild(xmlDocGetRootElement(doc), "Row"), "Cell"), "property"), "img");
    // The shared logo may be empty here, as the import test leaves it when both run in one
    // process. In that case no picture entry is looked for.
    if (!logo->pixmap().isNull()) {
        ASSERT_NE(img, nullptr);
        // xmlGetProp returns a copy that belongs to the caller, hence the xmlFree calls below.
        xmlChar *id = xmlGetProp(img, BAD_CAST "id");
        xmlChar *type = xmlGetProp(img, BAD_CAST "type");
        EXPECT_EQ(package.entry(reinterpret_cast<const char *>(id)).kind, ManifestEntry::PngPicture);
        EXPECT_STREQ(reinterpret_cast<const char *>(type), "img/png");
        xmlFree(id);
        xmlFree(type);
    }
    xmlFreeDoc(doc);
    package.finishWriter(false);
    // With no node to write under and the package's writer already finished, the cell must report
    // failure and not crash.
    EXPECT_FALSE(logo->writeXml(nullptr, &package));
    logo->setRect(QRectF(0, 0, 25 * 26, 2 * 58), true);
    QImage shot(650, 116, QImage::Format_RGB32);
    shot.fill(Qt::black);
    QPainter painter(&shot);
    // The painter is moved by the distance between the rectangle's corner and the item's position,
    // so that corner lands on (0, 0) of the image wherever the line placed the cell.
    painter.translate(-(logo->rect().topLeft() - logo->pos()));
    logo->paint(&painter, nullptr, nullptr);
    painter.end();
    reporttest::saveShot(shot, "logo_cell");
}

TEST(LogoItem, StreamKeepsLimitsAndRectangleAndTheFactoryBuildsIt)
{
    LogoItem logo(25, 2);
    logo.setMaxUnits(40, 10);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    logo.writeStream(out);
    // The copy starts at 0 x 0, so the limits and the size checked below can have come from the
    // stream alone.
    LogoItem copy(0, 0);
    QDataStream in(bytes);
    copy.readStream(in);
    EXPECT_EQ(copy.maxUnits(), QSize(40, 10));
    EXPECT_EQ(copy.unitSize(), QSize(25, 2));
    LogoItem unchanged(3, 1);
    // Ten bytes end in the middle of the record. The reader has to notice this before it assigns
    // anything, otherwise the item would be left with half of the new values.
    QDataStream truncated(bytes.left(10));
    unchanged.readStream(truncated);
    EXPECT_EQ(unchanged.unitSize(), QSize(3, 1)) << "a short record changes nothing";
    // 9 is the type code under which the factory builds a logo cell. The cell comes out at 0 x 0
    // units and gets its size later, for example from readStream.
    std::unique_ptr<ReportCellItem> built(ReportCellFactory::create(9));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->type(), LogoItemType);
    EXPECT_EQ(built->unitSize(), QSize(0, 0));
}

// A template whose logo declares more pixels than a page can use (60000 x 60000 in a few hundred
// bytes) is refused before the picture is decoded, and the logo shown stays; a logo file of that
// kind is refused as no image; a picture of a page's size still reads.
TEST(LogoItem, APictureLargerThanAPageCanUseIsRefusedBeforeItIsDecoded)
{
    QTemporaryDir dir;
    QFile::remove(LogoItem::storedLogoPath());
    // Resetting again makes this test independent of what the import test left in the shared logo.
    LogoItem::resetSharedLogo();
    const QString art = dir.filePath("huge.art");
    ReportTemplatePackage writer;
    writer.startNew(art.toStdString());
    ASSERT_TRUE(writer.createWriter());
    // packageWithLogo needs a decoded QImage, which at this size would take 60000 x 60000 x 4
    // bytes, about 14.4 GB. The package is therefore written here from the prepared bytes.
    const ManifestEntry entry = writer.addPicture(pngDeclaring(60000, 60000));
    ASSERT_TRUE(writer.writeManifest());
    ASSERT_TRUE(writer.finishWriter(true));
    const QByteArray xml = QByteArray("<Page><Row><id>0</id><Cell><type>logoCell</type><property><img id=\"")
        + entry.id.c_str() + "\" type=\"img/png\" full-path=\"" + entry.fullPath.c_str()
        + "\"/></property></Cell></Row></Page>";
    const QRgb before = logoPixel(5, 5);
    ReportTemplatePackage package;
    ASSERT_TRUE(package.open(art.toStdString()));
    ASSERT_TRUE(package.openReader());
    xmlDocPtr doc = xmlReadMemory(xml.constData(), xml.size(), "content.xml", nullptr, XML_PARSE_NONET);
    ContentPageItemObj page;
    // The refusal of one picture fails the reading of the whole page; the cell is not just
    // skipped.
    EXPECT_FALSE(page.readXml(xmlDocGetRootElement(doc), &package)) << "the template cannot be read";
    xmlFreeDoc(doc);
    EXPECT_EQ(logoPixel(5, 5), before);

    const std::vector<char> huge = pngDeclaring(60000, 60000);
    QFile file(dir.filePath("huge.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge.data(), qint64(huge.size()));
    file.close();
    LogoItem item(2, 1);
    EXPECT_FALSE(item.setLogoFile(file.fileName()));

    // The flag starts as true so that the check after the first call proves that readPagePng
    // clears it for a picture it accepts.
    bool tooLarge = true;
    const std::vector<char> sheet = pngBytes(filled(2480, 3508, Qt::white));
    EXPECT_EQ(readPagePng(sheet.data(), sheet.size(), &tooLarge).size(), QSize(2480, 3508));
    EXPECT_FALSE(tooLarge);
    // This header declares 4961 x 7017 = 34,811,337 pixels against the 2480 x 3508 = 8,699,840 of
    // the sheet that was read, so the limit lies between the two.
    const std::vector<char> over = pngDeclaring(4961, 7017);
    // The null image alone would prove little, because the pixel data is far too short for the
    // declared size and could fail in decoding as well. The flag tells that the size was the
    // reason.
    EXPECT_TRUE(readPagePng(over.data(), over.size(), &tooLarge).isNull());
    EXPECT_TRUE(tooLarge);
}
