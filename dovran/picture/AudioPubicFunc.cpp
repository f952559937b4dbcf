#include "dovran/picture/AudioPubicFunc.h"

#include "dovran/app/text/UnitTexts.h"
#include "dovran/picture/PaletteId.h"
#include "dovran/picture/PictureResources.h"

#include <QStringList>

namespace Orlune {

std::vector<int> AudioPubicFunc::paletteRamp(unsigned palette)
{
    static const std::map<int, std::vector<int>> ramps = buildPaletteRamps();
    const auto found = palette < unsigned(kPaletteCount) ? ramps.find(int(palette)) : ramps.end();
    return found != ramps.end() ? found->second : ramps.at(PaletteBluered);
}

QString AudioPubicFunc::colorCodeImagePath(int palette)
{
    ensurePictureResources();
    return QStringLiteral(":/Editor/ColorMode/Images/ColorCode/") + QLatin1String(paletteImageName(palette))
           + QStringLiteral(".png");
}

QImage AudioPubicFunc::colorCodeImage(int palette) { return QImage(colorCodeImagePath(palette)); }

QPixmap AudioPubicFunc::colorCodePixmap(int palette) { return QPixmap(colorCodeImagePath(palette)); }

bool AudioPubicFunc::compareAlgorithmVersion(const QString &a, const QString &b)
{
    const auto buildNumber = [](const QString &version) {
        return version.split(QStringLiteral("build"), Qt::KeepEmptyParts, Qt::CaseSensitive).last().toInt(nullptr, 10);
    };
    return buildNumber(a) < buildNumber(b);
}

QString AudioPubicFunc::numberText(double value, int decimals) { return formatNumber(value, decimals); }

} // namespace Orlune
