/*
 * Builds the maintenance page in code and turns its two buttons into signals. The page carries out
 * no work itself: a click only emits signalUnInstall or signalRepair, and whoever listens does the
 * rest. The tick for the output folders is not sent with a signal; it stays in the check box until
 * removeUserOutput is called.
 */
#include "appinstaller/ui/MaintainPage.h"

#include "appinstaller/ui/InstallerStyle.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace appinstaller {

MaintainPage::MaintainPage(const QStringList &outputFolders, QWidget *parent)
    : QWidget(parent)
{
    // Creates the widgets that init then uses; the member pointers have no value before this, so
    // the order must stay.
    buildForm(outputFolders);
    init();
}

void MaintainPage::buildForm(const QStringList &outputFolders)
{
    m_pContainerWidget = setUpPage(this, tr("MainWindowUI"));
    auto *column = new QVBoxLayout(m_pContainerWidget);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addSpacing(88);

    m_pLabelLogo = new QLabel(m_pContainerWidget);
    m_pLabelLogo->setObjectName(QStringLiteral("m_pLabelLogo"));
    m_pLabelLogo->setFixedSize(88, 88);
    m_pLabelLogo->setScaledContents(true);
    m_pLabelLogo->setPixmap(QPixmap(QStringLiteral(":/AppInstaller/Appearance/Images/Logo.png")));
    column->addWidget(m_pLabelLogo, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    m_pLabelUninstall = new Zorvik::CLabel(tr("AfterUninstallationSRZjOkcha"), m_pContainerWidget);
    m_pLabelUninstall->setObjectName(QStringLiteral("m_pLabelUninstall"));
    m_pLabelUninstall->setAlignment(Qt::AlignCenter);
    m_pLabelUninstall->setFixedWidth(500);
    column->addWidget(m_pLabelUninstall, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_pRemoveOutputCheckBox = new Zorvik::CCheckBox(tr("AlsoRemoveUserOutput"), m_pContainerWidget);
    m_pRemoveOutputCheckBox->setObjectName(QStringLiteral("m_pRemoveOutputCheckBox"));
    column->addWidget(m_pRemoveOutputCheckBox, 0, Qt::AlignHCenter);
    // The folder names take the place of %1 in the translated text, so each translation has to
    // keep that marker. Two folders D:/A and D:/B appear as "D:/A, D:/B".
    m_pLabelOutputFolders =
        new Zorvik::CLabel(tr("UserOutputFolders").arg(outputFolders.join(QStringLiteral(", "))), m_pContainerWidget);
    m_pLabelOutputFolders->setObjectName(QStringLiteral("m_pLabelOutputFolders"));
    m_pLabelOutputFolders->setAlignment(Qt::AlignCenter);
    // Wrapping has to be on before the height for 500 pixels is measured below, as the measurement
    // depends on it.
    m_pLabelOutputFolders->setWordWrap(true);
    m_pLabelOutputFolders->setFixedWidth(500);
    // A centred item of a box layout gets no height for its width: give the wrapped lines room.
    m_pLabelOutputFolders->setMinimumHeight(m_pLabelOutputFolders->heightForWidth(500) + 4);
    column->addSpacing(4);
    column->addWidget(m_pLabelOutputFolders, 0, Qt::AlignHCenter);
    // Takes up the spare height, which keeps the button row at the bottom.
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 24, 0);
    buttons->setSpacing(6);
    buttons->addStretch(1);
    m_pBtnUnInstall = new Zorvik::CPrimaryButton(tr("UninstallMxlOleEEx"), m_pContainerWidget);
    m_pBtnUnInstall->setObjectName(QStringLiteral("m_pBtnUnInstall"));
    m_pBtnUnInstall->setFixedSize(96, 32);
    m_pBtnRepair = new Zorvik::CPushButton(tr("Repair"), m_pContainerWidget);
    m_pBtnRepair->setObjectName(QStringLiteral("m_pBtnRepair"));
    m_pBtnRepair->setFixedSize(96, 32);
    buttons->addWidget(m_pBtnUnInstall);
    buttons->addWidget(m_pBtnRepair);
    column->addLayout(buttons);
}

void MaintainPage::init()
{
    m_pLabelUninstall->setWordWrap(true);
    // One signal is connected straight to another; the checked flag that clicked carries is
    // dropped.
    connect(m_pBtnUnInstall, &QPushButton::clicked, this, &MaintainPage::signalUnInstall);
    connect(m_pBtnRepair, &QPushButton::clicked, this, &MaintainPage::signalRepair);
}

bool MaintainPage::removeUserOutput() const
{
    return m_pRemoveOutputCheckBox->isChecked();
}

} // namespace appinstaller

namespace appinstaller {

void MaintainPage::setRepairAvailable(bool available)
{
    // A hidden button gives up its place in the row. The stretch on the left then pushes the
    // uninstall button 102 pixels to the right: 96 of button width and 6 of spacing.
    m_pBtnRepair->setVisible(available);
}

} // namespace appinstaller
