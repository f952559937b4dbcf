/*
 * Brings the application up, passes work between its threads and takes it down again. init has to
 * run before the methods that use d: it takes the single-instance lock, starts two worker threads,
 * puts the log and task objects on them, then applies language, font and style. Functions reach
 * the GUI thread through execOnMain; keyed ones go on from there through the idle thread's
 * free-time queue to runKeyedStep. Events travel over a bus kept by event type, which posts each
 * subscriber an event object of its own. The static task methods work through instance, which init
 * sets once the lock question is settled.
 */
#include "dovran/app/TServer.h"

#include "dovran/app/BusEvent.h"
#include "dovran/app/DelayedProcesser.h"
#include "dovran/app/EasyLog.h"
#include "dovran/app/IdleProcesser.h"
#include "dovran/app/InstanceChannel.h"
#include "dovran/app/Startup.h"
#include "dovran/app/TServerPrivate.h"
#include "dovran/app/WorkerThreadObjects.h"
#include "dovran/app/language/ControlLibraryTexts.h"
#include "dovran/app/language/TranslationFolder.h"
#include "dovran/base/settings/AppearanceSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "platform/os/PublicFolder.h"
#include "platform/zorvik/Setup.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QStyleFactory>
#include <QTextCodec>
#include <QToolTip>
#include <QWidget>
#include <typeinfo>

// The style sheets live in a static library, where the linker keeps them only when asked.
static void initEditorResources()
{
    // Q_INIT_RESOURCE declares a function, so it has to stand outside any namespace.
    Q_INIT_RESOURCE(Editor);
}

namespace Orlune {

TServer *TServer::instance = nullptr;

namespace {

const char *const kStyleKey = "CTarnStyle";
const char *const kControlLibraryResourceFile = "/rcc/guiresourceDark.rcc";
const char *const kStyleSheets[] = {
    ":/Ombrask/Qss/Editor/MainFrame.qss",
    ":/Ombrask/Qss/Editor/MainDockWidget.qss",
    ":/Ombrask/Qss/Editor/SettingDialog.qss",
};

void reportWorkGroupFailure(const char *what)
{
    qWarning("[FAIL] work group job threw: %s", what);
}

// One event object per subscriber: postEvent owns what it is given.
QEvent *copyForSubscriber(const QEvent &event)
{
    if (const auto *busEvent = dynamic_cast<const BusEvent *>(&event))
        return busEvent->clone();
    // The exact type is compared because copying a subclass as a plain QEvent would cut off its
    // own data. Such an event yields nullptr, and onPublish then delivers the original to one
    // subscriber and stops.
    if (typeid(event) == typeid(QEvent))
        return new QEvent(event);
    return nullptr;
}

// True when a tip was shown, which makes notify end the event. A receiver with its own tool tip
// keeps it, and a line edit is left out. "text" comes before "currentText": a button shows its
// label, while a combo box, which has no "text", shows its selected entry. The event must be a
// QEvent::ToolTip, as the cast relies on it.
bool showOwnTextAsToolTip(QObject *receiver, QEvent *event)
{
    if (!receiver->property("toolTip").isNull() || receiver->inherits("QLineEdit"))
        return false;
    for (const char *name : {"text", "currentText"}) {
        const QVariant text = receiver->property(name);
        if (!text.isNull()) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text.toString());
            return true;
        }
    }
    return false;
}

} // namespace

TServer::TServer(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // init reads both names back to build TServerPrivate, so they are set before it can run.
    setOrganizationName(QStringLiteral("Brenholt"));
    setApplicationName(QStringLiteral("Keldra"));
    initEditorResources();
}

TServer::~TServer() = default;

// The socket through which a later start asks for the window lies beside the lock.
static QString instanceSocketPath(const platform::SingleInstanceLock &lock)
{
    // "x.lock" becomes "x.socket". A start that is refused the lock derives the same path from it,
    // which is how it finds the running instance. The lock's path must end in ".lock".
    QString path = lock.path();
    path.chop(int(qstrlen(".lock")));
    return path + QStringLiteral(".socket");
}

