#pragma once

#include <QString>
#include <QWidget>

class PictureInfoDockWidget;
class PictureNoteDockWidget;
class QPushButton;
class QShowEvent;
class QStackedWidget;

namespace Orlune {

class AnalysisDockWidget;

// The right-hand area of the analysis window's picture page: a stack of three pages (picture
// information, analysis, picture note) beside a column of three checkable buttons that switch
// between them. A page's close signal hides the page area; the button column stays. The pages are
// built when the widget is first shown, when a picture comes or when one is asked for: the window
// starts with the area hidden, and the pages are not on the road to its first paint. Every new current picture goes to all three pages, shown or not. GUI
// thread only.
class MainDockWidget : public QWidget
{
    Q_OBJECT
public:
    enum Page { PictureInfoPage = 0, AnalysisPage = 1, PictureNotePage = 2 };

    explicit MainDockWidget(QWidget *parent = nullptr);
    ~MainDockWidget() override;

    QStackedWidget *dockStackedWidget = nullptr;
    QWidget *dockButtonsGroupWidget = nullptr;
    QPushButton *analysisDockPushButton = nullptr;
    QPushButton *pictureInfoDockPushButton = nullptr;
    QPushButton *pictureNoteDockPushButton = nullptr;

    // The pages, built on the first call if they were not yet.
    PictureInfoDockWidget *pictureInfoDock();
    AnalysisDockWidget *analysisDock();
    PictureNoteDockWidget *pictureNoteDock();

public slots:
    // Hands the picture of this id to the pages (information, analysis, note, in this order) and
    // checks the current page's button; an id the picture manager does not know changes nothing.
    void onPictureChanged(const QString &id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupForm();
    void initButtons();
    void ensureDocks();
    void showPage(int index);
    void closePageArea(QPushButton *button);
    QPushButton *buttonOf(int index) const;

    PictureInfoDockWidget *m_pictureInfoDock = nullptr;
    AnalysisDockWidget *m_analysisDock = nullptr;
    PictureNoteDockWidget *m_pictureNoteDock = nullptr;
};

} // namespace Orlune
