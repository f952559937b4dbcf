/*
 * Loads a picture from a file and paints it stretched over the whole window, whatever its
 * proportions.
 */
#include "dovran/shell/PreviewPictureWidget.h"

#include <QPainter>

namespace Orlune {

PreviewPictureWidget::PreviewPictureWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::Tool);
    setWindowTitle(QStringLiteral("原始图片预览"));
}

PreviewPictureWidget::~PreviewPictureWidget() = default;

void PreviewPictureWidget::showPicture(const QString &path, const QPoint &position)
{
    resize(800, 480);
    const QImage image(path);
    // A failed load returns here, so the earlier picture, position and visibility stay; only the
    // size has been set.
    if (image.isNull())
        return;
    m_picture = image;
    move(position);
    update();
    show();
}

void PreviewPictureWidget::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QRect(0, 0, width(), height()), m_picture);
}

} // namespace Orlune
