// Picture cells: loading by content, the untrusted template path, picture types, the link to a
// measurement cell in XML and streams, the name under the picture.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <sys/stat.h>

using namespace Orlune;

namespace {

// The format is given by hand, so the file holds a PNG whatever ending the name has. One flat
// colour lets the tests recognise the picture from a single pixel, even when it is scaled.
QString writePng(const QTemporaryDir &dir, const QString &name, QColor colour = Qt::darkCyan)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// A content page with a measurement cell in line 0 and a picture cell of kind Cell in line 1.
template <class Cell>
struct PicturePage
{
    ContentPageItemObj page;
    RadiometricCellItem *measurement = new RadiometricCellItem;
    Cell *picture = new Cell;

    PicturePage()
    {
        page.lineAt(0)->appendCell(measurement);
        measurement->setRect(QRectF(0, 0, 10 * 26, 6 * 58), true);
        page.lineAt(1)->appendCell(picture);
        // 312 wide and 232 high, set after the cell has joined its line.
        picture->setRect(QRectF(0, 0, 12 * 26, 4 * 58), true);
    }
};

} // namespace

TEST(PictureUnitItem, LoadsByContentAndRefusesWhatIsNoRegularImageFile)
{
    QTemporaryDir dir;
    const QString disguised = writePng(dir, "photo.jpg");
    EXPECT_FALSE(PictureUnitItem::loadPictureFile(disguised).isNull()) << "a PNG named .jpg";
    // Opening a pipe for reading blocks until somebody writes to it, so a loader that opened the
    // file before looking at its kind would hang the test here.
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(dir.filePath("folder.png"));
    QFile big(dir.filePath("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit, made by resizing so that the test need not fill the file itself.
    ASSERT_TRUE(big.resize(PictureUnitItem::kMaxPictureBytes + 1));
    big.close();
    // Apart from the pipe and the oversized file, these are a folder with a picture's ending, a
    // device that never runs out of bytes, a name that does not exist and an empty path. The
    // answer is a null picture in each case.
    for (const QString &refused : {fifo, dir.filePath("folder.png"), QString("/dev/zero"), big.fileName(),
                                   dir.filePath("missing.png"), QString()})
        EXPECT_TRUE(PictureUnitItem::loadPictureFile(refused).isNull()) << qPrintable(refused);
}

TEST(PictureUnitItem, PathSetsPictureAndNameAndAnEmptyPathClearsThem)
{
    QTemporaryDir dir;
    PicturePage<PictureUnitItem> p;
    // Setting the path reads the file at once, so picture and name can be checked without waiting.
    // Later repaints take another route, through a worker.
    p.picture->setPicturePath(writePng(dir, "leak.png"));
    EXPECT_TRUE(p.picture->hasPicture());
    EXPECT_EQ(p.picture->shownName(), "leak.png");
    EXPECT_EQ(p.picture->nameItem()->name(), "leak.png");
    EXPECT_EQ(p.picture->visiblePictureName(), "leak.png");
    // The name sits below the picture and adds its own height to the four units of the picture, so
    // the cell grows by as much as the name needs.
    EXPECT_EQ(p.picture->unitSize().height(), 4 + p.picture->nameItem()->unitSize().height());
    p.picture->setPicturePath(QString());
    EXPECT_FALSE(p.picture->hasPicture());
    EXPECT_EQ(p.picture->shownName(), "");
}

TEST(PictureUnitItem, PictureTypesChooseThePicture)
{
    QTemporaryDir dir;
    const QString path = writePng(dir, "front.png");
    PicturePage<PictureUnitItem> linked;
    linked.picture->setPicturePath(path);
    linked.picture->setLinkedCell(linked.measurement);
    // Once the cell is linked, types 2 and 3 no longer show the file set by path. The measurement
    // cell here is new and has nothing loaded, so the result is an empty cell without a name.
    for (int type : {2, 3}) {
        linked.picture->setPictureType(type);
        linked.picture->refreshPicture();
        EXPECT_FALSE(linked.picture->hasPicture()) << "type " << type;
        EXPECT_EQ(linked.picture->shownName(), "") << "type " << type;
        EXPECT_TRUE(linked.picture->pixmap().isNull());
    }
    const bool singleLine = true;
    // The same type 3 with no measurement cell on the page: the file is shown, so the choice
    // depends on the page as well as on the type.
    ContentPageItemObj bare(singleLine);
    auto *alone = new PictureUnitItem;
    bare.lineAt(0)->appendCell(alone);
    alone->setPicturePath(path);
    alone->setPictureType(3);
    EXPECT_FALSE(alone->pixmap().isNull()) << "on a page without measurement cells any type shows its file";
    EXPECT_EQ(PictureUnitItem::pictureTypeOf("opticalAlignType"), 2);
    // The lookup goes by type name, not by number; a text it does not know, such as "7", gives 0.
    EXPECT_EQ(PictureUnitItem::pictureTypeOf("7"), 0);
    EXPECT_EQ(PictureUnitItem::pictureTypeName(5), "autoSelect");
}

TEST(PictureUnitItem, XmlKeepsTypeNameVisibilityGeometryAndLinkButNotThePicture)
{
    QTemporaryDir dir;
    PicturePage<PictureUnitItemV2> p;
    // The path is set on the source so that the copy's empty path below shows that XML leaves it
    // out.
    p.picture->setPicturePath(writePng(dir, "a.png"));
    p.picture->setPictureType(1);
    p.picture->nameItem()->setVisible(false);
    p.picture->setLinkedCell(p.measurement);
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    ASSERT_TRUE(p.page.writeXml(doc, reporttest::emptyPackage()));
    ContentPageItemObj copy;
    ASSERT_TRUE(copy.readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage()));
    xmlFreeDoc(doc);
    const QList<ReportCellItem *> pictures = copy.cellsOfType(PictureUnitItemV2Type);
    ASSERT_EQ(pictures.size(), 1);
    auto *read = static_cast<PictureUnitItemV2 *>(pictures.first());
    EXPECT_EQ(read->pictureType(), 1);
    // isVisibleTo looks no further up than the picture cell, so a hidden ancestor could not make
    // this pass by accident.
    EXPECT_FALSE(read->nameItem()->isVisibleTo(read));
    EXPECT_EQ(read->rect().size(), p.picture->rect().size());
    EXPECT_EQ(read->picturePath(), "");
    // The link has to point at the measurement cell of the page just read, not at the one it was
    // written from.
    EXPECT_EQ(read->linkedCell(), copy.radiometricCells().first());
}

TEST(PictureUnitItem, StreamRecordsKeepTheLinkAndTheV2PathOfType1)
{
    QTemporaryDir dir;
    const QString path = writePng(dir, "b.png");
    // The link survives with both types, the path just with type 1; type 0 comes back with an
    // empty path.
    for (int type : {0, 1}) {
        PicturePage<PictureUnitItemV2> p;
        p.picture->setPicturePath(path);
        p.picture->setPictureType(type);
        p.picture->setLinkedCell(p.measurement);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(0);
        p.picture->writeStream(out);

        // A fresh page with the same arrangement and no link, so the link found after reading
        // comes from the record.
        PicturePage<PictureUnitItemV2> copy;
        QDataStream in(bytes);
        in.setVersion(0);
        copy.picture->readStream(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_EQ(copy.picture->linkedCell(), copy.measurement) << "type " << type;
        EXPECT_EQ(copy.picture->picturePath(), type == 1 ? path : QString()) << "type " << type;
    }
}

TEST(PictureUnitItem, AStreamLinkToNoMeasurementCellLeavesTheCellAsItWas)
{
    PicturePage<PictureUnitItem> p;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The last two numbers are the link's line and position. Both streams use their default
    // version, so they agree with each other.
    out << QSize(30, 30) << QSize(2, 2) << QRectF(0, 0, 520, 232) << qint32(1) << qint32(1) << qint32(0);
    QDataStream in(bytes);
    p.picture->readStream(in);
    EXPECT_EQ(p.picture->linkedCell(), nullptr) << "line 1, position 0 is the picture cell itself";
    // Still 64 x 64 and not the 30 x 30 of the record: a link that does not lead to a measurement
    // cell stops the other fields from being applied too.
    EXPECT_EQ(p.picture->maxUnits(), QSize(64, 64));
    PictureUnitItem outside;
    QDataStream again(bytes);
    outside.readStream(again);
    // The position is 0, so the cell returns before it takes the first field.
    EXPECT_EQ(again.device()->pos(), 0) << "outside a page nothing is read";
}

TEST(PictureUnitItem, FactoryBuildsBothKindsAndTheCellPaints)
{
    std::unique_ptr<ReportCellItem> first(ReportCellFactory::create(8));
    std::unique_ptr<ReportCellItem> second(ReportCellFactory::create(25));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->type(), PictureUnitItemType);
    EXPECT_EQ(second->type(), PictureUnitItemV2Type);
    EXPECT_TRUE(second->isTypeOf(ReportCellItemWithLinkedPicType));

    QTemporaryDir dir;
    PicturePage<PictureUnitItem> p;
    p.picture->setPicturePath(writePng(dir, "shown.png", QColor(200, 60, 40)));
    const QRectF r = p.picture->rect();
    // 60 pixels higher than the cell, to leave room for what is drawn below the picture.
    QImage image(r.size().toSize() + QSize(0, 60), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // paint draws in the cell's own coordinates, while rect() includes the position. Taking pos()
    // off gives the local corner, and the translation moves that corner to pixel (0, 0).
    painter.translate(-(r.topLeft() - p.picture->pos()));
    p.picture->paint(&painter, nullptr, nullptr);
    painter.end();
    // The middle is covered by the picture even if its 64 x 48 proportions leave margins at the
    // sides.
    EXPECT_EQ(image.pixel(int(r.width() / 2), int(r.height() / 2)), qRgb(200, 60, 40));
    reporttest::saveShot(image, "picture_cell");
}

// A paint never reads the cell's file: the first paint after the cell was linked (which chooses its
// picture again, as on every page made from a template) and a paint that finds no copy at hand
// (the bounded pixmap cache let it go) draw what is at hand while a worker of the pool reads the
// file; the file's picture shows once it has arrived. The file is replaced after the cell took it,
// so a paint that read it would show the new picture at once.
TEST(PictureUnitItem, APaintDrawsWhatIsAtHandWhileAWorkerReadsTheFile)
{
    struct Case
    {
        const char *name;
        bool linked;
        bool copyAtHandGone;
    };
    const QColor before(200, 60, 40), after(40, 60, 200);
    // The two cases reach the same state by different ways: the first makes the cell choose its
    // picture again, the second empties the pixmap cache, which the whole process shares.
    for (const Case &c : {Case{"linked after it took its file", true, false}, Case{"no copy at hand", false, true}}) {
        QTemporaryDir dir;
        const QString path = writePng(dir, "leak.png", before);
        PicturePage<PictureUnitItem> p;
        p.picture->setPicturePath(path);
        if (c.linked)
            p.picture->setLinkedCell(p.measurement);
        if (c.copyAtHandGone)
            QPixmapCache::clear();
        writePng(dir, "leak.png", after);

        const qreal zoom = 0.5;
        QPointF origin;
        // Finds the pixel in the middle of the picture: scene point less origin, times zoom. The
        // origin is captured by reference and renewed by each rendering, so it belongs to the
        // image passed in.
        const auto centre = [&](const QImage &shot) {
            const QPointF scene = p.picture->mapToScene(p.picture->contentEntity()->rect().center());
            return QColor(shot.pixel(((scene - origin) * zoom).toPoint())).name();
        };
        const QImage first = reporttest::renderItem(&p.page, zoom, 10, &origin);
        // Just the new colour is ruled out. The first paint may show the old picture or an empty
        // area, depending on what was at hand.
        EXPECT_NE(centre(first), after.name()) << c.name << ": the paint read the file";
        // qWaitFor runs the event loop between attempts, which lets the worker's result reach the
        // cell. The page is rendered afresh for each attempt, for up to 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return centre(reporttest::renderItem(&p.page, zoom, 10, &origin)) == after.name(); }, 10000))
            << c.name << ": the picture read by the worker never showed";
        EXPECT_TRUE(p.picture->hasPicture()) << c.name;
        EXPECT_EQ(p.picture->shownName(), "leak.png") << c.name;
    }
}

// A file that has gone when the worker reads it leaves the cell empty, as an unreadable file does
// when it is read at once: grey, without a name.
TEST(PictureUnitItem, AFileGoneBeforeTheWorkerReadsItEmptiesTheCell)
{
    QTemporaryDir dir;
    const QString path = writePng(dir, "gone.png", QColor(200, 60, 40));
    PicturePage<PictureUnitItem> p;
    p.picture->setPicturePath(path);
    p.picture->setLinkedCell(p.measurement);
    // The cell took the picture before the file went, and linking made it choose again, so the
    // next read finds nothing.
    ASSERT_TRUE(QFile::remove(path));
    const qreal zoom = 0.5;
    QPointF origin;
    // The image is not needed: this paint is what starts the worker.
    reporttest::renderItem(&p.page, zoom, 10, &origin);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.picture->hasPicture(); }, 10000)) << "the cell kept its picture";
    EXPECT_EQ(p.picture->shownName(), "");
    const QImage shot = reporttest::renderItem(&p.page, zoom, 10, &origin);
    // A point 8 units inside the corner, 4 pixels at this zoom, stays clear of the edge while
    // testing the bare background.
    const QPointF corner = p.picture->mapToScene(p.picture->contentEntity()->rect().topLeft() + QPointF(8, 8));
    EXPECT_EQ(QColor(shot.pixel(((corner - origin) * zoom).toPoint())).name(), "#e6e6e6");
}

