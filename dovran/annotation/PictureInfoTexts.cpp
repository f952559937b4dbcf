#include "dovran/annotation/PictureInfoTexts.h"

#include <QDateTime>
#include <cmath>

namespace Orlune {

QString captureTimeText(std::uint64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<std::uint32_t>(seconds))
        .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

QString displayScaleText(float scale)
{
    const bool whole = std::floor(scale) == scale;
    return QString::number(double(scale), 'f', whole ? 0 : 1) + QStringLiteral(" x");
}

QString resolutionText(std::int32_t width, std::int32_t height)
{
    return QStringLiteral("%1 * %2").arg(static_cast<std::uint32_t>(width)).arg(static_cast<std::uint32_t>(height));
}

QString fileSizeText(std::int64_t bytes)
{
    const double mebibytes = static_cast<std::uint32_t>(bytes) / 1048576.0;
    return QString::number(mebibytes, 'f', 1) + QStringLiteral(" M");
}

} // namespace Orlune
