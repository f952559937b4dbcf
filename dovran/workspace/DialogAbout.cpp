/*
 * Builds the version page once, in the constructor, from texts that do not change while it is
 * open, and opens three things outside the program: the licence folder, the web site and a new
 * mail. The page keeps no state of its own. The static functions supply the folder and the
 * addresses, so a button's text and the link it opens come from the same place. When something
 * cannot be opened, the user gets a message that names it, for the folder through the warning at
 * the end and for the links through openLinkOrTell.
 */
#include "dovran/workspace/DialogAbout.h"

#include "dovran/app/TServer.h"
#include "dovran/base/text/VersionTexts.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/shell/LinkOpening.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/CWarningDlg.h"
#include "platform/zorvik/FormControls.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace Orlune {

DialogAbout::DialogAbout()
{
    setObjectName(QStringLiteral("AboutClass"));
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    // Fixed spacers in columns 0 and 3 form the side margins; the content spans columns 1 and 2
    // between them.
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 3);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(10);
    outer->addLayout(column, 0, 1, 1, 2);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(15);
    column->addLayout(grid);
    column->addStretch(1);

    // Puts a caption into column 0. It is at least 150 wide and grows with a longer translation: a
    // text 200 wide gets 204, so the label has no need to shorten it. The fixed policy leaves
    // spare width to the value column.
    const auto addKey = [&](int row, const char *name, const QString &text) {
        auto *key = new ElideLabelBasedLabel(this);
        key->setObjectName(QLatin1String(name));
        key->setText(text);
        key->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        key->setMinimumWidth(std::max(150, key->fontMetrics().horizontalAdvance(text) + 4));
        key->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(key, row, 0);
    };
    // Puts a value beside the caption of the same row; both helpers must be given the same row
    // number.
    const auto addValue = [&](int row, const char *name, const QString &text) {
        auto *value = new Zorvik::CLabel(text, this);
        value->setObjectName(QLatin1String(name));
        grid->addWidget(value, row, 1);
    };
    addKey(0, "label_4", tr("Name"));
    // Without a server the name stays empty and the rest of the page is still built.
    addValue(0, "softwareNameVarLabel", TServer::instance ? TServer::instance->appName() : QString());
    addKey(1, "label", tr("VersionNumber"));
    addValue(1, "versionVarLabel", softwareVersion() + QLatin1Char(' ') + buildVersion());
    addKey(2, "label_11", tr("Australopic algorithName"));
    addValue(2, "pTempMeasureLibVer", measureLibVersion());
    addKey(3, "label_3", tr("OpenSourceLicense"));
    auto *detail = new Zorvik::CPushButton(tr("Detail"), this);
    detail->setObjectName(QStringLiteral("detailBtn"));
    detail->setMinimumSize(75, 25);
    detail->setProperty("m_textPadding", 16);
    auto *detailRow = new QHBoxLayout;
    detailRow->setSpacing(6);
    // The stretch after the button keeps it at its own width instead of filling the column.
    detailRow->addWidget(detail);
    detailRow->addStretch(1);
    grid->addLayout(detailRow, 3, 1);
    addKey(4, "emailKeyLabel", tr("PostOfficeBoxesName"));
    auto *mail = new Zorvik::CLinkButton(supportMailAddress(), this);
    mail->setObjectName(QStringLiteral("emailValuePushButton"));
    // Leaves 24 beyond the text: an address 200 wide gives 224, a short one gets the minimum of
    // 160.
    mail->setMinimumSize(std::max(160, mail->fontMetrics().horizontalAdvance(mail->text()) + 24), 25);
    mail->setMode(1);
    grid->addWidget(mail, 4, 1);
    addKey(5, "websiteKeyLabel", tr("SerexName"));
    auto *web = new Zorvik::CLinkButton(webSiteAddress(), this);
    web->setObjectName(QStringLiteral("websiteValuePushButton"));
    web->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    web->setMinimumSize(std::max(180, web->fontMetrics().horizontalAdvance(web->text()) + 24), 25);
    web->setMode(1);
    grid->addWidget(web, 5, 1);

    auto *notice = new Zorvik::CLabel(tr("CopyrightNoticeName"), this);
    notice->setObjectName(QStringLiteral("copyRightHintLabel"));
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setWordWrap(true);
    // The page has a fixed size, so the tool tip gives the whole notice even if the wrapped text
    // does not fit.
    notice->setToolTip(notice->text());
    column->addWidget(notice);

    connect(detail, &QPushButton::clicked, this, &DialogAbout::onShowOpenSourceSoftwareLicenses);
    // Passing this as the context ends the connection together with the page, so the lambda cannot
    // run on a destroyed one. The same goes for the mail link.
    connect(web, &QPushButton::clicked, this, [this] {
        openLinkOrTell(
            QUrl(webSiteAddress()), [] { return tr("No program opens web links webSiteMsg").arg(webSiteAddress()); },
            this);
    });
    connect(mail, &QPushButton::clicked, this, [this] {
        openLinkOrTell(QUrl(QStringLiteral("mailto:") + supportMailAddress() + QStringLiteral("?subject=help&body=Hi")),
                       [] { return tr("No program writes mail mailMsg").arg(supportMailAddress()); }, this);
    });
    setFixedSize(580, 280);
}

DialogAbout::~DialogAbout() = default;

// Based on the program's own folder and not the working directory, which depends on how the
// program was started.
QString DialogAbout::licenceFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Open Source Software Licenses");
}

QString DialogAbout::supportMailAddress() { return QStringLiteral("support@brenholt.example"); }

QString DialogAbout::webSiteAddress() { return QStringLiteral("https://www.brenholt.example/"); }

// Returns silently once the folder has been handed to the desktop; the other two outcomes set a
// reason and share one warning.
void DialogAbout::onShowOpenSourceSoftwareLicenses()
{
    // A missing folder is told apart here: a desktop opener may accept a path that does not exist.
    // The warning names the folder and why it did not open, so a person can open it by hand.
    const QString folder = licenceFolder();
    QString reason;
    if (!QDir(folder).exists())
        reason = tr("LicenceFolderIsMissing");
    else if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    else
        reason = tr("NoFileManagerOpensLicenceFolder");
    // Lives on the stack: exec() blocks until the user closes it, and it is destroyed on return.
    Zorvik::CWarningDlg warning(this, true);
    warning.SetTitle(tr("PromptU8IQO549"));
    // Native separators are for reading only, the URL above uses Qt's form. Both values go in with
    // one arg call, so a percent sign in the folder name is not taken for a place marker.
    warning.SetText(tr("OpeningTheOpenSourceZtrbPwwO").arg(QDir::toNativeSeparators(folder), reason));
    warning.SetCancelBtnVisible(false);
    warning.exec();
}

} // namespace Orlune