// A child of the application object, which hands it to the main window (instanceChannel).
static void openInstanceChannel(TServerPrivate &d)
{
    auto *channel = new InstanceChannel(instanceSocketPath(d.singleInstance), TServer::instance);
    channel->setObjectName(QStringLiteral("InstanceChannel"));
    // Stored before listen is tried, so instanceChannel returns the object even when the socket
    // cannot be made; start-up goes on with a warning.
    d.instanceChannel = channel;
    if (!channel->listen())
        qWarning("[FAIL] a later start cannot ask for this window: the socket %s cannot be made (%s).",
                 QFile::encodeName(instanceSocketPath(d.singleInstance)).constData(),
                 channel->errorText().toLocal8Bit().constData());
}

// False tells the caller to end this start: the lock was not obtained, the worker threads were not
// started and instance was not set, which release checks.
bool TServer::init(const StartupOptions &options)
{
    d = std::make_unique<TServerPrivate>(organizationName(), applicationName(), this);
    d->usersRoot = platform::usersRoot();
    d->startupOptions = options;
    if (options.skipSingleInstance == 1) {
        d->skipSingleInstance = 1;
        // The comparison is exact: "Studio" gives 2, not 1.
        d->mode = options.mode == "inspector" ? 0 : options.mode == "studio" ? 1 : 2;
    }
    if (d->skipSingleInstance != 1) {
        const platform::SingleInstanceLock::Result lock = d->singleInstance.tryLock();
        if (lock != platform::SingleInstanceLock::Result::Locked) {
            reportSingleInstanceFailure(lock);
            return false;
        }
    }
    // The parts are joined without a separator, so usersRoot must end with a slash.
    LocationsSetting::setPublicPath(d->usersRoot + QStringLiteral("Public/"));
    // Set before openInstanceChannel, which uses it as the channel's parent.
    instance = this;
    d->userRecord = std::make_unique<BaseRecord>();

    d->processorThread.start(QThread::NormalPriority);
    d->idleThread.start(QThread::IdlePriority);
    prepareCaches();

    // The log object comes before the first qInfo below, so that line is already queued to the
    // idle thread. Posting it also hands over the configuration made on this thread in the next
    // step.
    EasyLog::createLogObject(&d->idleThread);
    EasyLog::configure(QFile::encodeName(LocationsSetting::logFilePath(d->applicationName + QStringLiteral(".log")))
                           .toStdString());
    qInfo("log init.");
    // A start that skipped the lock must not open the channel: listen removes the socket at that
    // path, which may belong to the running instance.
    if (d->skipSingleInstance != 1)
        openInstanceChannel(*d);

    // Queued signals and invokeMethod copy the std::function as a registered type, so this comes
    // before any task is sent to another thread.
    registerTaskFunctionType();
    cplusplusx::BackgroundWorkGroup::setFailureReporter(reportWorkGroupFailure);
    moveToWorkerThread(new DelayedProcesser, &d->processorThread);
    moveToWorkerThread(new IdleProcesser, &d->idleThread);

    addLibraryPath(LocationsSetting::pluginsPath());
    qInfo("load plugin.");
    // The overrides are stored first because the later steps read the settings through objects of
    // their own. loadTranslations goes before installTranslators, as both work on d->languages.
    applyLanguageAndUnitOverrides();
    loadTranslations();
    installTranslators();
    applyFont();
    LoadStyle();
    setWindowIcon(AppearanceSetting().applicationIcon());
    {
        const InternationalSetting international;
        InternationalSetting::applyDefaultLocale(international.newLanguage(), international.script());
    }
    initControlLibraryLocale();
    writeDefaultLeakLevelTableWhenNeeded();
    return true;
}

