/*
 * Keeps a composed image of one picture and paints it centred at the largest size that fits.
 * Composing finds the picture by id in the picture manager, recalculates its energy map, has
 * AudioImageCreator fill m_image, then adjusts the maximum width and asks for a repaint. Painting
 * and resizing work from the stored image alone.
 */
#include "dovran/workspace/AudioCenterPictureWidget.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"

#include <QGridLayout>
#include <QPainter>

#include <algorithm>

namespace Orlune {

AudioCenterPictureWidget::AudioCenterPictureWidget(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName("AudioCenterPictureWidget");
    resize(400, 300);
    auto *layout = new QGridLayout(this);
    layout->setObjectName("gridLayout");
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    setWindowTitle(tr("AudioCenterPictureWidget"));
    if (AudioPictureManager *manager = AudioPictureManager::find())
        connect(manager, &AudioPictureManager::signalCurImgCfgChanged, this,
                &AudioCenterPictureWidget::composePicture, Qt::DirectConnection);
}

AudioCenterPictureWidget::~AudioCenterPictureWidget() = default;

void AudioCenterPictureWidget::onCurrentPicChanged(QString id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    if (manager && manager->picture(id))
        composePicture(id);
}

void AudioCenterPictureWidget::composePicture(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    if (!picture)
        return;
    const AudioImgCfg cfg = picture->curImgCfg();
    // A changed lower limit in the display settings wins over the one from the file. The map is
    // recalculated before the image is created, since the creator is handed only the id and no
    // limit.
    const float limit = cfg.lowerLimitChanged ? cfg.lowerLimit : picture->fileLowerLimit();
    // On failure the image composed before stays on screen.
    if (!AudioPubicFunc::recalcEnergyMap(picture, limit))
        return;
    AudioImageCreator creator;
    creator.createImage(m_image, id);
    fitWidthToPicture();
    update();
}

void AudioCenterPictureWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width cap depends on the widget's height alone, so a width change that it causes
    // computes the same cap again and the resizing settles.
    fitWidthToPicture();
}

void AudioCenterPictureWidget::fitWidthToPicture()
{
    if (m_image.isNull() || m_image.height() <= 0) {
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    // Rounded up, so that the picture is drawn to the full height.
    const qint64 fitted = (qint64(height()) * m_image.width() + m_image.height() - 1) / m_image.height();
    // At height 300 a 640x480 image gives (300 * 640 + 479) / 480 = 400. At height 0 the result is
    // raised to 1.
    setMaximumWidth(int(std::max<qint64>(1, std::min<qint64>(fitted, QWIDGETSIZE_MAX))));
}

void AudioCenterPictureWidget::paintEvent(QPaintEvent *event)
{
    if (!m_image.isNull()) {
        // Scaled from the full image at each paint, so repeated resizing loses no detail.
        const QImage scaled = m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const int x = std::max(0, (width() - scaled.width()) / 2);
        const int y = std::max(0, (height() - scaled.height()) / 2);
        QPainter painter(this);
        painter.drawImage(x, y, scaled);
    }
    QWidget::paintEvent(event);
}

} // namespace Orlune
