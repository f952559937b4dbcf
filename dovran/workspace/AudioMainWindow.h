#pragma once

#include "dovran/workspace/BatchSaveRun.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QStackedWidget;

namespace Zorvik {
class CDropDownTextButton;
class CMenu;
class CNomalMessage;
class CPrimaryButton;
} // namespace Zorvik

namespace Orlune {

class AbstractReportEditor;
class AudioCenterPictureWidget;
class AudioDiagramWidget;
class AudioFileListView;
class AudioPseudoColorBarWidget;
class AudioRangeSlider;
class BaseEmptyView;
class ImageSelectWidget;
class MainDockWidget;
class TopToolWidget;

// The analysis window in the main frame's tab: the tool bar, the file list with its buttons, the
// centre picture with colour bar and range slider above the chart tabs, and the empty views. It
// hands the current picture on to the views that show it; pictures are looked up by id in the
// picture manager whenever they are needed.
class AudioMainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AudioMainWindow(QWidget *parent = nullptr);
    ~AudioMainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    TopToolWidget *topToolWidget = nullptr;
    QStackedWidget *listViewStackedWidget = nullptr;
    AudioFileListView *listView = nullptr;
    // The file list's buttons below and the picture page's parts further down are built when the
    // first import ends or a picture is first shown (both pages are hidden before); null until then.
    Zorvik::CPrimaryButton *saveButton = nullptr;
    Zorvik::CDropDownTextButton *saveButtonDrop = nullptr;
    Zorvik::CPrimaryButton *exportReportButton = nullptr;
    Zorvik::CDropDownTextButton *exportReportButtonDrop = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *picInfoPageWidget = nullptr;
    QFrame *frame_3 = nullptr;
    AudioCenterPictureWidget *centerPicWidget = nullptr;
    AudioPseudoColorBarWidget *audioPseudoColorBarWidget = nullptr;
    AudioRangeSlider *audioRangeSlider = nullptr;
    QWidget *widget_2 = nullptr;
    AudioDiagramWidget *audioDiagramWidget = nullptr;
    MainDockWidget *mainDockWidget = nullptr;
    BaseEmptyView *pictureEmptyView = nullptr;
    BaseEmptyView *listEmptyView = nullptr;
    QPushButton *showHideButton = nullptr;
    QSplitter *splitter = nullptr;
    Zorvik::CMenu *saveMenu = nullptr;
    Zorvik::CMenu *reportMenu = nullptr;
    // The batch selection, only while a batch request runs.
    ImageSelectWidget *batchDialog = nullptr;

public slots:
    void onShowHideFileListView();
    void onPicImportOver(bool hasPictures);
    void onCurrentPicChanged(QString id);
    void onSaveMenuButtonClicked();
    void onReportMenuButtonCliked();
    void onSavePicture(QString id);
    void onSaveAsPicture();
    // Mode 0 builds reports of the chosen pictures, 1 saves them in place, 2 into a chosen folder.
    void batchSelectWidget(int mode);

public:
    void saveCurrentPicture();
    void exportCurrentPictureReport();
    // Details (the files a batch did not write) are listed below the text.
    void showSaveMessage(int alertState, const QString &text, const QStringList &details = QStringList());
    void showSaveSuccessDialog(const QString &path, const QString &text);
    void savePictureTo(const QString &id, const QString &path);
    Zorvik::CNomalMessage *messageBar() const { return m_message; }
    // The hidden report editor window, built on the first call (the first report asked for), not
    // with the window: nothing shows it before then. Null while no report editor is registered.
    QWidget *reportEditor();

private:
    void setupForm();
    // Builds, once, what only a picture brings on screen: the file list's buttons and the picture
    // page's parts. Built with the window they were a third of its start (and the buttons' font,
    // asked for by the hidden list page's size, another twentieth).
    void buildPicturePages();
    void buildFileButtons();
    void buildPicturePage();
    void initUi();
    void initConnections();
    bool showPicturePage(const QString &id);
    bool reloadPictureIfNeeded(const QString &id);
    void setEmptyContent(BaseEmptyView *view, const QString &tips);
    void exportReports(const QStringList &ids);
    // The report editor behind reportEditor(), built on the first call.
    AbstractReportEditor *builtReportEditor();
    // The ticked pictures with the files their cards showed; empty when the person closed the dialog.
    QList<BatchSavePicture> chooseBatchPictures(int mode);
    void batchSaveInPlace(const QList<BatchSavePicture> &chosen);
    void batchSaveIntoFolder(const QList<BatchSavePicture> &chosen);
    // Saves the targets behind the import's progress overlay, off the GUI thread.
    BatchSaveOutcome runBatchSave(const QList<BatchSaveTarget> &targets);
    void showBatchSaveResult(const BatchSaveOutcome &outcome, int skipped, const QString &successPath);

    Zorvik::CNomalMessage *m_message = nullptr;
    AbstractReportEditor *m_reportEditor = nullptr;
    // The 70 : 30 split is set once the splitter has its first real height.
    bool m_splitSet = false;
};

} // namespace Orlune
