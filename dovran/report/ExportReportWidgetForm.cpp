/*
 * Builds the widget tree of the report editor window and fills in its translated texts. setupUi()
 * works from the top strip down to the configuration column, stores the widgets that other code
 * reaches in the form's public pointers, and ends with retranslateUi(). The form itself deletes
 * nothing: each widget belongs to its Qt parent, so the pointers are valid only as long as the
 * window's tree. retranslateUi() dereferences some of them and therefore needs setupUi() to have
 * run.
 */
#include "dovran/report/ExportReportWidgetForm.h"

#include "dovran/report/EntryView.h"
#include "dovran/report/ReportEditView.h"
#include "platform/zorvik/Controls.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Orlune {

namespace {

// The parent owns the label. The shared fixed height keeps the three parts of the counter level;
// text and alignment are left to the caller.
Zorvik::CLabel *counterLabel(const QString &name, QWidget *parent)
{
    auto *label = new Zorvik::CLabel(parent);
    label->setObjectName(name);
    label->setFixedHeight(20);
    return label;
}

} // namespace

// Meant to run once for a window: the grid installs itself as the window's layout, and a widget
// can have only one.
void ExportReportWidgetForm::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("ExportReportWidget"));
    window->resize(951, 774);
    auto *grid = new QGridLayout(window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    m_pToolBarFrame = new QFrame(window);
    m_pToolBarFrame->setObjectName(QStringLiteral("m_pToolBarFrame"));
    m_pToolBarFrame->setMaximumHeight(48);
    m_pToolBarFrame->setFrameShape(QFrame::StyledPanel);
    m_pToolBarFrame->setFrameShadow(QFrame::Raised);
    auto *toolBarLayout = new QHBoxLayout(m_pToolBarFrame);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    m_pToolBarWidget = new QWidget(m_pToolBarFrame);
    m_pToolBarWidget->setObjectName(QStringLiteral("m_pToolBarWidget"));
    m_pToolBarWidget->setFixedHeight(48);
    toolBarLayout->addWidget(m_pToolBarWidget);
    // The strip spans both grid columns. Row 1 below it holds the thumbnails and work area in
    // column 0 and the configuration in column 1.
    grid->addWidget(m_pToolBarFrame, 0, 0, 1, 2);

    // Created without a parent; the grid adopts it in addLayout() further down. The frames put
    // into it already have the window as their parent.
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);

    m_pPageThumbnailFrame = new QFrame(window);
    m_pPageThumbnailFrame->setObjectName(QStringLiteral("m_pPageThumbnailFrame"));
    // The column may grow to 114 and no further, and the work area takes the rest. At the initial
    // width of 951, less 224 for the configuration, 727 remain, so the work area gets at least
    // 613.
    m_pPageThumbnailFrame->setMinimumWidth(80);
    m_pPageThumbnailFrame->setMaximumWidth(114);
    m_pPageThumbnailFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *thumbnails = new QVBoxLayout(m_pPageThumbnailFrame);
    thumbnails->setContentsMargins(0, 0, 0, 4);
    thumbnails->setSpacing(0);
    pEntryView = new EntryView(m_pPageThumbnailFrame);
    pEntryView->setObjectName(QStringLiteral("pEntryView"));
    pEntryView->setFrameShape(QFrame::NoFrame);
    pEntryView->setStyleSheet(QString());
    pEntryView->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    thumbnails->addWidget(pEntryView);
    auto *counter = new QHBoxLayout;
    counter->setSpacing(2);
    pCurIndex = counterLabel(QStringLiteral("pCurIndex"), m_pPageThumbnailFrame);
    pCurIndex->setLayoutDirection(Qt::RightToLeft);
    pCurIndex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pDelimiter = counterLabel(QStringLiteral("pDelimiter"), m_pPageThumbnailFrame);
    pTotalNum = counterLabel(QStringLiteral("pTotalNum"), m_pPageThumbnailFrame);
    // The counter's texts are set here and not in retranslateUi(), so a language change does not
    // put the numbers back to 0.
    pCurIndex->setText(QStringLiteral("0"));
    pDelimiter->setText(QStringLiteral("/"));
    pTotalNum->setText(QStringLiteral("0"));
    // Equal stretch on the two numbers shares out the room beside the delimiter, which keeps its
    // own width.
    counter->addWidget(pCurIndex, 1);
    counter->addWidget(pDelimiter);
    counter->addWidget(pTotalNum, 1);
    thumbnails->addLayout(counter);
    middle->addWidget(m_pPageThumbnailFrame);

    m_pWorkAreaFrame = new QFrame(window);
    m_pWorkAreaFrame->setObjectName(QStringLiteral("m_pWorkAreaFrame"));
    m_pWorkAreaFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pWorkAreaFrame->setFrameShape(QFrame::StyledPanel);
    auto *work = new QVBoxLayout(m_pWorkAreaFrame);
    work->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(m_pWorkAreaFrame);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // Neither stacked page gets a parent here; addWidget() takes it over. The order of the two
    // addWidget() calls fixes the indices, 0 for the edit view and 1 for the guide, and kEditPage
    // and kGuidePage in the page commands rely on it.
    page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pWorkPreview = new ReportEditView(page);
    pWorkPreview->setObjectName(QStringLiteral("pWorkPreview"));
    pWorkPreview->setFrameShape(QFrame::NoFrame);
    pWorkPreview->setLineWidth(0);
    pageLayout->addWidget(pWorkPreview);
    stackedWidget->addWidget(page);

    page_2 = new QWidget;
    page_2->setObjectName(QStringLiteral("page_2"));
    auto *guide = new QVBoxLayout(page_2);
    // This stretch and its twin after the button keep the guide centred vertically at any window
    // height.
    guide->addStretch(1);
    pTipLabel = new Zorvik::CLabel(page_2);
    pTipLabel->setObjectName(QStringLiteral("pTipLabel"));
    pTipLabel->setFixedSize(104, 104);
    pTipLabel->setAlignment(Qt::AlignCenter);
    pTipLabel->setProperty("strPunctuation", QString());
    guide->addWidget(pTipLabel, 0, Qt::AlignHCenter);
    label_2 = new Zorvik::CLabel(page_2);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setMinimumSize(104, 20);
    label_2->setAlignment(Qt::AlignCenter);
    guide->addWidget(label_2, 0, Qt::AlignHCenter);
    pAddPageBtn = new Zorvik::CPushButton(page_2);
    pAddPageBtn->setObjectName(QStringLiteral("pAddPageBtn"));
    pAddPageBtn->setMinimumSize(96, 32);
    guide->addWidget(pAddPageBtn, 0, Qt::AlignHCenter);
    guide->addStretch(1);
    stackedWidget->addWidget(page_2);
    stackedWidget->setCurrentIndex(0);
    work->addWidget(stackedWidget);
    middle->addWidget(m_pWorkAreaFrame);
    grid->addLayout(middle, 1, 0);

    pConfigFrame = new QFrame(window);
    pConfigFrame->setObjectName(QStringLiteral("pConfigFrame"));
    // The same 224 is set on the template box and the attribute area below, and the panel's
    // contents ask for at least 222. A change of the column's width has to touch them together.
    pConfigFrame->setFixedWidth(224);
    pConfigFrame->setFrameShape(QFrame::StyledPanel);
    pConfigFrame->setLineWidth(1);
    auto *config = new QVBoxLayout(pConfigFrame);
    config->setContentsMargins(0, 0, 0, 0);
    config->setSpacing(0);
    pReportTemplateSettingFrame = new QFrame(pConfigFrame);
    pReportTemplateSettingFrame->setObjectName(QStringLiteral("pReportTemplateSettingFrame"));
    pReportTemplateSettingFrame->setFixedSize(224, 134);
    auto *templates = new QVBoxLayout(pReportTemplateSettingFrame);
    templates->setContentsMargins(0, 0, 0, 0);
    pTemplateSettingWidget = new QWidget(pReportTemplateSettingFrame);
    pTemplateSettingWidget->setObjectName(QStringLiteral("pTemplateSettingWidget"));
    templates->addWidget(pTemplateSettingWidget);
    config->addWidget(pReportTemplateSettingFrame);
    pAttributeSettingFrame = new QScrollArea(pConfigFrame);
    pAttributeSettingFrame->setObjectName(QStringLiteral("pAttributeSettingFrame"));
    pAttributeSettingFrame->setFixedWidth(224);
    // The scroll area resizes its contents to the visible area, so the 222 x 588 geometry is only
    // a starting size, while the minimum width of 222 stays in force.
    pAttributeSettingFrame->setWidgetResizable(true);
    paramConfigWidgetContents = new QWidget;
    paramConfigWidgetContents->setObjectName(QStringLiteral("paramConfigWidgetContents"));
    paramConfigWidgetContents->setGeometry(0, 0, 222, 588);
    paramConfigWidgetContents->setMinimumWidth(222);
    pAttributeSettingFrame->setWidget(paramConfigWidgetContents);
    // The template box has a fixed height of 134; the stretch gives the remaining height to the
    // attribute panel.
    config->addWidget(pAttributeSettingFrame, 1);
    grid->addWidget(pConfigFrame, 1, 1);

    retranslateUi(window);
}

// The form is no QObject, so it names the translation context itself. The second argument is the
// key to look up: with no translation installed for it, Qt returns the key and that is what the
// window shows.
void ExportReportWidgetForm::retranslateUi(QWidget *window)
{
    window->setWindowTitle(QCoreApplication::translate("ExportReportWidget", "ExportReportWidget"));
    label_2->setText(QCoreApplication::translate("ExportReportWidget", "NoPageAuFSwezyod"));
    pAddPageBtn->setText(QCoreApplication::translate("ExportReportWidget", "ANewPageVmvaKlxPBK"));
    pTipLabel->setProperty("strText", QCoreApplication::translate("ExportReportWidget", "Pic"));
}

} // namespace Orlune
