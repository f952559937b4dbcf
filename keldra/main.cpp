#include "dovran/app/EasyLog.h"
#include "dovran/app/Startup.h"
#include "dovran/app/StartupOptions.h"
#include "dovran/app/TServer.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/GasLeakingOperator.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/mainframe/EditorMainFrame.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "platform/os/HeapSettings.h"
#include "platform/os/TerminationSignals.h"
#include "platform/vantrace/Vantrace.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QFile>
#include <easylogging++.h>
#include <future>
#include <memory>

// Without the model the workstation works on; only pictures whose leak-model recording is newer
// than "V1.2.2" get no model leak rate.
static void loadSoundEventModel()
{
    const QByteArray path =
        QFile::encodeName(QCoreApplication::applicationDirPath()) + QByteArrayLiteral("/sedModel/sed_pgl_model.bin");
    QByteArray cause;
    if (!Orlune::GasLeakingOperator::loadModel(path, &cause))
        qWarning("[FAIL] no sound-event model at %s (%s): gas-leak pictures of leak-model versions above V1.2.2 "
                 "get no model leak rate.",
                 path.constData(), cause.constData());
}

// The analysis window builds its report editor through this factory, so that the workspace does not
// depend on the report editor's library.
static void registerReportEditor()
{
    Orlune::ReportEditorEntry::setFactory([](QWidget *parent) -> Orlune::AbstractReportEditor * {
        auto *editor = new Orlune::ExportReportWidget(parent);
        editor->init();
        return editor;
    });
}

int main(int argc, char **argv)
{
    platform::keepHeapForPictures();
    START_EASYLOGGINGPP(argc, argv);
    qInstallMessageHandler(Orlune::EasyLog::qtMessageHandler);

    if (Orlune::screenSupportsHighDpi())
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    else
        QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);

    // The reporter starts off the GUI thread so that it does not delay the window.
    std::future<void> crashReporter = std::async(std::launch::async, Orlune::startCrashReporter);

    int exitCode = -1;
    {
        Orlune::TServer app(argc, argv);
        platform::quitOnTerminationSignals();
        const Orlune::StartupOptions options;
        // A child of the application object, where the workspace finds it. It outlives the main window,
        // and its pictures go while the worker threads still run, so nothing queued for them outlives
        // its picture.
        std::unique_ptr<Orlune::AudioPictureManager> pictures;
        {
            Orlune::EditorMainFrame mainWindow;
            if (app.init(options)) {
                loadSoundEventModel();
                registerReportEditor();
                pictures = std::make_unique<Orlune::AudioPictureManager>();
                mainWindow.init();
                if (!app.languageLoaded())
                    Zorvik::CModalTipDialog::ShowMessageError(
                        QStringLiteral("Loading language failed. Language has been switched to English for you."),
                        Zorvik::ModalTipMedium, nullptr);
                if (platform::terminationRequested()) {
                    exitCode = 0;
                } else {
                    mainWindow.show();
                    exitCode = app.exec();
                }
            }
        }
        pictures.reset();
        app.release();
        Orlune::GasLeakingOperator::releaseModel();
        crashReporter.wait();
        Vantrace::ordinal2();
    }
    return exitCode;
}
