// Painting entities rendered into images: handle squares, frames, pictures, caret, colour bar and the
// picture-provider fallback.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ReportModelResources.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/NodeEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PromptEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/lineBreakEntity.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// White is the background that isWhite tests against, so a pixel the painting leaves alone still
// compares equal to 255, 255, 255.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so the fill has to come before painting or reading.
    image.fill(Qt::white);
    return image;
}

// Paints entity into a white image of w x h, the painter scaled by zoom.
QImage render(ShapeEntity &entity, int w, int h, qreal zoom = 1)
{
    QImage image = blank(w, h);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    entity.paint(&painter, nullptr, nullptr);
    return image;
}

bool isWhite(const QImage &image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

// Pixels of image inside area that differ from colour.
int pixelsOtherThan(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, so <= visits
    // exactly width x height pixels: QRect(2, 2, 48, 146) covers columns 2 to 49 and rows 2 to
    // 147. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != colour ? 1 : 0;
    return count;
}

// Device pixels of column x that are not white, between rows y0 and y1.
int paintedRun(const QImage &image, int y, int x0, int x1)
{
    // Counts along row y from x0 up to but not including x1; the painted pixels need not be
    // adjacent.
    int run = 0;
    for (int x = x0; x < x1; ++x)
        run += isWhite(image, x, y) ? 0 : 1;
    return run;
}

// Stands in for the supplier of the picture. Its pixmap starts null, which sends the entity down
// its fallback path until a test assigns one.
class Provider : public OutputPixmap
{
public:
    QPixmap picture;
    QPixmap sourcePixmap() const override { return picture; }
};

} // namespace

// With a pen 2 wide the default style has a shape 12 units narrower than the bounding rectangle;
// the Plain style widens the shape to the full bounding width. The widths are not round numbers,
// hence the tolerance.
TEST(NodeEntity, SquaresFollowThePenWidth)
{
    NodeEntity node;
    node.setPen(QPen(Qt::blue, 2));
    EXPECT_NEAR(node.boundingRect().width(), 21.707, 1e-3);
    EXPECT_NEAR(node.boundingRect().center().x(), 0, 1e-9);
    EXPECT_NEAR(node.shape().boundingRect().width(), 9.707, 1e-3);
    node.setStyle(NodeEntity::Plain);
    EXPECT_NEAR(node.shape().boundingRect().width(), 21.707, 1e-3);
}

TEST(NodeEntity, HighlightedBracketsDrawOutsideTheInnerSquare)
{
    NodeEntity node;
    node.setPen(QPen(Qt::blue, 2));
    QImage plain = blank(40, 40), bracketed = blank(40, 40);
    for (QImage *image : {&plain, &bracketed}) {
        // One node serves both images, so the flag is set on each pass; the address of the image
        // decides which one gets the highlight.
        node.setHighlighted(image == &bracketed);
        QPainter painter(image);
        // The node is centred on its own origin, so the shift puts the whole square inside the 40
        // x 40 image. Pixel (12, 9) is then item position (-8, -11), at the upper rim of a square
        // reaching about 10.85 from the centre.
        painter.translate(20, 20);
        node.paint(&painter, nullptr, nullptr);
    }
    EXPECT_FALSE(isWhite(plain, 20, 20));
    EXPECT_TRUE(isWhite(plain, 12, 9)) << "no brackets without highlight";
    EXPECT_FALSE(isWhite(bracketed, 12, 9)) << "corner bracket of the outer square";
    reporttest::saveShot(bracketed.scaled(160, 160), "node_entity_bracketed");
}

