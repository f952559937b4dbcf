#pragma once

#include <QWidget>

class QLabel;

namespace Zorvik {
class CCheckBox;
class CLabel;
class CPrimaryButton;
class CPushButton;
} // namespace Zorvik

namespace appinstaller {

// The first page when the package's version is installed: explains what uninstalling removes and
// offers uninstall and repair. The user's output folders are kept unless the box that names them
// is ticked.
class MaintainPage : public QWidget
{
    Q_OBJECT
public:
    // outputFolders: the user output folders the box names.
    explicit MaintainPage(const QStringList &outputFolders, QWidget *parent = nullptr);

    bool removeUserOutput() const;
    // Repair needs the package's archives; the uninstaller in the install folder has none.
    void setRepairAvailable(bool available);

signals:
    void signalUnInstall();
    void signalRepair();

private:
    void buildForm(const QStringList &outputFolders);
    void init();

    QWidget *m_pContainerWidget;
    QLabel *m_pLabelLogo;
    Zorvik::CLabel *m_pLabelUninstall;
    Zorvik::CCheckBox *m_pRemoveOutputCheckBox;
    Zorvik::CLabel *m_pLabelOutputFolders;
    Zorvik::CPrimaryButton *m_pBtnUnInstall;
    Zorvik::CPushButton *m_pBtnRepair;
};

} // namespace appinstaller