// The reason goes to the log file and, by the path lines take without a log object, to standard
// error: a start that ends without a window must say why.
void TServer::reportSingleInstanceFailure(platform::SingleInstanceLock::Result lock) const
{
    // The running instance is asked only when it holds the lock, not when the lock could not be
    // opened. Waiting for its answer can delay this start by up to 3000 ms.
    const bool runningShown = lock == platform::SingleInstanceLock::Result::HeldElsewhere
        && InstanceChannel::askToShow(instanceSocketPath(d->singleInstance));
    // setPublicPath has not run yet at this point, so the path is put together by hand: for
    // Keldra, "Public/Keldra/log/Keldra.log" under usersRoot.
    const QString logFile = d->usersRoot + QStringLiteral("Public/") + d->applicationName + QStringLiteral("/log/")
        + d->applicationName + QStringLiteral(".log");
    EasyLog::configure(QFile::encodeName(logFile).toStdString());
    const QByteArray path = QFile::encodeName(d->singleInstance.path());
    if (runningShown)
        qWarning("[FAIL] Keldra is already running for this user (it holds the single-instance lock %s); "
                 "its window was brought to the front and this start ends.",
                 path.constData());
    else if (lock == platform::SingleInstanceLock::Result::HeldElsewhere)
        qWarning("[FAIL] Keldra is already running for this user (it holds the single-instance lock %s); "
                 "this start ends.",
                 path.constData());
    else
        qWarning("[FAIL] the single-instance lock %s cannot be opened (%s), so Keldra cannot tell whether it "
                 "already runs; this start ends.",
                 path.constData(), d->singleInstance.errorText().toLocal8Bit().constData());
}

void TServer::release()
{
    qInfo() << "[SUCC]" << "log release.";
    // Null when init never got past the lock; there are no threads to stop then.
    if (!instance)
        return;
    removeTemporaryFiles();
    // The work group is stopped while the processor and idle threads still run, so their task
    // objects are still there for its jobs.
    d->workGroup.stop();
    d->stopThreads();
}

InstanceChannel *TServer::instanceChannel() const
{
    // The check allows a call before init. The getters below that go straight through d need init
    // to have run.
    return d ? d->instanceChannel : nullptr;
}

QString TServer::appName() const
{
    return d->applicationName;
}

QString TServer::publicPath()
{
    return LocationsSetting::publicPath();
}

bool TServer::languageLoaded() const
{
    return m_languageLoaded;
}

bool TServer::skipsSingleInstance() const
{
    return d->skipSingleInstance == 1;
}

CommonFreeCache *TServer::pixmapCache() const
{
    return &d->pixmapCache;
}

QList<LanguageItem> TServer::languageList() const
{
    return d->languages.languageList;
}

QActionGroup *TServer::languageActionGroup() const
{
    return &d->languages.actionGroup;
}

void TServer::loadTranslations()
{
    // A failed load clears the flag and start-up goes on; a later success does not set it again.
    if (!TranslationFolder(LocationsSetting::translationsPath()).loadLanguages(d->languages))
        m_languageLoaded = false;
}

void TServer::installTranslators()
{
    TranslationFolder(LocationsSetting::translationsPath()).installTranslators(d->languages, this);
    handFixedTextsToControlLibrary(InternationalSetting().newLanguage());
}

void TServer::applyFont()
{
    setFont(AppearanceSetting().font());
}

// Without the plug-in Qt keeps its default style; the style sheets apply either way. A sheet or a
// resource file that cannot be read is left out.
void TServer::LoadStyle()
{
    QStyle *style = QStyleFactory::create(QLatin1String(kStyleKey));
    if (!style)
        qDebug("[quvo][CTarnApplication::LoadStyle]The CTarnStyle does not exist.");
    // The application takes ownership of the style.
    setStyle(style);
    setStyleSheet(styleSheetText());
}

