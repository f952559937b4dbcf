/*
 * Lays out the first page and decides when its install button may be pressed. Showing the page,
 * editing the path and switching to a custom install all lead to onDirChanged, which puts the
 * first folder problem into the error label. updateInstallBtnState then works out the button from
 * what is visible: the error label, the licence row and its tick. The verdict is therefore kept in
 * the widgets and not in a field, and the label must be brought up to date before the button. A
 * click on install only emits the folder; the listener does the installing.
 */
#include "appinstaller/ui/StartPage.h"

#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/SystemServices.h"
#include "appinstaller/logic/SystemUtilities.h"
#include "appinstaller/ui/LisencePage.h"
#include "platform/zorvik/CPathFrame.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>

namespace appinstaller {

StartPage::StartPage(const PackageConfig &config, const SystemServices &services, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_services(services)
{
    buildForm();
    init();
}

void StartPage::buildForm()
{
    setFixedSize(630, 398);
    setWindowTitle(tr("MainWindowUI"));
    m_pCenterWidget = new QWidget(this);
    m_pCenterWidget->setObjectName(QStringLiteral("m_pCenterWidget"));
    m_pCenterWidget->setGeometry(0, 0, 630, 398);
    auto *grid = new QGridLayout(m_pCenterWidget);
    grid->setVerticalSpacing(12);
    grid->setHorizontalSpacing(0);
    grid->setContentsMargins(10, 0, 0, 14);

    grid->addItem(new QSpacerItem(20, 89, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0, 1, 4);
    m_pLabelLogo = new QLabel(m_pCenterWidget);
    m_pLabelLogo->setObjectName(QStringLiteral("m_pLabelLogo"));
    m_pLabelLogo->setFixedSize(88, 88);
    m_pLabelLogo->setScaledContents(true);
    m_pLabelLogo->setPixmap(QPixmap(QStringLiteral(":/AppInstaller/Appearance/Images/Logo.png")));
    grid->addWidget(m_pLabelLogo, 1, 0, 1, 4, Qt::AlignHCenter);

    m_pBtnInstall = new Zorvik::CPrimaryButton(QStringLiteral("Install"), m_pCenterWidget);
    m_pBtnInstall->setObjectName(QStringLiteral("m_pBtnInstall"));
    m_pBtnInstall->setFixedSize(160, 32);
    grid->addWidget(m_pBtnInstall, 2, 0, 1, 4, Qt::AlignHCenter);

    // Two equal expanding spacers centre the link. They are kept as members because
    // onCustomInstallBtnClicked shrinks them once the link is gone.
    auto *customRow = new QHBoxLayout;
    m_customLeftSpacer = new QSpacerItem(40, 16, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_customRightSpacer = new QSpacerItem(40, 16, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_pBtnCustomInstall = new Zorvik::CLinkButton(tr("CustomInstallationAxZwznoQ"), m_pCenterWidget);
    m_pBtnCustomInstall->setObjectName(QStringLiteral("m_pBtnCustomInstall"));
    m_pBtnCustomInstall->setFixedHeight(16);
    customRow->addItem(m_customLeftSpacer);
    customRow->addWidget(m_pBtnCustomInstall);
    customRow->addItem(m_customRightSpacer);
    grid->addLayout(customRow, 3, 0, 1, 4);

    auto *pathRow = new QGridLayout;
    pathRow->setHorizontalSpacing(8);
    pathRow->setVerticalSpacing(4);
    m_pLabelPath = new Zorvik::CLabel(tr("LocationSLYKJQ8Q"), m_pCenterWidget);
    m_pLabelPath->setObjectName(QStringLiteral("m_pLabelPath"));
    m_pLabelPath->setFixedHeight(16);
    m_pDirLineEdit = new Zorvik::CPathFrame(m_pCenterWidget);
    m_pDirLineEdit->setObjectName(QStringLiteral("m_pDirLineEdit"));
    m_pDirLineEdit->setFixedSize(300, 32);
    // The text is a filler: init hides the label, and onDirChanged sets a real message before
    // showing it.
    m_pLabelError = new Zorvik::CLabel(QStringLiteral("error"), m_pCenterWidget);
    m_pLabelError->setObjectName(QStringLiteral("m_pLabelError"));
    m_pLabelError->setMinimumHeight(16);
    m_pLabelError->setWordWrap(true);
    m_pLabelError->setFixedWidth(300);
    pathRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    pathRow->addWidget(m_pLabelPath, 0, 1);
    pathRow->addWidget(m_pDirLineEdit, 0, 2);
    pathRow->addWidget(m_pLabelError, 1, 2);
    pathRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->addLayout(pathRow, 4, 0, 1, 4);

    // This row absorbs the spare height, so the licence row stays at the bottom when the path row
    // above it appears.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 4);

    m_pWidgetLicense = new QWidget(m_pCenterWidget);
    m_pWidgetLicense->setObjectName(QStringLiteral("m_pWidgetLicense"));
    auto *licenseRow = new QHBoxLayout(m_pWidgetLicense);
    licenseRow->setContentsMargins(0, 0, 0, 0);
    licenseRow->setSpacing(4);
    m_pTermCheckBox = new Zorvik::CCheckBox(tr("IAcceptjSjiUJwScj"), m_pWidgetLicense);
    m_pTermCheckBox->setObjectName(QStringLiteral("m_pTermCheckBox"));
    m_pLicenseBtn = new Zorvik::CLinkButton(tr("LicenseAgreement"), m_pWidgetLicense);
    m_pLicenseBtn->setObjectName(QStringLiteral("m_pLicenseBtn"));
    m_pLabelTerms = new Zorvik::CLabel(tr("TheTermsOfhEwVIrPSOZ"), m_pWidgetLicense);
    // The object name differs from the member name; a style rule or findChild has to use "label".
    m_pLabelTerms->setObjectName(QStringLiteral("label"));
    // The casts give the list one element type, since the three widgets are of different classes.
    // The order here is the order on screen.
    for (QWidget *w : {static_cast<QWidget *>(m_pTermCheckBox), static_cast<QWidget *>(m_pLicenseBtn),
                       static_cast<QWidget *>(m_pLabelTerms)}) {
        w->setMinimumHeight(20);
        licenseRow->addWidget(w);
    }
    licenseRow->addStretch(1);
    grid->addWidget(m_pWidgetLicense, 6, 0, 1, 4);
}

void StartPage::init()
{
    for (Zorvik::CLinkButton *link : {m_pLicenseBtn, m_pBtnCustomInstall}) {
        link->setMode(1);
        link->setTextAlignment(Qt::AlignLeft);
    }
    m_pDirLineEdit->SetFileMode(QFileDialog::Directory);
    // The chooser holds the parent folder; the product's own folder is made inside it.
    m_pDirLineEdit->SetDirectory(QFileInfo(m_config.getInstallDir()).absolutePath());

    // Stays disabled until the first folder check, which showEvent runs.
    m_pBtnInstall->setEnabled(false);
    m_pBtnInstall->setLayoutExpand(true);
    m_pBtnInstall->setText(tr("AKeyToInstallIdlyOamy"));
    const QSize buttonSize = QLocale().language() == QLocale::Chinese ? QSize(90, 32) : QSize(160, 32);
    // Equal minimum and maximum sizes replace the fixed size given in buildForm: 90 pixels wide
    // when the default locale is Chinese, 160 otherwise.
    m_pBtnInstall->setMinimumSize(buttonSize);
    m_pBtnInstall->setMaximumSize(buttonSize);

    m_pLabelPath->hide();
    m_pDirLineEdit->hide();
    m_pLabelError->hide();
    // Hiding the row also lifts the need for a tick, because updateInstallBtnState asks for it
    // only while the row is visible.
    m_pWidgetLicense->setVisible(m_config.getVersionType() == 0);

    connect(m_pTermCheckBox, &QCheckBox::stateChanged, this, &StartPage::onTermCheckedBox);
    connect(m_pLicenseBtn, &QPushButton::clicked, this, &StartPage::onShowLicenseDetails);
    connect(m_pBtnCustomInstall, &QPushButton::clicked, this, &StartPage::onCustomInstallBtnClicked);
    connect(m_pBtnInstall, &QPushButton::clicked, this, &StartPage::onInstallBtnClicked);
    // Connected after the starting folder was set, so that filling in the path does not run a
    // check before the page is shown.
    connect(m_pDirLineEdit->GetPathSelEdit(), &QLineEdit::textChanged, this, &StartPage::onDirChanged);
}

// Other modes leave the page as init set it up. For an upgrade, hiding the link keeps the user on
// the package's own folder, and hiding the licence row drops the tick from the button's
// conditions. The button is not recalculated here; the next showEvent does that.
void StartPage::setInstallMode(int mode)
{
    if (mode != 3)
        return;
    m_pBtnInstall->setText(tr("Upgrade"));
    m_pBtnCustomInstall->hide();
    m_pWidgetLicense->hide();
}

void StartPage::onCustomInstallBtnClicked()
{
    // Must be set before onDirChanged runs below, because checkedFolder uses it to choose the
    // folder to check.
    m_custom = true;
    m_pBtnCustomInstall->hide();
    // A spacer's new size counts only once the layout is recalculated, which showing the path
    // widgets below brings about.
    m_customLeftSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_customRightSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pLabelPath->show();
    m_pDirLineEdit->show();
    m_pBtnInstall->setText(tr("TheInstallation"));
    // The folder in question is now the one in the path field, so the earlier verdict no longer
    // applies.
    onDirChanged();
}

// The two results are at different levels. With an install folder of D:/Apps/X, one-key gives
// D:/Apps/X, while a custom install with the path left alone gives the parent, D:/Apps.
// isCustomInstall tells a listener which one it has.
QString StartPage::checkedFolder() const
{
    return m_custom ? m_pDirLineEdit->GetDirectory() : m_config.getInstallDir();
}

QString StartPage::folderProblem(const QString &folder) const
{
    // Tested first because Qt counts an empty path as relative, and the user would otherwise get
    // the path error instead of the request to choose a folder.
    if (folder.isEmpty())
        return tr("PleaseSelectTheInstaEnmhwCOK");
    if (QDir::isRelativePath(folder))
        return tr("FilePathError");
    // Asks for 100 MiB beyond the archives' size: with 250 MiB of archives, 349 free is refused
    // and 350 passes. A failed disk query reports 0 free and so ends up here too.
    if (getFreeDiskSpace(folder) < getComponentsSize() + 100)
        return tr("NoEnoughHDDSpace");
    return QString();
}

void StartPage::onDirChanged()
{
    // Cleared first, so that a problem the user has just solved leaves no visible label to block
    // the button.
    m_pLabelError->hide();
    const QString problem = folderProblem(checkedFolder());
    if (!problem.isEmpty()) {
        m_pLabelError->setText(problem);
        m_pLabelError->show();
    }
    // Has to come last, as it reads the label's visibility as the result of the check.
    updateInstallBtnState();
}

quint64 StartPage::getComponentsSize() const
{
    quint64 bytes = 0;
    for (const ComponentInfo &component : m_config.getComponents()) {
        const QFileInfo archive(packageFile(m_services.targetPath(), component.filePath));
        // An archive that is not found adds nothing to the sum.
        if (archive.isFile())
            bytes += static_cast<quint64>(archive.size());
    }
    // Rounded down once, after adding: two archives of 1.5 MiB give 3, where rounding each one
    // would give 2.
    return bytes >> 20;
}

quint64 StartPage::getFreeDiskSpace(const QString &path) const
{
    quint64 total = 0;
    quint64 available = 0;
    // A non-zero result means the query failed. Returning 0 makes folderProblem refuse the folder,
    // since it needs at least 100.
    if (getDiskFreeSpace(m_services, path, &total, &available) != 0)
        return 0;
    return available >> 20;
}

// isVisible is true only while the page itself is shown, so the outcome counts only then; on a
// hidden page neither the error nor the licence row would hold the button back. showEvent repeats
// the check each time the page appears.
void StartPage::updateInstallBtnState()
{
    const bool folderOk = !m_pLabelError->isVisible();
    if (m_pWidgetLicense->isVisible())
        m_pBtnInstall->setEnabled(m_pTermCheckBox->isChecked() && folderOk);
    else
        m_pBtnInstall->setEnabled(folderOk);
}

void StartPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The folder the one-key install would use is checked too, not only a typed one.
    onDirChanged();
}

void StartPage::onInstallBtnClicked()
{
    // The folder is not checked again here; the disabled button is what keeps a refused folder
    // from being sent.
    emit signalInstallBtnClicked(checkedFolder());
}

void StartPage::onShowLicenseDetails()
{
    // Created on first use and then kept, with this page as its parent. Connecting inside the
    // branch keeps repeated clicks from adding further connections.
    if (!m_licensePage) {
        m_licensePage = new LisencePage(m_services, this);
        connect(m_licensePage, &LisencePage::signalCheckedState, this, &StartPage::onLicenseCheckedBox);
    }
    // Copies the page's tick into the dialog before it opens; a change made there comes back
    // through onLicenseCheckedBox.
    m_licensePage->setCheckState(m_pTermCheckBox->checkState());
    m_licensePage->exec();
}

void StartPage::onLicenseCheckedBox(int iState)
{
    // The number is a Qt::CheckState: 0 is unchecked, 2 checked. A real change makes the box emit
    // stateChanged, which updates the install button through onTermCheckedBox, so no call is
    // needed here.
    m_pTermCheckBox->setCheckState(static_cast<Qt::CheckState>(iState));
}

void StartPage::onTermCheckedBox()
{
    updateInstallBtnState();
}

} // namespace appinstaller
