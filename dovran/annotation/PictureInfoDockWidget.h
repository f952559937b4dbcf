#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class PictureInfoDockWidget;
}

namespace Orlune {
class AudioPicture;
}

// The imaging-information page of the analysis window's dock: read-only facts about the current
// picture. It keeps no picture between updates.
class PictureInfoDockWidget : public QWidget
{
    Q_OBJECT
public:
    PictureInfoDockWidget();
    ~PictureInfoDockWidget() override;

    // Overwrites every value row from the picture (never null).
    void updatePictureInfo(Orlune::AudioPicture *picture);

Q_SIGNALS:
    void signalCloseDock();

private:
    std::unique_ptr<Ui::PictureInfoDockWidget> m_ui;
};
