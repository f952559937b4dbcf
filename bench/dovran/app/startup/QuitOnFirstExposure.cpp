// Preloaded into the started program by StartupBench: once the program's first top-level window is
// exposed, ends the process at once, either when the event loop has finished the turn that handled
// that exposure (the first frame: the exposure paints it, if nothing painted it before) or, with
// KELDRA_QUIT_AT=idle, when the event loop first has nothing left to do (what the program sets up
// right after its first frame, and paints, included). The benchmark times the process from its
// launch to this end, so Keldra and the hello world are timed by the same rule and Keldra itself
// carries no hook.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <unistd.h>

namespace {

class QuitOnFirstExposure : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!m_seen && event->type() == QEvent::Expose && window && window->isExposed()) {
            m_seen = true;
            quitAtTheTurnsEnd(qgetenv("KELDRA_QUIT_AT") == "idle");
        }
        return false;
    }

private:
    // The event loop announces each wait, also one that events ready at once cut short.
    static void quitAtTheTurnsEnd(bool whenIdle)
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [dispatcher, whenIdle] {
            if (!whenIdle || !dispatcher->hasPendingEvents())
                ::_exit(0);
        });
    }

    bool m_seen = false;
};

void installFilter()
{
    QCoreApplication::instance()->installEventFilter(new QuitOnFirstExposure);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFilter)