TEST(RectEntity, NormalisesItsCornersAndStaysTwoDevicePixelsWide)
{
    RectEntity frame;
    frame.setPen(QPen(QColor("#078DF5")));
    // The lower right corner comes first on purpose: rect() must still answer a positive width and
    // height. The shape reaches 2 beyond each side, so 10 becomes 14.
    frame.setPolygon(QPolygonF(QVector<QPointF>{{10, 10}, {0, 0}}));
    EXPECT_EQ(frame.rect(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(frame.shape().boundingRect(), QRectF(-2, -2, 14, 14));
    frame.setPolygon(QPolygonF(QVector<QPointF>{{50, 50}, {10, 10}}));
    for (qreal zoom : {1.0, 2.0}) {
        const QImage image = render(frame, 130, 130, zoom);
        // Row 30 crosses the frame between its top at 10 and its bottom at 50. The scan stops at
        // 20 x zoom, so it meets only the left edge, and a count of 2 at both zooms shows that the
        // line width does not scale with the painter.
        const int y = int(30 * zoom);
        EXPECT_EQ(paintedRun(image, y, 0, int(20 * zoom)), 2) << "left edge at zoom " << zoom;
        EXPECT_TRUE(isWhite(image, int(30 * zoom), y)) << "no fill";
    }
    frame.setDashed(true);
    reporttest::saveShot(render(frame, 60, 60), "rect_entity_dashed");
}

TEST(PixmapEntity, ScalesTheSourceAndPaintsNothingWithoutOne)
{
    PixmapEntity entity;
    entity.setRectCorners(QRectF(5, 5, 20, 10));
    // Rendered before a source is set, the image must equal an untouched page pixel for pixel.
    const QImage nothing = render(entity, 30, 20);
    EXPECT_EQ(nothing, blank(30, 20));
    QPixmap red(4, 4);
    red.fill(Qt::red);
    entity.setSourcePixmap(red);
    // The 4 x 4 source is stretched over columns 5 to 24 and rows 5 to 14, so (24, 14) is the last
    // red pixel and (26, 14) lies outside.
    const QImage drawn = render(entity, 30, 20);
    EXPECT_EQ(drawn.pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(24, 14), qRgb(255, 0, 0));
    EXPECT_TRUE(isWhite(drawn, 26, 14));
    EXPECT_EQ(entity.scaledPixmap().size(), QSize(20, 10));
}

TEST(PromptEntity, CaretOf12x58HasTrianglesSixDeepAndALineBetween)
{
    PromptEntity caret;
    caret.setRectCorners(QRectF(0, 0, 12, 58));
    const QImage image = render(caret, 12, 58);
    // Column 6 is the middle of the 12 wide caret and is hit by both triangles and the line.
    // Column 1 is near the left rim, so it stays white wherever only the thin line is drawn.
    EXPECT_FALSE(isWhite(image, 6, 1)) << "top triangle";
    EXPECT_FALSE(isWhite(image, 6, 30)) << "line";
    EXPECT_TRUE(isWhite(image, 1, 30));
    EXPECT_TRUE(isWhite(image, 1, 8)) << "the triangle ends 6 pixels down";
    EXPECT_FALSE(isWhite(image, 6, 56)) << "bottom triangle";
    reporttest::saveShot(image.scaled(48, 232), "prompt_entity");
}

TEST(UseOutputPixmapEntity, FallsBackToGreyAndTheCentredDefaultPicture)
{
    Provider provider;
    UseOutputPixmapEntity entity(&provider);
    entity.setRectCorners(QRectF(0, 0, 200, 150));
    // The provider still holds a null pixmap here, so this render shows the grey ground and the
    // default picture.
    const QImage fallback = render(entity, 200, 150);
    EXPECT_EQ(fallback.pixel(3, 3), QColor("#e6e6e6").rgb());
    const QRgb grey = QColor("#e6e6e6").rgb();
    EXPECT_EQ(pixelsOtherThan(fallback, QRect(2, 2, 48, 146), grey), 0) << "the left margin stays grey";
    // The area is centred in 200 x 150: 52 + 96 / 2 = 100 and 39 + 72 / 2 = 75. The threshold only
    // asks that something visible is there, not for particular pixels.
    EXPECT_GT(pixelsOtherThan(fallback, QRect(52, 39, 96, 72), grey), 200) << "the default picture in the middle";
    reporttest::saveShot(fallback, "use_output_pixmap_fallback");

    entity.setRectCorners(QRectF(0, 0, 40, 30));
    const QImage small = render(entity, 40, 30);
    EXPECT_GT(pixelsOtherThan(small, QRect(0, 0, 40, 30), grey), 50) << "scaled down into a small rectangle";
    // A count of 1200 pixels that differ from white means the fallback covers the whole rectangle.
    EXPECT_EQ(pixelsOtherThan(small, QRect(0, 0, 40, 30), qRgb(255, 255, 255)), 40 * 30) << "nothing outside it";

    provider.picture = QPixmap(10, 10);
    provider.picture.fill(Qt::green);
    // The entity is not told about the new picture, so it has to pick it up from the provider
    // again. Pixel (12, 12) lies outside the 10 x 10 picture and must be neither green nor
    // fallback grey.
    const QImage shown = render(entity, 40, 30);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(isWhite(shown, 12, 12)) << "drawn at its own size from the top-left";
}

TEST(PseudoColorEntity, DrawsTheBarBetweenItsCaptions)
{
    PseudoColorEntity bar;
    bar.setRectCorners(QRectF(0, 0, 78, 300));
    bar.setTopText("40.0");
    bar.setBottomText("10.0");
    QPixmap palette(1, 64);
    palette.fill(Qt::yellow);
    bar.setSourcePixmap(palette);
    const QImage image = render(bar, 78, 300);
    // Row 150 is halfway down, away from the captions. Column 2 shows the dark ground beside the
    // bar and column 40 the palette, a single column of pixels stretched across the bar.
    EXPECT_EQ(image.pixel(2, 150), qRgb(31, 36, 44));
    EXPECT_EQ(image.pixel(40, 150), qRgb(255, 255, 0));
    reporttest::saveShot(image, "pseudo_color_entity");
}

// The marker is the line-break picture of the resources, stretched to 64 x 64 without smoothing:
// every pixel is the picture's pixel at the same place, laid over the white page by its alpha.
TEST(LineBreakEntity, DrawsItsSymbol)
{
    lineBreakEntity marker;
    marker.setRectCorners(QRectF(0, 0, 64, 64));
    const QImage image = render(marker, 64, 64);
    // The test opens the picture by its resource path itself, so this call has to come before the
    // QImage below.
    ensureReportModelResources();
    QImage symbol(QStringLiteral(":/Editor/ExportReportWidget/Images/ExportReportWidget/line_break.ico"));
    ASSERT_FALSE(symbol.isNull());
    // This format keeps colours unmultiplied, as the blend below multiplies by alpha itself.
    symbol = symbol.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Integer division picks the nearest source pixel without leaving the picture: for a
            // width of 32, x = 63 gives 63 * 32 / 64 = 31.
            const QRgb s = symbol.pixel(x * symbol.width() / 64, y * symbol.height() / 64);
            // Blends one channel over white, with 127 added so that the division rounds to the
            // nearest value. Channel 0 at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
            const auto over = [&](int channel) { return (channel * qAlpha(s) + 255 * (255 - qAlpha(s)) + 127) / 255; };
            const QRgb drawn = image.pixel(x, y);
            // The page image stores premultiplied 8-bit channels, so rounding may differ slightly
            // from this formula; 2 steps are allowed.
            ASSERT_NEAR(qRed(drawn), over(qRed(s)), 2) << x << ", " << y;
            ASSERT_NEAR(qGreen(drawn), over(qGreen(s)), 2) << x << ", " << y;
            ASSERT_NEAR(qBlue(drawn), over(qBlue(s)), 2) << x << ", " << y;
            opaque += qAlpha(s) == 255 ? 1 : 0;
        }
    // A fully transparent picture would match a white page everywhere, so the comparison counts
    // only if enough pixels are opaque.
    EXPECT_GT(opaque, 64) << "the picture shows something";
}
