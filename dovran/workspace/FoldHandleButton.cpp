/*
 * Paints a checkable button from four pictures, one for each pairing of checked and pointed at,
 * with the normal button painting on top.
 */
#include "dovran/workspace/FoldHandleButton.h"

#include "dovran/base/PngPixmap.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionButton>

namespace Orlune {
namespace {

// The resource path doubles as the cache key, so a picture is read again only after the cache has
// dropped it. The checked state (folded) selects the "unfold" picture.
QPixmap face(bool folded, bool pointedAt)
{
    const QString path = QStringLiteral(":/Editor/Arrow/Images/Arrow/common_arrow_window_%1_%2.png")
                             .arg(folded ? QStringLiteral("unfold") : QStringLiteral("fold"),
                                  pointedAt ? QStringLiteral("hov") : QStringLiteral("nor"));
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap = readPngPixmap(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

} // namespace

FoldHandleButton::FoldHandleButton(QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("m_pShowHideBtn"));
    setCheckable(true);
    setFixedSize(15, 46);
}

void FoldHandleButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    {
        // The inner block ends this painter before the base class opens its own; two painters must
        // not be active on one widget.
        QPainter painter(this);
        painter.drawPixmap(rect(), face(option.state & QStyle::State_On, option.state & QStyle::State_MouseOver));
    }
    // The style sheet's face (transparent, no border) and the keyboard focus frame over the picture.
    QPushButton::paintEvent(event);
}

// The face depends on the mouse, so entering and leaving each ask for a repaint.
void FoldHandleButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    update();
}

void FoldHandleButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    update();
}

} // namespace Orlune
