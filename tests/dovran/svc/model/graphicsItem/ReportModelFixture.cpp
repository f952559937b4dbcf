/*
 * Supplies the cells, scene and image helpers that the report model tests share. Two simple cell
 * classes build on the report's base cell, and a guard object puts one of them into the cell
 * factory for as long as it lives, so pages read from XML or streams can contain it. A scene with
 * a visible view shows a page and brings its layouts up to date on request. Items are rendered to
 * an image together with the scene point of its top left corner; counting dark pixels needs that
 * point and the same zoom.
 */
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QTest>

namespace reporttest {

namespace {

// A flat light box. Its lightness is (200 + 212) / 2 = 206, above the threshold of 128, so it adds
// nothing to a count of dark pixels.
class GreyBox : public Orlune::RectAreaEntity
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(rect(), QColor(200, 205, 212));
    }
};

} // namespace

TestCell::TestCell(int unitWidth, int kind, const QString &label)
    : Orlune::ReportCellItem(unitWidth, 1, 4, new GreyBox), m_kind(kind), m_label(label)
{
}

// Keeps the top left corner and the height; just the width follows from the number of units.
void TestCell::setUnitWidth(int units) { setRect(QRectF(rect().topLeft(), QSizeF(units * kUnitWidth, rect().height())), true); }

bool TestCell::writeXml(xmlNodePtr row, Orlune::ReportTemplatePackage *package)
{
    // Checked before the row is touched, so a refused write leaves no half-made cell element
    // behind.
    if (!row || !package)
        return false;
    xmlNodePtr property = appendCellElement(row);
    Orlune::xmlAppendTextChild(property, "label", m_label);
    return true;
}

bool TestCell::readXml(xmlNodePtr cell, Orlune::ReportTemplatePackage *package)
{
    // Without a "property" child or a package the label stays as it was.
    xmlNodePtr property = Orlune::xmlFirstChild(cell, "property");
    if (!property || !package)
        return false;
    m_label = Orlune::xmlText(Orlune::xmlFirstChild(property, "label"));
    return readProperty(property);
}

QDataStream &TestCell::writeStream(QDataStream &stream)
{
    // readStream takes the fields in this same order; change both together.
    stream << maxUnits() << minUnits() << rect() << m_label;
    return stream;
}

QDataStream &TestCell::readStream(QDataStream &stream)
{
    // Everything is read into locals and applied once the stream is known to be Ok, so a record
    // cut short changes nothing. The rectangle also goes through boundedCellRect before it is
    // used.
    QSize maximum, minimum;
    QRectF r;
    QString label;
    stream >> maximum >> minimum >> r >> label;
    if (stream.status() != QDataStream::Ok)
        return stream;
    setMaxUnits(maximum.width(), maximum.height());
    setMinUnits(minimum.width(), minimum.height());
    m_label = label;
    setRect(boundedCellRect(r), true);
    return stream;
}

PictureTestCell::PictureTestCell(int unitWidth, int unitHeight, const QPixmap &picture)
    : Orlune::ReportCellItem(unitWidth, unitHeight, 4, nullptr), m_picture(picture)
{
    // Set in the body because the entity takes the cell itself; by now the base class and the
    // picture are initialised.
    setContentEntity(new Orlune::PixmapWithCacheEntity(this));
}

Orlune::PixmapWithCacheEntity *PictureTestCell::cachedEntity() const
{
    // Valid as long as the entity installed by the constructor has not been replaced by one of
    // another type.
    return static_cast<Orlune::PixmapWithCacheEntity *>(contentEntity());
}

QPixmap gradientPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // Red grows from left to right and green from top to bottom, while blue alternates like a
    // chessboard: 0 at (0, 0), 255 at (1, 0). Neighbouring pixels therefore differ, and a shift or
    // smoothing shows. qMax keeps a picture one pixel wide or high from dividing by zero.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / qMax(1, size.width() - 1), (y * 255) / qMax(1, size.height() - 1),
                                      ((x ^ y) & 1) ? 255 : 0));
    return QPixmap::fromImage(image);
}

CellKinds::CellKinds()
    : m_logo(Orlune::ReportCellFactory::registerKind(9, []() { return new TestCell(2, 9); })),
      m_text(Orlune::ReportCellFactory::registerKind(37, []() { return new TestCell(4, 37); }))
{
}

