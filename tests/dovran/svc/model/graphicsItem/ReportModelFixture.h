#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/OutputPixmap.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "support/QtPrinters.h"

#include <QGraphicsView>
#include <QImage>
#include <QString>
#include <memory>

// Readable gtest failure output for the geometry types.
inline void PrintTo(const QRectF &r, std::ostream *os)
{
    *os << "QRectF(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QPointF &p, std::ostream *os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSizeF &s, std::ostream *os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << " x " << s.height(); }

namespace Orlune {
class ContentPageItemObj;
class ReportLineItemObj;
class ReportPageItemObj;
class ReportScene;
class ReportTemplatePackage;
} // namespace Orlune

namespace reporttest {

// A plain cell for the model tests: a grey box of a given width in units that persists its units,
// rectangle and a label. Registered for the kinds of the text unit (37) and logo (9) cells while a
// CellKinds object lives, as the real cells register themselves.
class TestCell : public Orlune::ReportCellItem
{
public:
    explicit TestCell(int unitWidth = 4, int kind = 37, const QString &label = QString());

    int cellKind() const override { return m_kind; }
    std::string typeName() const override { return m_kind == 9 ? "logoCell" : "textUnitCell"; }
    bool writeXml(xmlNodePtr row, Orlune::ReportTemplatePackage *package) override;
    bool readXml(xmlNodePtr cell, Orlune::ReportTemplatePackage *package) override;
    QDataStream &writeStream(QDataStream &stream) override;
    QDataStream &readStream(QDataStream &stream) override;

    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // Sets the width in units through the cell's own setRect.
    void setUnitWidth(int units);

private:
    int m_kind;
    QString m_label;
};

// A picture cell for the cached-entity tests and the benchmark: its content entity is a
// PixmapWithCacheEntity over the picture it provides.
class PictureTestCell : public Orlune::ReportCellItem, public Orlune::OutputPixmap
{
public:
    PictureTestCell(int unitWidth, int unitHeight, const QPixmap &picture);

    QPixmap sourcePixmap() const override { return m_picture; }
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }
    Orlune::PixmapWithCacheEntity *cachedEntity() const;
    void setPicture(const QPixmap &picture) { m_picture = picture; }

private:
    QPixmap m_picture;
};

// A picture of size with a colour gradient, so scaled copies differ from smooth ones.
QPixmap gradientPicture(const QSize &size);

// Registers TestCell for kinds 9 and 37 for its lifetime, then gives the kinds back their cells.
class CellKinds
{
public:
    CellKinds();
    ~CellKinds();

private:
    Orlune::ReportCellFactory::Creator m_logo;
    Orlune::ReportCellFactory::Creator m_text;
};

// An empty template package (no archive) for the cells that do not store pictures.
Orlune::ReportTemplatePackage *emptyPackage();

// A report scene shown in an offscreen view at a fixed zoom, with a page made current.
struct ShownScene
{
    std::unique_ptr<Orlune::ReportScene> scene;
    std::unique_ptr<QGraphicsView> view;

    explicit ShownScene(qreal zoom = 0.25);
    ~ShownScene();
    void show(Orlune::ReportPageItemObj *page);
    // Lays out every pending layout of the scene's widgets.
    void settle();
};

// Widths in units of a line's layout items, caret "P", marker "|".
QString lineLayoutText(const Orlune::ReportLineItemObj *line);

// Saves image under the build's shots folder for a person to look at.
void saveShot(const QImage &image, const QString &name);

// item (in scene, or in a scene of its own for the call) painted on white at zoom, with margin
// scene pixels around its scene bounding rectangle; origin gets the scene point drawn at (0, 0).
QImage renderItem(QGraphicsItem *item, qreal zoom, qreal margin = 10, QPointF *origin = nullptr);
// Dark pixels (lightness below 128) of a shot that renderItem made at zoom, with its top-left at
// origin in the scene, inside an item's scene bounding rectangle shrunk by inset on each side:
// a cell's text without its borders.
int darkPixelsIn(const QImage &shot, QPointF origin, qreal zoom, const QGraphicsItem *item, qreal inset = 6);

} // namespace reporttest