// The navigator entry of a page made from a template shows its picture cell's picture as far as
// the cell has it at hand: the entry's paint never reads the file either, and the picture a worker
// reads reaches it.
TEST(PictureUnitItem, ThePageEntryShowsWhatTheCellHasAtHand)
{
    QTemporaryDir dir;
    const QString path = writePng(dir, "entry.png", QColor(200, 60, 40));
    auto *page = new ContentPageItemObj;
    auto *picture = new PictureUnitItem;
    page->lineAt(1)->appendCell(picture);
    picture->setRect(QRectF(0, 0, 12 * 26, 4 * 58), true);
    // Built before the picture is set, so the entry has to learn about the later changes of the
    // cell by itself.
    ContentPageEntryItem entry(page);
    picture->setPicturePath(path);
    // Drops the copy read by setPicturePath; the file is then replaced, so the new colour can show
    // just through a later read.
    QPixmapCache::clear();
    const QString after = QColor(40, 60, 200).name();
    writePng(dir, "entry.png", QColor(after));
    const auto centre = [&entry] {
        const QImage shown = entry.displayPixmap().toImage();
        // A null image gives an empty string, which equals no colour name, so an entry without a
        // pixmap yet counts as not showing the new picture.
        return shown.isNull() ? QString() : QColor(shown.pixel(shown.rect().center())).name();
    };
    EXPECT_NE(centre(), after) << "the entry read the file";
    // The pixmap is asked for again on every attempt while the event loop runs, so the picture has
    // to arrive at the entry without the test touching the cell.
    EXPECT_TRUE(QTest::qWaitFor([&] { return centre() == after; }, 10000)) << "the picture read never reached the entry";
}
