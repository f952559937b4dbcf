#pragma once

#include "ui_EditorMainFrame.h"

#include <QWidget>
#include <memory>

class FramelessHelper;
class QActionGroup;
class QMenu;
class QShortcut;

namespace Orlune {

class AudioMainWindow;
class TabWindow;
struct EditorMainFramePrivate;

// The workstation's only top-level window. It is frameless and draws its own title bar (logo,
// caption, the annotation-template, help and settings buttons, minimise, maximise and close);
// FramelessHelper gives it back moving, resizing and maximising. Below the title bar a tab widget
// holds the single analysis tab. The window owns the commands of the title bar and of the tab
// page's menus, restores its geometry at start and saves it when it closes.
//
// main constructs it, calls init once the application object is initialised, shows it and runs
// the event loop; the cover and the tab pages are built in a deferred step right after the
// window's first frame.
class EditorMainFrame : public QWidget
{
    Q_OBJECT
public:
    EditorMainFrame();
    ~EditorMainFrame() override;

    // The window constructed last (the only one); null before and after it.
    static EditorMainFrame *instance();

    // The start folder of the save-as dialogs for an application name: the branded public
    // folder when the name contains "Keldra", else the neutral one.
    static QString saveAsFolderFor(const QString &applicationName);

    // Builds the form, the title-bar commands, the frameless behaviour and the geometry, writes
    // the folder settings "AudioLeadPath" and "kAudioSaveAsPath", and schedules the deferred step
    // for the first frame's end.
    void init();

    // Builds the analysis tab with its page, its analysis window and its menu actions; nothing
    // when start-up skipped the single-instance lock.
    void initTabWindows();
    // The report editor's title-bar button, when a report editor is registered (ReportEditorEntry),
    // and the tab it switches to.
    void addReportButton();
    void addReportTab();

    // Handlers of the tab page's menu actions.
    void openUnitDialog();
    void openGasLossCalcDialog();
    // The feedback dialog for a Chinese interface, else the maker's contact page in the browser.
    void openFeedbackDialog();

    // Ticks the action of the running interface language (the default locale's).
    void checkLanguageAction(QActionGroup *group);

    // Title-bar buttons that open the menus of the current tab page.
    void updateMenuButtons(int index);
    void hideMenuButtons();

    // Geometry keys of the group "appearance".
    void saveWindowPosSize();
    void saveWindowGeometry();
    void restoreWindowPosSize();
    void restoreWindowGeometry();

signals:
    // After every run of the annotation-template manager, whatever its result.
    void signalTemplateChanged();

public slots:
    void onOpenTextNotationTempDialog();
    void onWillQuitClient();
    // From the language action group: asks whether to restart in the chosen language and stores it.
    void onLanguageActionTriggered();
    void onOpenUserManual();
    void onChangeMaxIcon();
    void onSettingButtonClicked();
    void onCurrentTabChanged(int index);
    // A later start asked for the window: it comes to the front, restored when it was minimised.
    void onShowRequested();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The deferred step: cover, tab pages, tab wiring. Runs once; a title-bar control that needs a
    // tab page runs it early when pressed before it.
    void lateInit();
    // The page's menus are built when first asked for; the wiring follows their building.
    void wireMenuActionsWhenBuilt(TabWindow *page);
    void wireMenuActions(TabWindow *page);
    void setMaxButtonIcon(bool maximized);
    void onConfigMenuButtonPressed();
    void onConfigMenuHidden();

    Ui_EditorMainFrameClass ui{};
    TabWindow *m_curTabWindow = nullptr;
    std::unique_ptr<EditorMainFramePrivate> d;
    TabWindow *m_audioTabWindow = nullptr;
    AudioMainWindow *m_audioMainWindow = nullptr;
    QShortcut *m_helpShortcut = nullptr;
    FramelessHelper *m_frameless = nullptr;
    // Opens the current tab page's settings menu (language, units, loss calculation).
    QPushButton *m_configMenuButton = nullptr;
    QMenu *m_configMenuStandIn = nullptr;
    QPushButton *m_reportButton = nullptr;
    bool m_lateInitDone = false;
};

} // namespace Orlune
