/*
 * Shows the result of a finished sequence and lets one button end the installer. setCompletedType
 * has to be called before the button can work, because only it connects the click. A click then
 * either just reports the uninstall as done, or settles the desktop shortcut, starts the program
 * or tells the person where to find it, and reports the install as done. Folder, name and program
 * are read from the configuration at the moment of the click, so they follow an install folder
 * chosen after the page was built.
 */
#include "appinstaller/ui/CompletedPage.h"

#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/SystemServices.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace appinstaller {

CompletedPage::CompletedPage(const PackageConfig &config, SystemServices &services, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_services(services)
{
    buildForm();
}

void CompletedPage::buildForm()
{
    m_pContainerWidget = setUpPage(this, tr("MainWindowUI"));
    auto *column = new QVBoxLayout(m_pContainerWidget);
    column->setContentsMargins(10, 0, 0, 14);
    column->setSpacing(30);
    column->addSpacing(150);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    m_pIconLabel = new QLabel(m_pContainerWidget);
    m_pIconLabel->setObjectName(QStringLiteral("label_2"));
    m_pIconLabel->setFixedSize(48, 48);
    m_pIconLabel->setScaledContents(true);
    m_pIconLabel->setPixmap(QPixmap(QStringLiteral(":/AppInstaller/Appearance/Images/success.png")));
    m_pInstallInfoLabel = new Zorvik::CLabel(tr("TheInstallationIsComntpKEzGx"), m_pContainerWidget);
    m_pInstallInfoLabel->setObjectName(QStringLiteral("m_pInstallInfoLabel"));
    m_pInstallInfoLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_pInstallInfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_pIconLabel);
    row->addSpacing(12);
    row->addWidget(m_pInstallInfoLabel);
    row->addStretch(1);
    column->addLayout(row);

    m_pBtnOperator = new Zorvik::CPrimaryButton(tr("Open"), m_pContainerWidget);
    m_pBtnOperator->setObjectName(QStringLiteral("m_pBtnOperator"));
    m_pBtnOperator->setFixedSize(96, 32);
    column->addWidget(m_pBtnOperator, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_pShortcutsCheckBox = new Zorvik::CCheckBox(tr("CreateAClientsideDesVsbrQlaK"), m_pContainerWidget);
    m_pShortcutsCheckBox->setObjectName(QStringLiteral("m_pShortcutsCheckBox"));
    m_pShortcutsCheckBox->setFixedHeight(20);
    column->addWidget(m_pShortcutsCheckBox, 0, Qt::AlignLeft);
}

void CompletedPage::setCompletedType(int type)
{
    // Kept for onOperatorBtnClicked, where type 1 alone takes the uninstall path.
    m_type = type;
    switch (type) {
    case 0:
    case 3:
        m_pShortcutsCheckBox->setVisible(true);
        m_pInstallInfoLabel->setText(type == 0 ? tr("TheInstallationIsComntpKEzGx") : tr("TheRepairIsComplete"));
        m_pBtnOperator->setText(tr("Open"));
        // The shortcut is offered as the default each time this variant is set, whatever the box
        // held before.
        m_pShortcutsCheckBox->setChecked(true);
        break;
    case 1:
        m_pShortcutsCheckBox->setVisible(false);
        m_pInstallInfoLabel->setText(tr("Uninstalled"));
        m_pBtnOperator->setText(tr("Complete"));
        break;
    case 2:
        m_pShortcutsCheckBox->setVisible(true);
        m_pInstallInfoLabel->setText(tr("Upgraded"));
        m_pBtnOperator->setText(tr("Open"));
        m_pShortcutsCheckBox->setChecked(true);
        break;
    default:
        break;
    }
    // A page can get its type more than once: the main window sets 0 while building it and 3 after
    // a repair. Dropping the earlier connection first keeps one click from running the slot twice.
    disconnect(m_pBtnOperator, nullptr, this, nullptr);
    connect(m_pBtnOperator, &QPushButton::clicked, this, &CompletedPage::onOperatorBtnClicked);
}

QString CompletedPage::desktopShortcutPath() const
{
    // With the desktop folder /home/user/Desktop and the display name "Sample" this gives
    // /home/user/Desktop/Sample.desktop.
    return m_services.desktopDir() + QLatin1Char('/') + m_config.displayName() + QStringLiteral(".desktop");
}

void CompletedPage::createDesktopShortcut()
{
    const QString link = desktopShortcutPath();
    const QString folder = m_config.getInstallDir();
    if (m_pShortcutsCheckBox->checkState() == Qt::Checked) {
        // The desktop folder may not exist yet; mkpath creates it with its parents and does no
        // harm when it is there.
        QDir().mkpath(m_services.desktopDir());
        const QString icon = DesktopEntry::iconFile(folder);
        // An icon file that does not exist is passed as an empty string, and the link is handed
        // over only after write has reported success.
        if (DesktopEntry::write(link, m_config.displayName(), folder + QLatin1Char('/') + m_config.getProgramName(),
                                folder, QFileInfo(icon).isFile() ? icon : QString(), m_config.getGuid()))
            m_services.handOver(link);
    } else if (DesktopEntry::belongsTo(link, m_config.getGuid())) {
        // Reached only when belongsTo ties the file to this package's GUID, so an unchecked box
        // does not remove another program's entry that happens to have the same name.
        m_services.removeFile(link);
    }
}

void CompletedPage::onOperatorBtnClicked()
{
    // After an uninstall there is no program to start and no shortcut to make.
    if (m_type == 1) {
        emit signalunInstallCompleted();
        return;
    }
    createDesktopShortcut();
    // The workstation is the user's program: an installer running as root does not start it, and
    // says where the person finds it instead.
    const QString folder = m_config.getInstallDir();
    const QString program = folder + QLatin1Char('/') + m_config.getProgramName();
    if (m_services.isAdministrator())
        Zorvik::CModalTipDialog::ShowMessageInfo(tr("StartItFromTheMenuAsYourself").arg(m_config.displayName()),
                                                 Zorvik::ModalTipSmall, nullptr);
    else
        m_services.startDetached(program, {program}, folder);
    // Sent last, because the main window answers it by closing itself.
    emit signalInstallCompleted();
}

} // namespace appinstaller
