#pragma once

#include <QObject>
#include <functional>

namespace Orlune {

// Runs a step from the event loop right after the program's next window to come on the screen has
// been exposed. That window's first frame is painted while its exposure is handled, so the step
// comes after it: work the first frame does not show no longer holds the window back. Normally the
// window is the main window; when a message box comes before it, the message box. GUI thread only.
class AfterFirstFrame : public QObject
{
public:
    // The step is dropped when context goes before it runs.
    static void schedule(QObject *context, std::function<void()> step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AfterFirstFrame(QObject *context, std::function<void()> step);

    QObject *m_context;
    std::function<void()> m_step;
};

} // namespace Orlune
