/*
 * Filters the events of the whole application until a window is exposed, then queues the step and
 * deletes itself. Being a child of the context, the filter also goes when the context does.
 */
#include "dovran/mainframe/AfterFirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace Orlune {

AfterFirstFrame::AfterFirstFrame(QObject *context, std::function<void()> step)
    : QObject(context)
    , m_context(context)
    , m_step(std::move(step))
{
    QCoreApplication::instance()->installEventFilter(this);
}

void AfterFirstFrame::schedule(QObject *context, std::function<void()> step)
{
    new AfterFirstFrame(context, std::move(step));
}

bool AfterFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    // An expose event also arrives when a window becomes hidden, hence isExposed; isWindowType
    // makes the cast valid.
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow *>(watched)->isExposed()) {
        // Removed before the step is moved out, so a later exposure cannot queue it again.
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, m_context, std::move(m_step));
        deleteLater();
    }
    return false;
}

} // namespace Orlune
