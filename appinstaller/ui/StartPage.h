#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QSpacerItem;

namespace Zorvik {
class CCheckBox;
class CLabel;
class CLinkButton;
class CPathFrame;
class CPrimaryButton;
} // namespace Zorvik

namespace appinstaller {

class LisencePage;
class PackageConfig;
class SystemServices;

// The first page of a fresh install and of an upgrade: one-key install into the package's folder,
// or a custom install into a folder the user chooses (the product's folder is made inside it);
// for VersionType 0 packages the licence terms must be accepted first. The folder and the free
// space are checked when the page shows and on every edit; the first problem shows in red and
// blocks the install button.
class StartPage : public QWidget
{
    Q_OBJECT
public:
    StartPage(const PackageConfig &config, const SystemServices &services, QWidget *parent = nullptr);

    // 3 (upgrade): the button says "Upgrade"; the custom link and the licence row go.
    void setInstallMode(int mode);
    void updateInstallBtnState();
    // Whole MiB that the component archives occupy, and that are free where the folder would be.
    quint64 getComponentsSize() const;
    quint64 getFreeDiskSpace(const QString &path) const;
    // True once the user chose a custom install.
    bool isCustomInstall() const { return m_custom; }

signals:
    // The folder the user chose (custom install), or the package's install folder (one-key).
    void signalInstallBtnClicked(QString strInstallPath);

public slots:
    void onLicenseCheckedBox(int iState);
    void onShowLicenseDetails();
    void onTermCheckedBox();
    void onInstallBtnClicked();
    void onCustomInstallBtnClicked();
    void onDirChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void init();
    // The folder the install would go to, and the error id for it (empty when it passes).
    QString checkedFolder() const;
    QString folderProblem(const QString &folder) const;

    const PackageConfig &m_config;
    const SystemServices &m_services;
    LisencePage *m_licensePage = nullptr;
    bool m_custom = false;

    QWidget *m_pCenterWidget;
    QLabel *m_pLabelLogo;
    Zorvik::CPrimaryButton *m_pBtnInstall;
    Zorvik::CLinkButton *m_pBtnCustomInstall;
    QSpacerItem *m_customLeftSpacer;
    QSpacerItem *m_customRightSpacer;
    Zorvik::CLabel *m_pLabelPath;
    Zorvik::CPathFrame *m_pDirLineEdit;
    Zorvik::CLabel *m_pLabelError;
    QWidget *m_pWidgetLicense;
    Zorvik::CCheckBox *m_pTermCheckBox;
    Zorvik::CLinkButton *m_pLicenseBtn;
    Zorvik::CLabel *m_pLabelTerms;
};

} // namespace appinstaller
