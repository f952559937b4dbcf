#pragma once

class QFrame;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QWidget;

namespace Zorvik {
class CLabel;
class CPushButton;
} // namespace Zorvik

namespace Orlune {

class EntryView;
class ReportEditView;

// The report editor window's form: a tool-bar strip across the top; below it the thumbnail column
// (page navigator and "current / total" counter), the work area (edit view, or the empty-report
// guide) and the configuration column (template settings over the attribute panel). The widgets
// carry the object names the style sheets address. GUI thread only.
class ExportReportWidgetForm
{
public:
    // Builds the form on window (951 x 774, object name "ExportReportWidget").
    void setupUi(QWidget *window);
    // Sets the translated texts; called by setupUi and again on a language change.
    void retranslateUi(QWidget *window);

    QFrame *m_pToolBarFrame = nullptr;
    QWidget *m_pToolBarWidget = nullptr;
    QFrame *m_pPageThumbnailFrame = nullptr;
    EntryView *pEntryView = nullptr;
    Zorvik::CLabel *pCurIndex = nullptr;
    Zorvik::CLabel *pDelimiter = nullptr;
    Zorvik::CLabel *pTotalNum = nullptr;
    QFrame *m_pWorkAreaFrame = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *page = nullptr;
    QWidget *page_2 = nullptr;
    ReportEditView *pWorkPreview = nullptr;
    Zorvik::CLabel *label_2 = nullptr;
    Zorvik::CPushButton *pAddPageBtn = nullptr;
    Zorvik::CLabel *pTipLabel = nullptr;
    QFrame *pConfigFrame = nullptr;
    QFrame *pReportTemplateSettingFrame = nullptr;
    QWidget *pTemplateSettingWidget = nullptr;
    QScrollArea *pAttributeSettingFrame = nullptr;
    QWidget *paramConfigWidgetContents = nullptr;
};

} // namespace Orlune
