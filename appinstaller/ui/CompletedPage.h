#pragma once

#include <QWidget>

class QLabel;

namespace Zorvik {
class CCheckBox;
class CLabel;
class CPrimaryButton;
} // namespace Zorvik

namespace appinstaller {

class PackageConfig;
class SystemServices;

// The last page of a sequence, in four variants: after an install (type 0), after an uninstall
// (type 1), after an upgrade (type 2), after a repair (type 3, the install's page saying what was
// done). After an install it offers a desktop shortcut and a button that starts the workstation
// (never as root) and ends the installer.
class CompletedPage : public QWidget
{
    Q_OBJECT
public:
    CompletedPage(const PackageConfig &config, SystemServices &services, QWidget *parent = nullptr);

    void setCompletedType(int type);
    int completedType() const { return m_type; }
    // Creates or removes the desktop shortcut as the check box says.
    void createDesktopShortcut();
    // The desktop shortcut's file.
    QString desktopShortcutPath() const;

signals:
    void signalInstallCompleted();
    void signalunInstallCompleted();

public slots:
    void onOperatorBtnClicked();

private:
    void buildForm();

    const PackageConfig &m_config;
    SystemServices &m_services;
    int m_type = 0;

    QWidget *m_pContainerWidget;
    QLabel *m_pIconLabel;
    Zorvik::CLabel *m_pInstallInfoLabel;
    Zorvik::CPrimaryButton *m_pBtnOperator;
    Zorvik::CCheckBox *m_pShortcutsCheckBox;
};

} // namespace appinstaller
