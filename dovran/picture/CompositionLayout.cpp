/*
 * Works out rectangles and texts for the overlay of a picture without painting anything. The saved
 * and the report image share addColorBar and differ there in the number formatter they pass in;
 * the saved image then gets its labels, logo and, for partial discharge, the inset. Box widths
 * come from the given font metrics, so the painter has to use the same font for the texts to fit.
 * Boxes are appended in the order in which they have to be painted where they overlap.
 */
#include "dovran/picture/CompositionLayout.h"

#include "dovran/base/text/DischargeTexts.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureSnapshot.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <functional>

namespace Orlune {
namespace {

constexpr int kBarWidth = 20;
constexpr int kBarHeight = 300;
const QColor kTextBoxFill(0, 0, 0, 70);
const QColor kDischargeFill(100, 100, 100, 128);

QString translated(const char *id) { return QCoreApplication::translate("AudioImageCreator", id); }

// The macro only marks these ids for the translation tools. Its context has to equal the one in
// translated(), or the lookup finds no translation and returns the id itself.
const char *const kMaxLevelId = QT_TRANSLATE_NOOP("AudioImageCreator", "Max_MAIN_MAX_HT");
const char *const kPressureId = QT_TRANSLATE_NOOP("AudioImageCreator", "PressureName");
const char *const kPowerFrequencyId = QT_TRANSLATE_NOOP("AudioImageCreator", "PowerFrequencyName");
const char *const kDistanceId = QT_TRANSLATE_NOOP("AudioImageCreator", "Distance");

// Inclusive left, top, right, bottom as the layout rules give them.
QRect inclusiveRect(int left, int top, int right, int bottom)
{
    // Both corners belong to the rectangle, so 4..23 is 20 pixels high; this is why the callers
    // subtract 1 from left + width.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QString levelText(const PictureSnapshot &picture, float level, const std::function<QString(double)> &number)
{
    return picture.resultValid ? number(double(level)) + QStringLiteral("dB") : QStringLiteral("~ dB");
}

// QString::number ignores the locale, so the saved image has a decimal point everywhere, while
// localeNumber lets the report follow the user's locale.
QString pointNumber(double value) { return QString::number(value, 'f', 1); }

QString localeNumber(double value) { return AudioPubicFunc::numberText(value, 1); }

// The stored kPa in the unit of the setting, by the workstation's rounded factors.
double pressureInUnit(double kiloPascal, int unit)
{
    return UnitsSystem::convertPressure(UnitsSystem::PressureUnit(unit), UnitsSystem::PressureKPa, kiloPascal);
}

QString distanceValue(float metres, int unit)
{
    const QString symbol = lengthUnitText(unit);
    // A negative distance stands for no value and is shown as a tilde with the unit.
    if (metres < 0)
        return QStringLiteral("~") + symbol;
    return formatNumber(UnitsSystem::metresToLength(double(metres), unit), 1) + symbol;
}

// The colour bar and its maximum and minimum boxes, shared by the saved and the report image.
void addColorBar(CompositionLayout &layout, const PictureSnapshot &picture, QSize reference,
                 const QFontMetrics &metrics, const std::function<QString(double)> &number)
{
    // The bar is centred on the height; a height below the bar's gives a negative top, not a
    // wrapped-around one.
    const int x = reference.width() - 50;
    // For a 1280 x 1024 reference the bar covers x 1230..1249 and y 362..661, the maximum box y
    // 336..355 and the minimum box y 668..687, each 6 pixels away from the bar. A text wider than
    // the bar overhangs it evenly: 50 pixels start at 1230 - 15 = 1215.
    const int y = (reference.height() - kBarHeight) / 2;
    layout.colorBar = QRect(x, y, kBarWidth, kBarHeight);
    const QString maxText = levelText(picture, picture.maxLevel, number);
    const int maxWidth = metrics.horizontalAdvance(maxText);
    const int maxLeft = x + (kBarWidth - maxWidth) / 2;
    layout.boxes.push_back({CompositionLayout::MaxBox, inclusiveRect(maxLeft, y - 26, maxLeft + maxWidth - 1, y - 7),
                            maxText, kTextBoxFill, Qt::AlignCenter});
    const QString minText = levelText(picture, picture.shownLowerLimit(), number);
    const int minWidth = metrics.horizontalAdvance(minText);
    const int minLeft = x + (kBarWidth - minWidth) / 2;
    layout.boxes.push_back({CompositionLayout::MinBox,
                            inclusiveRect(minLeft, y + 306, minLeft + minWidth - 1, y + 325), minText, kTextBoxFill,
                            Qt::AlignCenter});
}

} // namespace

CompositionLayout CompositionLayout::forCompose(const PictureSnapshot &picture, QSize reference, int canvasHeight,
                                                const QFontMetrics &metrics)
{
    CompositionLayout layout;
    const int width = reference.width();
    const int height = reference.height();

    const QString maxLabel = translated(kMaxLevelId) + levelText(picture, picture.maxLevel, pointNumber);
    layout.boxes.push_back({MaxLabel, inclusiveRect(4, 4, 4 + metrics.horizontalAdvance(maxLabel) - 1, 23), maxLabel,
                            kTextBoxFill, Qt::AlignCenter});
    addColorBar(layout, picture, reference, metrics, pointNumber);

    // The power-frequency box below dereferences picture.prpd and relies on this check.
    const bool partialDischarge = picture.detectMode == 0 && picture.hasPrpdData();
    if (partialDischarge) {
        // The background comes before the name because the name's own box is transparent and has
        // to be drawn over it.
        layout.boxes.push_back(
            {DischargeBackground, inclusiveRect(240, 4, 419, 23), QString(), kDischargeFill, Qt::AlignCenter});
        const QString name = dischargeTypeText(picture.dischargeType);
        const int nameWidth = metrics.horizontalAdvance(name);
        // Centres the name in the 180-pixel strip that starts at 240: a name of 100 pixels starts
        // at 280, and one of 200 overhangs to 230.
        const int nameLeft = (180 - nameWidth) / 2 + 240;
        layout.boxes.push_back({DischargeType, inclusiveRect(nameLeft, 4, nameLeft + nameWidth - 1, 23), name,
                                Qt::transparent, Qt::AlignCenter});
        layout.prpdChart = QRect(240, 24, 180, 60);
    }
    layout.logo = QRect(10, canvasHeight - 40, 220, 40);

    // Keeps 10 pixels free at the right edge: a text 90 wide in a width of 1280 covers x
    // 1180..1269.
    const auto bottomRight = [&](Role role, const QString &text, int top) {
        const int textWidth = metrics.horizontalAdvance(text);
        layout.boxes.push_back({role, inclusiveRect(width - textWidth - 10, top, width - 11, top + 19), text,
                                kTextBoxFill, Qt::AlignRight | Qt::AlignVCenter});
    };
    // The distance takes the lowest row unless pressure or power frequency needs it, and then
    // moves up by 26, a box of 20 and a gap of 6. For a height of 1024 the rows are 998..1017 and
    // 972..991. The two modes exclude each other, so two rows are enough.
    int distanceTop = height - 26;
    if (picture.detectMode == 1 && picture.hasLeakModelPcm) {
        bottomRight(Pressure,
                    translated(kPressureId) + QStringLiteral(" ")
                        + QString::number(pressureInUnit(picture.pressure, picture.pressureUnit), 'f', 1)
                        + UnitsSystem::pressureUnitName(UnitsSystem::PressureUnit(picture.pressureUnit)),
                    height - 26);
        distanceTop = height - 52;
    } else if (partialDischarge) {
        bottomRight(PowerFrequency,
                    translated(kPowerFrequencyId) + QStringLiteral(" ") + QString::number(picture.prpd->powerFrequency)
                        + QStringLiteral("Hz"),
                    height - 26);
        distanceTop = height - 52;
    }
    bottomRight(Distance,
                translated(kDistanceId) + QStringLiteral(" ") + distanceValue(picture.distance, picture.lengthUnit),
                distanceTop);
    return layout;
}

CompositionLayout CompositionLayout::forReport(const PictureSnapshot &picture, QSize reference,
                                               const QFontMetrics &metrics)
{
    CompositionLayout layout;
    addColorBar(layout, picture, reference, metrics, localeNumber);
    return layout;
}

const CompositionLayout::Box *CompositionLayout::box(Role role) const
{
    // The result points into boxes, so it is valid only while the layout lives and its boxes are
    // not changed.
    for (const Box &b : boxes)
        if (b.role == role)
            return &b;
    return nullptr;
}

} // namespace Orlune
