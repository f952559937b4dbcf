#pragma once

#include "dovran/app/StartupOptions.h"
#include "dovran/app/TaskFunction.h"
#include "dovran/app/language/LanguageItem.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/units/UnitsSystem.h"
#include "platform/os/SingleInstanceLock.h"

#include <QApplication>
#include <QList>
#include <memory>
#include <string>

class QActionGroup;

namespace Orlune {

class CommonFreeCache;
class InstanceChannel;
struct TServerPrivate;

// The workstation's application object and the holder of its process-wide services: worker
// threads and pool, main-thread task queues, change signals and a small event bus. main creates
// exactly one; everything else reaches it through instance.
class TServer : public QApplication
{
    Q_OBJECT
public:
    TServer(int &argc, char **argv);
    ~TServer() override;

    // Null until init has passed the single-instance test; never cleared.
    static TServer *instance;

    // Start-up. False only when the single-instance lock is held by another instance or cannot be
    // opened; then no thread runs, nothing is shown, the reason goes to the log file and standard
    // error, and instance stays null.
    bool init(const StartupOptions &options);
    // Shutdown work, after the event loop: logs "[SUCC] log release.", deletes the temporary
    // folder's files, stops the worker pool and both worker threads. Safe after a failed init.
    void release();

    // The application name kept by init ("Keldra"). Only after init.
    QString appName() const;
    // The users root followed by "Public/"; empty while instance is null.
    static QString publicPath();
    // False when the chosen language had no translations and English was taken instead.
    bool languageLoaded() const;
    // True when start-up was told to skip the single-instance lock (StartupOptions).
    bool skipsSingleInstance() const;
    // Where a later start asks this one to show its window; null when the lock was skipped.
    InstanceChannel *instanceChannel() const;
    // Byte blocks of the report document model's scaled pixmaps. Only after init.
    CommonFreeCache *pixmapCache() const;
    // The offered languages, ordered by the suffix of their translation files. Only after init.
    QList<LanguageItem> languageList() const;
    // One checkable action per translation of the workstation, the stored language's checked;
    // each carries its language number as data. Only after init.
    QActionGroup *languageActionGroup() const;

    // Language and style steps of init, in the order init runs them (GUI thread).
    // The language tables and actions; when the stored language has no translation, another is
    // stored and languageLoaded becomes false.
    void loadTranslations();
    // Translators of the stored language, then the control library's fixed texts.
    void installTranslators();
    // The application font from the appearance settings.
    void applyFont();
    // The workstation style from the style plug-in when there is one, then the style sheets: the
    // control library's from its resource file, followed by the workstation's three.
    void LoadStyle();
    // The style sheet text LoadStyle applies: the control library's sheet from its resource file
    // (registered on the way), followed by the workstation's three. Sheets that cannot be read are
    // left out. GUI thread.
    static QString styleSheetText();
    // The control library's codec and locale; after the default locale has been set.
    void initControlLibraryLocale();

    // Runs the task on the GUI thread at the next turn of its event loop, in posting order with
    // other queued calls; an empty task is skipped. Any thread, once instance is set.
    static void execOnMain(const TaskFunction &task);
    // Queues the task under the key; later, in free time, the GUI thread runs the oldest task
    // queued under the key since the last run and drops the others (on the processor thread).
    // Any thread, once instance is set.
    static void execOnMainByKey(const std::string &key, const TaskFunction &task);

    // Adds the widget behaviour the workstation relies on (tool tips from a widget's own text,
    // no application-font-change events, mapped flag on show) and turns an exception thrown
    // during delivery into a false answer.
    bool notify(QObject *receiver, QEvent *event) override;

signals:
    // Change signals: emitted on the GUI thread by the settings dialogs, received by the
    // workspace and the report pages.
    void signalTempUnitChanged(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void signalDistanceUnitChanged(InternationalSetting::MetricSystemEnum previous,
                                   InternationalSetting::MetricSystemEnum current);
    void signalPressureUnitChanged();
    void signalAreaUnitChanged(InternationalSetting::AreaUnitEnum previous, InternationalSetting::AreaUnitEnum current);
    void signalCurrencySymbolChanged(InternationalSetting::CurrencySymbolEnum previous,
                                     InternationalSetting::CurrencySymbolEnum current);
    void signalLeakingUnitChanged(UnitsSystem::LeakingUnit previous, UnitsSystem::LeakingUnit current);
    void signalCalcPeriodChanged(UnitsSystem::TimeUnits previous, UnitsSystem::TimeUnits current);
    void signalGlobalGasPriceChanged(double gasPrice);
    void signalGlobalFormulaChanged();
    void signalGlobalParameterChanged();
    void signalGlobalLevelDefinitionChanged();
    // Emitted once by init when the cache folder's volume has less room than the disk-backed
    // cache may use.
    void signalNoEnoughHardDiskSpace();

protected slots:
    // Event bus, GUI thread only. A subscriber receives, once per subscription, its own copy of
    // every event published with its type (see BusEvent); destroyed subscribers are skipped.
    void onSubscribeInner(int iEventType, QObject *pSubscriber);
    // Takes the event when its type has subscribers; otherwise the caller keeps it.
    void onPublish(QEvent *pEvent);
    void onExecOnMain(const std::function<void()> &func);

private:
    void runKeyedStep(const std::string &key);
    void prepareCaches();
    void applyLanguageAndUnitOverrides() const;
    void reportSingleInstanceFailure(platform::SingleInstanceLock::Result lock) const;
    static void removeTemporaryFiles();

    std::unique_ptr<TServerPrivate> d;
    bool m_languageLoaded = true;
};

} // namespace Orlune
