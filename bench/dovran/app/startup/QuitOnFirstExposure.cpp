// Preloaded into the started program by StartupBench: when the program's first top-level window is
// exposed, lets the events queued until then run (the deferred set-up and the first paint), then
// ends the process at once. The benchmark times the process from its launch to this end, so
// Keldra and the hello world are timed by the same rule and Keldra itself carries no hook.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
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
            QTimer::singleShot(0, [] { ::_exit(0); });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installFilter()
{
    QCoreApplication::instance()->installEventFilter(new QuitOnFirstExposure);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFilter)
