#pragma once

#include <QWidget>

namespace Orlune {

// The version page of the settings dialog (fixed 580 x 280): application name, version and build
// tag, measurement-library version, a button that opens the folder of open-source licence texts
// beside the program (a warning when it is missing), and the support mail and web-site links.
// GUI thread only.
class DialogAbout : public QWidget
{
    Q_OBJECT
public:
    DialogAbout();
    ~DialogAbout() override;

    // The folder of licence texts beside the program.
    static QString licenceFolder();
    static QString supportMailAddress();
    static QString webSiteAddress();

public slots:
    void onShowOpenSourceSoftwareLicenses();
};

} // namespace Orlune
