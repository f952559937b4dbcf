#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace Orlune {

// The large picture in the middle of the analysis window: the current picture composed with its
// energy cloud, scaled to fit and centred. It recomposes when a picture becomes current and when
// the picture manager reports new display edits.
class AudioCenterPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AudioCenterPictureWidget(QWidget *parent = nullptr);
    ~AudioCenterPictureWidget() override;

    void composePicture(const QString &id);
    QImage image() const { return m_image; }

public slots:
    void onCurrentPicChanged(QString id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Never wider than the picture at the widget's height: the room beside it goes to the row's
    // stretches, so the colour bar after the widget stays beside the picture however wide the row.
    void fitWidthToPicture();

    QImage m_image;
};

} // namespace Orlune