CellKinds::~CellKinds()
{
    Orlune::ReportCellFactory::registerKind(9, m_logo);
    Orlune::ReportCellFactory::registerKind(37, m_text);
}

Orlune::ReportTemplatePackage *emptyPackage()
{
    // One package for the whole run, built at the first call. Callers must not delete it, and
    // whatever is put into it is seen by later tests.
    static Orlune::ReportTemplatePackage package;
    return &package;
}

ShownScene::ShownScene(qreal zoom) : scene(new Orlune::ReportScene), view(new QGraphicsView)
{
    view->setScene(scene.get());
    view->scale(zoom, zoom);
    view->resize(600, 800);
    view->show();
    (void)QTest::qWaitForWindowExposed(view.get());
}

ShownScene::~ShownScene()
{
    // The view is detached first, so it does not follow the page being taken off while everything
    // is torn down.
    view->setScene(nullptr);
    if (scene->currentPage())
        scene->setCurrentPage(nullptr);
}

void ShownScene::show(Orlune::ReportPageItemObj *page)
{
    scene->setCurrentPage(page);
    settle();
}

void ShownScene::settle()
{
    // Activating a layout applies pending geometry now instead of waiting for its event. The
    // isWidget check makes the cast valid, since just widgets have a layout; events posted on the
    // way are handled afterwards.
    for (QGraphicsItem *item : scene->items())
        if (item->isWidget())
            if (QGraphicsLayout *layout = static_cast<QGraphicsWidget *>(item)->layout())
                layout->activate();
    QApplication::processEvents();
}

QString lineLayoutText(const Orlune::ReportLineItemObj *line)
{
    // A cell of 2 units, one of 4 and a prompt give "2 4 P"; a line break is written as "|".
    QStringList parts;
    for (int i = 0; i < line->itemCount(); ++i) {
        QGraphicsItem *item = line->itemAt(i);
        if (item->type() == Orlune::PromptItemType)
            parts << "P";
        else if (item->type() == Orlune::LineBreakItemType)
            parts << "|";
        else
            parts << QString::number(static_cast<Orlune::ReportCellItem *>(line->cellAt(i))->unitSize().width());
    }
    return parts.join(' ');
}

void saveShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("KELDRA_BINARY_DIR", QDir::currentPath()) + "/shots/report_model";
    QDir().mkpath(folder);
    image.save(folder + "/" + name + ".png");
}

int darkPixelsIn(const QImage &shot, QPointF origin, qreal zoom, const QGraphicsItem *item, qreal inset)
{
    const QRectF scene = item->sceneBoundingRect().adjusted(inset, inset, -inset, -inset);
    // With zoom 0.5 and origin (90, 40), a 40 x 20 item at (100, 50) covers pixels from (5, 5), 20
    // x 10 in size. The part outside the image is cut off; with no overlap the loops do not run
    // and the count is 0.
    const QRect area = QRectF((scene.topLeft() - origin) * zoom, scene.size() * zoom).toAlignedRect() & shot.rect();
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += shot.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    return dark;
}

QImage renderItem(QGraphicsItem *item, qreal zoom, qreal margin, QPointF *origin)
{
    QGraphicsScene own;
    // An item already in a scene is rendered there, along with whatever else lies in the area; one
    // without is lent to a scene of its own.
    const bool borrowed = item->scene() == nullptr;
    // Adding a child to a scene its parent is not in takes it from the parent, which would then
    // neither show nor delete it; it goes back afterwards.
    QGraphicsItem *const parent = item->parentItem();
    if (borrowed)
        own.addItem(item);
    const QRectF area = item->sceneBoundingRect().adjusted(-margin, -margin, margin, margin);
    if (origin)
        *origin = area.topLeft();
    QImage shot((area.size() * zoom).toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and white ones are never counted as dark.
    shot.fill(Qt::white);
    QPainter painter(&shot);
    item->scene()->render(&painter, QRectF(shot.rect()), area);
    painter.end();
    if (borrowed) {
        // Must happen before the local scene is destroyed, because a scene deletes the items it
        // still holds.
        own.removeItem(item);
        item->setParentItem(parent);
    }
    return shot;
}

} // namespace reporttest
