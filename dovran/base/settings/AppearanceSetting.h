#pragma once

#include "dovran/base/settings/BaseSetting.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QRect>

namespace Orlune {

// Settings group "appearance": application font and main-window geometry.
class AppearanceSetting : public BaseSetting
{
public:
    AppearanceSetting();

    // The stored font, or "Microsoft YaHei" 9 pt when the pending interface language is Chinese
    // and "Arial" 9 pt otherwise (sans-serif hint, antialiasing preferred).
    QFont font() const;

    // The saved main-window rectangle over the current screens (see mainWindowGeometryOn).
    QRect mainWindowGeometry() const;

    // The saved main-window rectangle for a desktop made of the given screen geometries, screen 0
    // first. The default is 1280 x 800, bounded by screen 0 and centred on it; a saved position is
    // wrapped back onto the desktop so that a window saved on a screen that is gone shows again.
    QRect mainWindowGeometryOn(const QList<QRect> &screens) const;

    // The application icon from the resources (the store is not read).
    QIcon applicationIcon() const;
};

} // namespace Orlune