QString TServer::styleSheetText()
{
    initEditorResources();
    QString styleSheet;
    // InitResource gets the text first, and the program's own sheets are appended after it:
    // between rules of equal weight the later one wins.
    Zorvik::InitResource(applicationDirPath() + QLatin1String(kControlLibraryResourceFile), styleSheet, false);
    for (const char *path : kStyleSheets) {
        QFile sheet(QString::fromLatin1(path));
        if (sheet.open(QIODevice::ReadOnly))
            styleSheet += QString::fromUtf8(sheet.readAll());
    }
    return styleSheet;
}

void TServer::initControlLibraryLocale()
{
    // QLocale() is the process's default locale, so init calls this after applyDefaultLocale.
    Zorvik::InitGuiTextCodec(QTextCodec::codecForLocale());
    Zorvik::InitGuiLocale(QLocale());
}

// The cache folder starts empty (its own folder stays); then both caches watch its volume.
void TServer::prepareCaches()
{
    const QString path = LocationsSetting().cachePath();
    QDir cache(path);
    if (cache.exists()) {
        const QFileInfoList entries =
            cache.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            // remove fails on a real folder, which then goes with all its contents. A link to a
            // folder is deleted as a link, and its target stays.
            if (!QFile::remove(entry.absoluteFilePath()))
                QDir(entry.absoluteFilePath()).removeRecursively();
        }
    } else {
        cache.mkpath(QStringLiteral("."));
    }
    for (CommonFreeCache *each : {&d->diskBackedCache, &d->pixmapCache}) {
        // The caches' file work goes to the idle thread. instance is read for each job, since init
        // creates the IdleProcesser after this method.
        each->setFileJobRoute([](CommonFreeCache::FileJob job) {
            emit IdleProcesser::instance->signalTaskComing(std::move(job));
        });
        each->startFreeSpaceWatch(path);
    }
    if (d->diskBackedCache.freeBytes() < static_cast<qint64>(d->diskBackedCache.diskLimit()))
        emit signalNoEnoughHardDiskSpace();
}

// Language, script and units as the start-up record says; the language keys are rewritten at
// every start, which ends a pending language change.
void TServer::applyLanguageAndUnitOverrides() const
{
    InternationalSetting international;
    int language = international.newLanguage();
    int script = international.script();
    // Each override stands alone: with a language given and the script at -1, the stored script is
    // kept.
    if (d->startupOptions.languageOverride != -1)
        language = d->startupOptions.languageOverride;
    if (d->startupOptions.scriptOverride != -1)
        script = d->startupOptions.scriptOverride;
    international.setLanguage(language, script);
    if (d->startupOptions.tempUnitOverride != -1)
        international.setValue(SettingKeys::kTempUnit, d->startupOptions.tempUnitOverride);
    if (d->startupOptions.lengthUnitOverride != -1)
        international.setValue(SettingKeys::kLengthUnit, d->startupOptions.lengthUnitOverride);
}

// Files only: sub-folders and their contents stay, and so do files we may not change and dot-files,
// which Keldra never writes.
void TServer::removeTemporaryFiles()
{
    const QDir temp(LocationsSetting::tempPath());
    if (!temp.exists())
        return;
    const QFileInfoList files = temp.entryInfoList(QDir::Files | QDir::Readable | QDir::Writable);
    for (const QFileInfo &file : files)
        QFile::remove(file.absoluteFilePath());
}

// Always queued, also when called on the GUI thread, so the task never runs inside the caller. An
// empty function is accepted and does nothing. instance must be set.
void TServer::execOnMain(const TaskFunction &task)
{
    const TaskFunction wrapper = [task] {
        if (task)
            task();
    };
    // The slot is found by name and argument type at run time: renaming onExecOnMain or changing
    // its parameter still compiles, but the task would no longer run.
    QMetaObject::invokeMethod(instance, "onExecOnMain", Qt::QueuedConnection,
                              Q_ARG(std::function<void()>, wrapper));
}

