/*
 * Shows one picture's details in a dock, copying them into labels on each update. The labels do
 * not follow the picture, so a later change shows only after another updatePictureInfo call.
 */
#include "dovran/annotation/PictureInfoDockWidget.h"

#include "dovran/annotation/AnnotationResources.h"
#include "dovran/annotation/PictureInfoTexts.h"
#include "dovran/picture/AudioPicture.h"
#include "ui_PictureInfoDockWidget.h"

#include <QFileInfo>

PictureInfoDockWidget::PictureInfoDockWidget()
    : m_ui(std::make_unique<Ui::PictureInfoDockWidget>())
{
    // The images must be registered before setupUi and the icon below ask for them by path.
    Orlune::initAnnotationResources();
    m_ui->setupUi(this);
    QIcon close;
    close.addFile(QStringLiteral(":/Editor/Button/Images/Button/window_close.svg"), QSize(30, 30));
    m_ui->closeButton->setIcon(close);
    // The click is only passed on as a signal; closing the dock is left to whoever listens.
    connect(m_ui->closeButton, &QPushButton::clicked, this, &PictureInfoDockWidget::signalCloseDock);
}

PictureInfoDockWidget::~PictureInfoDockWidget() = default;

// The picture is read at once and must not be null.
void PictureInfoDockWidget::updatePictureInfo(Orlune::AudioPicture *picture)
{
    using namespace Orlune;
    m_ui->nameValueLabel->setText(picture->name());
    m_ui->captureTimeValueLabel->setText(captureTimeText(picture->captureTime()));
    m_ui->imageScalingValueLabel->setText(displayScaleText(picture->fileDisplayConfig().cutScale));
    m_ui->resolutionValueLabel->setText(resolutionText(picture->acousticImageWidth(), picture->acousticImageHeight()));
    m_ui->memorySizeValueLabel->setText(fileSizeText(picture->fileSize()));
    m_ui->deviceModelValueLabel->setText(picture->deviceName());
    const auto blocks = picture->offlineCap();
    // Without a block list or its device entry, the serial number shows as dashes.
    const bool deviceBlock = blocks && blocks->has(AudioOfflineCap::DeviceInfo);
    m_ui->deviceSerialValueLabel->setText(deviceBlock ? picture->serialNumber() : QStringLiteral("- -"));
    m_ui->filePathValueLabel->setText(QFileInfo(picture->filePath()).absoluteFilePath());
}
