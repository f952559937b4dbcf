/*
 * Supplies the application font, the main-window rectangle and the icon. mainWindowGeometry only
 * collects the screen rectangles; mainWindowGeometryOn reads the store and does the arithmetic, so
 * it works for any list of rectangles. The font default depends on the language kept by
 * InternationalSetting, while the icon comes from the resources through readPngPixmap.
 */
#include "dovran/base/settings/AppearanceSetting.h"

#include "dovran/base/PngPixmap.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <algorithm>

namespace Orlune {

using namespace SettingKeys;

AppearanceSetting::AppearanceSetting()
    : BaseSetting(kAppearanceGroup)
{
}

QFont AppearanceSetting::font() const
{
    // The temporary opens its own group, so this object's open group is not disturbed.
    const bool chinese = InternationalSetting().newLanguage() == QLocale::Chinese;
    QFont fallback(chinese ? QStringLiteral("Microsoft YaHei") : QStringLiteral("Arial"), 9);
    fallback.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    return value(kFont, fallback).value<QFont>();
}

QRect AppearanceSetting::mainWindowGeometry() const
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    return mainWindowGeometryOn(screens);
}

QRect AppearanceSetting::mainWindowGeometryOn(const QList<QRect> &screens) const
{
    QRect fallback(0, 0, 0, 0);
    if (!screens.isEmpty()) {
        const QRect first = screens.first();
        // On a 1920 x 1080 screen at the origin the default is 1280 x 800 at (320, 140).
        const QSize size(std::min(1280, first.width()), std::min(800, first.height()));
        fallback = QRect(QPoint(0, 0), size);
        fallback.moveCenter(first.center());
    }

    // The extent is one less than the total width, as the stored positions have always assumed.
    int width = -1;
    int height = -1;
    // Widths add up and the tallest screen sets the height, as for screens standing side by side.
    // Two of 1920 x 1080 give 3839 and 1079, so a saved x of 4000 becomes 161; a negative x keeps
    // its sign under %.
    for (const QRect &screen : screens) {
        width += screen.width();
        height = std::max(height, screen.height());
    }

    // Position and size are separate keys, so either one can fall back alone.
    QPoint position = value(kMainWinPos, fallback.topLeft()).toPoint();
    const QSize size = value(kMainWinSize, fallback.size()).toSize();
    // A degenerate desktop (extent 0) would divide by zero; the position then stays as saved.
    if (width != 0)
        position.setX(position.x() % width);
    if (height != 0)
        position.setY(position.y() % height);
    return QRect(position, size);
}

QIcon AppearanceSetting::applicationIcon() const
{
    return QIcon(readPngPixmap(QStringLiteral(":/Editor/Images/logo.png")));
}

} // namespace Orlune
