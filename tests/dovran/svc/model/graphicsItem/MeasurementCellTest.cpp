// The measurement cell with its colour bar and name item: placement, range labels in the set
// temperature unit, visibility through XML and streams, notifications of the linked cells.
#include "ReportModelFixture.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"
#include "dovran/svc/model/graphicsItem/PseudoColorCellItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Orlune;

namespace {

// A page with one measurement cell of 20 x 6 units, laid out and ready to be checked. The cell is
// put in the page's first line, and the tests reach its bar and its name through it.
struct MeasurementPage
{
    // Members are initialised in the order of declaration, so this must stay above the page that
    // is built from it.
    const bool singleLine = true;
    ContentPageItemObj page{singleLine};
    RadiometricCellItem *cell = new RadiometricCellItem;

    MeasurementPage()
    {
        page.lineAt(0)->appendCell(cell);
        // One unit is 26 wide and 58 high, which makes the cell 520 x 348. Activating the layout
        // places everything at once; otherwise the positions would wait for the event loop, which
        // these tests do not run.
        cell->setRect(QRectF(0, 0, 20 * 26, 6 * 58), true);
        page.layout()->activate();
    }
};

// Counts notifications, so a test can tell one update from none or from several.
class Watcher : public IObserver<RadiometricCellItem>
{
public:
    void update(RadiometricCellItem *) override { ++updates; }
    int updates = 0;
};

} // namespace

TEST(MeasurementCell, ColourBarAndNameHangOnThePicture)
{
    MeasurementPage m;
    RadiometricCellItem fresh;
    EXPECT_EQ(fresh.unitSize(), QSize(0, fresh.nameItem()->unitSize().height())) << "before its first setRect";
    PseudoColorCellItem *bar = m.cell->colourBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->linkedCell(), m.cell);
    EXPECT_FALSE(bar->flags() & QGraphicsItem::ItemIsSelectable);
    const QRectF content = m.cell->contentEntity()->rect();
    // The bar is 78 wide, which is 3 units of 26. It touches the right edge of the picture area
    // and has the same height, while the name starts at the lower left corner.
    EXPECT_EQ(bar->rect().width(), 78);
    EXPECT_EQ(bar->rect().height(), content.height());
    EXPECT_EQ(bar->rect().topLeft(), content.topRight());
    EXPECT_EQ(m.cell->nameItem()->rect().topLeft(), content.bottomLeft());
    // The cell was set to 20 units, and the bar adds 3.
    EXPECT_EQ(m.cell->unitSize().width(), 23) << "the bar's 3 units are counted";
    EXPECT_DOUBLE_EQ(m.cell->colourBarWidth(), 78);

    m.cell->nameItem()->setName("main.jpg");
    QGraphicsScene scene;
    scene.addItem(&m.page);
    // The extra 120 and 80 leave room on the right and below, where the bar and the name hang. The
    // image has the same size as the area, so the scene is drawn without scaling.
    const QRectF area = m.cell->sceneBoundingRect().adjusted(0, 0, 120, 80);
    QImage shot(area.size().toSize(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    scene.render(&painter, QRectF(shot.rect()), area);
    painter.end();
    // A scene deletes the items it still holds when it is destroyed. The page is a member of m, so
    // it has to leave the scene first or it would be destroyed twice.
    scene.removeItem(&m.page);
    reporttest::saveShot(shot, "measurement_cell");
}

TEST(MeasurementCell, RangeLabelsFollowTheTemperatureUnit)
{
    MeasurementPage m;
    PseudoColorCellItem *bar = m.cell->colourBar();
    // One temperature, zero Celsius, written in three units: 32.0, 0.0 and 273.15. The cell has no
    // picture, and both ends of the bar are expected to show this same value.
    const std::vector<std::pair<int, QString>> cases = {{2, formatNumber(32.0, 1) + tempUnitText(2)},
                                                        {0, formatNumber(0.0, 1) + tempUnitText(0)},
                                                        {1, formatNumber(273.15, 1) + tempUnitText(1)}};
    for (const auto &c : cases) {
        // The setting is stored before the cell is told, so the setting and the argument agree
        // whichever of them the cell reads.
        InternationalSetting().setValue(SettingKeys::kTempUnit, c.first);
        m.cell->tempUnitChanged(InternationalSetting::TempCelsius, InternationalSetting::TempUnitEnum(c.first));
        EXPECT_EQ(bar->barEntity()->topText(), c.second) << "unit " << c.first;
        EXPECT_EQ(bar->barEntity()->bottomText(), c.second) << "unit " << c.first;
    }
    // The setting outlives this test, so it is put back to 0 for the tests that follow.
    InternationalSetting().setValue(SettingKeys::kTempUnit, 0);
}

TEST(MeasurementCell, NotificationsClearTheBarAndKeepItsVisibility)
{
    MeasurementPage m;
    m.cell->setColourBarVisible(false);
    Watcher watcher;
    m.cell->ISubject<RadiometricCellItem>::attach(&watcher);
    // Preparing the page makes the cell notify its observers once. That same pass refreshes the
    // bar, and it must not show a bar that was hidden.
    EXPECT_TRUE(m.page.prepare());
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_FALSE(m.cell->colourBar()->isVisibleTo(m.cell)) << "a hidden bar stays hidden";
    EXPECT_TRUE(m.cell->colourBar()->barEntity()->sourcePixmap().isNull()) << "no data: the bar is cleared";
    // The watcher is destroyed before the page, so it is detached here and the cell keeps no
    // pointer to a dead observer.
    m.cell->ISubject<RadiometricCellItem>::detach(&watcher);
}

TEST(MeasurementCell, VisibilitiesThroughXmlAndStream)
{
    MeasurementPage m;
    // Both parts are hidden, which differs from the state of a new cell, so a value that gets lost
    // on the way shows up after reading.
    m.cell->setColourBarVisible(false);
    m.cell->nameItem()->setVisible(false);
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    ASSERT_TRUE(m.page.writeXml(doc, reporttest::emptyPackage()));
    ContentPageItemObj fromXml;
    ASSERT_TRUE(fromXml.readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage()));
    xmlFreeDoc(doc);
    auto *read = static_cast<RadiometricCellItem *>(fromXml.radiometricCells().first());
    EXPECT_FALSE(read->colourBarVisible());
    EXPECT_FALSE(read->nameItem()->isVisibleTo(read)) << "the name's visibility survives XML";

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // readStream starts with this number, which the page's writeStream does not write itself.
    // Without it the reader would take the first bytes of the page for it.
    out << qint32(3);
    m.page.writeStream(out);
    ContentPageItemObj fromStream;
    QDataStream in(bytes);
    fromStream.readStream(in);
    auto *streamed = static_cast<RadiometricCellItem *>(fromStream.radiometricCells().first());
    EXPECT_FALSE(streamed->colourBarVisible());
    EXPECT_TRUE(streamed->nameItem()->isVisibleTo(streamed)) << "the stream does not carry the name's visibility";
}

TEST(MeasurementCell, DeletingItLeavesLinkedPicturesUnlinked)
{
    MeasurementPage m;
    auto *picture = new PictureUnitItem;
    m.page.lineAt(0)->appendCell(picture);
    picture->setLinkedCell(m.cell);
    // Linking the same cell twice must not leave a second registration behind that survives the
    // deletion below.
    picture->setLinkedCell(m.cell);
    // The cell is taken out of its line before it is deleted, so the page does not reach for it
    // when it is destroyed. The picture has to learn of the deletion through the link alone.
    m.page.lineAt(0)->removeCell(m.cell);
    delete m.cell;
    EXPECT_EQ(picture->linkedCell(), nullptr);
}
