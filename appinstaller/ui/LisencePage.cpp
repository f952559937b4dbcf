/*
 * Shows the licence agreement in a frameless dialog, reports each change of the acceptance box to
 * its owner, and prints the text. The constructor builds the form, sets the window flags and lets
 * init connect the controls and load the agreement. The file is read once for display and again
 * for each print. Setting the box from outside takes the same path as a click, so the print button
 * and the outgoing signal follow it in both cases.
 */
#include "appinstaller/ui/LisencePage.h"

#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/SystemServices.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "platform/zorvik/CFile.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextStream>
#include <QVBoxLayout>

namespace appinstaller {
namespace {

// A file that cannot be opened gives the same empty string as an empty file; callers test only for
// empty text.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    // Without a codec the stream would decode by the system's locale, and Chinese text could come
    // out garbled.
    stream.setCodec("UTF-8");
    return stream.readAll();
}

} // namespace

LisencePage::LisencePage(const SystemServices &services, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
{
    buildForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    init();
}

void LisencePage::buildForm()
{
    setObjectName(QStringLiteral("LisencePageUI"));
    setFixedSize(518, 546);
    setWindowTitle(tr("MainWindowUI"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pContainerWidget = new QWidget(this);
    m_pContainerWidget->setObjectName(QStringLiteral("m_pContainerWidget"));
    outer->addWidget(m_pContainerWidget);

    auto *column = new QVBoxLayout(m_pContainerWidget);
    column->setSpacing(16);
    column->setContentsMargins(12, 9, 12, 12);
    auto *titleRow = new QHBoxLayout;
    m_pTitleLabel = new Zorvik::CLabel(tr("LicenseAgreement"), m_pContainerWidget);
    m_pTitleLabel->setObjectName(QStringLiteral("m_pTitleLabel"));
    m_pCloseButton = new Zorvik::CPushButton(m_pContainerWidget);
    m_pCloseButton->setObjectName(QStringLiteral("m_pCloseButton"));
    m_pCloseButton->setFixedSize(24, 24);
    titleRow->addWidget(m_pTitleLabel);
    titleRow->addStretch(1);
    titleRow->addWidget(m_pCloseButton);
    column->addLayout(titleRow);

    m_pTipInfoLabel = new Zorvik::CLabel(tr("PleaseReadTheLicensejfbvFSTn"), m_pContainerWidget);
    m_pTipInfoLabel->setObjectName(QStringLiteral("m_pTipInfoLabel"));
    m_pTipInfoLabel->setMinimumSize(240, 16);
    column->addWidget(m_pTipInfoLabel);
    m_pTextBrowser = new Zorvik::CTextBrowser(m_pContainerWidget);
    m_pTextBrowser->setObjectName(QStringLiteral("m_pTextBrowser"));
    m_pTextBrowser->setFixedSize(470, 400);
    column->addWidget(m_pTextBrowser, 0, Qt::AlignHCenter);

    auto *bottomRow = new QHBoxLayout;
    m_pLicenseCheckBox = new Zorvik::CCheckBox(tr("IAcceptTheTermsOfThewLDqtZaN"), m_pContainerWidget);
    m_pLicenseCheckBox->setObjectName(QStringLiteral("m_pLicenseCheckBox"));
    m_pLicenseCheckBox->setFixedHeight(20);
    m_pPrintBtn = new Zorvik::CPushButton(tr("Print"), m_pContainerWidget);
    m_pPrintBtn->setObjectName(QStringLiteral("m_pPrintBtn"));
    m_pPrintBtn->setFixedSize(96, 32);
    bottomRow->addWidget(m_pLicenseCheckBox);
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_pPrintBtn);
    column->addLayout(bottomRow);
}

void LisencePage::init()
{
    // The box starts unchecked and stateChanged fires only on a change, so the button's first
    // state has to be set by hand.
    m_pPrintBtn->setEnabled(false);
    connect(m_pLicenseCheckBox, &QCheckBox::stateChanged, this, &LisencePage::onLicenseCheckedBox);
    // The dialog must always be closable and styled, whether or not the agreement could be read.
    connect(m_pPrintBtn, &QPushButton::clicked, this, &LisencePage::onPrintBtnClicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &LisencePage::onClosePage);
    setStyleSheet(installerStyleSheet());
    addInstallerShadow(m_pContainerWidget, 31, 16);

    const QString text = readText(agreementPath());
    // False for an unreadable file and for an empty one alike.
    m_loaded = !text.isEmpty();
    m_pTextBrowser->setAcceptRichText(true);
    m_pTextBrowser->setHtml(text);
    // Links open in the user's browser, but never from a process running as root.
    m_pTextBrowser->setOpenExternalLinks(!m_services.isAdministrator());
}

QString LisencePage::agreementPath() const
{
    // Only the language counts, not the territory, so zh_CN and zh_TW both get the Chinese file.
    // The application picks its translations by the same test, which keeps the agreement in the
    // language of the interface.
    const char *file = QLocale().language() == QLocale::Chinese ? kLicenseChineseFile : kLicenseEnglishFile;
    return m_services.targetPath() + QString::fromLatin1(file);
}

void LisencePage::setCheckState(Qt::CheckState state)
{
    // A new state reaches onLicenseCheckedBox through stateChanged and goes out again as
    // signalCheckedState. Setting the state the box already has emits nothing, so an owner that
    // mirrors the two boxes does not loop.
    m_pLicenseCheckBox->setCheckState(state);
}

void LisencePage::onLicenseCheckedBox(int iState)
{
    m_pPrintBtn->setEnabled(iState == Qt::Checked);
    emit signalCheckedState(iState);
}

void LisencePage::onPrintBtnClicked()
{
    // Read anew, so the print shows the file as it is now; when no text comes back, the printer
    // dialog is not opened at all.
    const QString text = readText(agreementPath());
    if (text.isEmpty())
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setHtml(text);
    document.print(&printer);
}

void LisencePage::onClosePage()
{
    // The dialog's result carries no meaning about acceptance: the state of the box has already
    // gone out with signalCheckedState.
    reject();
}

void LisencePage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    // Stores the pointer's distance from the window's corner in screen coordinates. A press at
    // (500, 300) on a window at (400, 250) stores (100, 50); moving the pointer to (520, 310) then
    // puts the window at (420, 260).
    m_dragOffset = event->globalPos() - Zorvik::GetIndependentWindow(this, nullptr)->pos();
    m_dragging = true;
    event->accept();
}

void LisencePage::mouseMoveEvent(QMouseEvent *event)
{
    // The flag says that a press reached this dialog and set the offset. The button test covers a
    // release that was delivered elsewhere and left the flag set.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return QDialog::mouseMoveEvent(event);
    Zorvik::GetIndependentWindow(this, nullptr)->move(event->globalPos() - m_dragOffset);
    event->accept();
}

void LisencePage::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared for whichever button is released, so letting go of another button during a drag ends
    // it too.
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

} // namespace appinstaller
