#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <vector>

class QFontMetrics;

namespace Orlune {

struct PictureSnapshot;

// Where the composed picture's colour bar, text boxes, partial-discharge inset and logo go, and
// what the boxes say. Computed apart from the painting so that the geometry can be checked
// without looking at pixels. Rectangles are in pixels of the canvas; a box is filled first (no
// pen) when its fill is not transparent, then its text is drawn in white with its alignment.
struct CompositionLayout
{
    enum Role {
        MaxLabel,
        MaxBox,
        MinBox,
        DischargeBackground,
        DischargeType,
        Pressure,
        PowerFrequency,
        Distance,
    };

    struct Box
    {
        Role role;
        QRect rect;
        QString text;
        QColor fill;
        Qt::Alignment alignment;
    };

    QRect colorBar;
    std::vector<Box> boxes;
    QRect prpdChart; // null without inset
    QRect logo;      // null in report images

    // The saved picture's layout. reference is the overlay's size (W x H); canvasHeight the height
    // of the file's acoustic image, which places the logo; metrics those of the painter's font.
    static CompositionLayout forCompose(const PictureSnapshot &picture, QSize reference, int canvasHeight,
                                        const QFontMetrics &metrics);
    // The report image's layout: colour bar and the two boxes, numbers in the default locale.
    static CompositionLayout forReport(const PictureSnapshot &picture, QSize reference, const QFontMetrics &metrics);

    // The box of a role, or null when the layout has none.
    const Box *box(Role role) const;
};

} // namespace Orlune