void TServer::onExecOnMain(const std::function<void()> &func)
{
    runTask(func, "main thread");
}

// Any thread may call this after init. Each call queues its task and requests one step; the
// request passes through the GUI thread and then waits its turn among the free-time tasks. Calls
// with the same key that pile up meanwhile are settled by the first step.
void TServer::execOnMainByKey(const std::string &key, const TaskFunction &task)
{
    TServerPrivate &d = *instance->d;
    {
        std::lock_guard<std::mutex> lock(d.keyedTaskLock);
        d.keyedTasks[key].push_back(task);
    }
    execOnMain([key] {
        IdleProcesser::postFreeTimeTask(IdleProcesser::instance, [key] { instance->runKeyedStep(key); });
    });
}

// On the GUI thread, in free time. The tasks that lose are destroyed on the processor thread:
// they may hold large captures.
void TServer::runKeyedStep(const std::string &key)
{
    TaskFunction oldest;
    {
        std::lock_guard<std::mutex> lock(d->keyedTaskLock);
        std::deque<TaskFunction> &queue = d->keyedTasks[key];
        // An earlier step already emptied the queue. If A, B and C arrive before the first step,
        // that step runs A and drops B and C, and the other two steps end here.
        if (queue.empty())
            return;
        oldest = queue.front();
        // The swap empties the queue under the lock in one move, whatever its length. The shared
        // pointer lets the lambda be copied without copying the tasks.
        auto taken = std::make_shared<std::deque<TaskFunction>>();
        taken->swap(queue);
        emit DelayedProcesser::instance->signalTaskComing([taken] { taken->clear(); });
    }
    // Runs with the lock released, so the task may itself call execOnMainByKey, which takes the
    // same lock.
    oldest();
}

// A negative type or a null subscriber is ignored. An object that subscribes twice to a type is
// listed twice and gets each such event twice.
void TServer::onSubscribeInner(int iEventType, QObject *pSubscriber)
{
    if (!d || iEventType < 0 || !pSubscriber)
        return;
    d->eventBus[iEventType].push_back(pSubscriber);
}

void TServer::onPublish(QEvent *pEvent)
{
    if (!d || !pEvent)
        return;
    const auto found = d->eventBus.find(pEvent->type());
    if (found == d->eventBus.end())
        return;
    std::list<QPointer<QObject>> &subscribers = found->second;
    // Subscribers need not sign off: a QPointer turns null when its object is destroyed, and the
    // entry is dropped at the next publish of that type.
    subscribers.remove_if([](const QPointer<QObject> &subscriber) { return subscriber.isNull(); });
    std::unique_ptr<QEvent> event(pEvent);
    for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
        // The last subscriber gets the original and the others get copies, so three subscribers
        // cost two copies and one needs none. If the list is empty, the unique_ptr deletes the
        // event.
        QEvent *own = std::next(it) == subscribers.end() ? event.release() : copyForSubscriber(*event);
        if (!own) {
            qWarning("[FAIL] event bus: an event of type %d cannot be copied for a further subscriber",
                     static_cast<int>(event->type()));
            QCoreApplication::postEvent(*it, event.release());
            return;
        }
        QCoreApplication::postEvent(*it, own);
    }
}

// Sees every event before its receiver does. A return of true without calling the base class means
// the event is finished and the receiver never gets it.
bool TServer::notify(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (receiver->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(receiver);
            if (!widget->testAttribute(Qt::WA_Mapped))
                widget->setAttribute(Qt::WA_Mapped);
        }
        break;
    case QEvent::ApplicationFontChange:
        // Font change events stop here and reach no receiver.
        return true;
    case QEvent::ToolTip:
        if (showOwnTextAsToolTip(receiver, event))
            return true;
        break;
    default:
        break;
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // An exception from a handler must not travel through Qt's event loop; the event is
        // reported as not handled.
        return false;
    }
}

} // namespace Orlune
