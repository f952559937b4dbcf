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
    // The camera stores the scale in 1/64 steps: two decimals show its usual values (1.25) as set.
    QString text = QString::number(double(scale), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QStringLiteral(" x");
}

QString resolutionText(std::int32_t width, std::int32_t height)
{
    // The multiplication sign, as a person writes a picture's size; an asterisk reads as code.
    return QStringLiteral("%1 \u00d7 %2").arg(static_cast<std::uint32_t>(width)).arg(static_cast<std::uint32_t>(height));
}

QString fileSizeText(std::int64_t bytes)
{
    const std::uint32_t size = static_cast<std::uint32_t>(bytes);
    if (size < 1000000)
        return QString::number(std::ceil(size / 1000.0), 'f', 0) + QStringLiteral(" KB");
    return QString::number(size / 1000000.0, 'f', 1) + QStringLiteral(" MB");
}

} // namespace Orlune
