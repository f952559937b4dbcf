#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Answers the modal dialogs that open while it lives, in order: the n-th distinct modal dialog is
// handed to the n-th step. A modal window that is no dialog (the progress overlay of a long task,
// which ends on its own) is no step. A step should answer by a queued click, so that the timer never waits
// inside a window that the answer opens. Modal windows beyond the steps are left alone.
class ModalScript
{
public:
    using Step = std::function<void(QWidget *modal)>;

    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!qobject_cast<QDialog *>(modal) || modal == m_handled || m_next >= m_steps.size())
                return;
            m_handled = modal;
            m_steps[m_next++](modal);
        });
        m_timer.start();
    }
    std::size_t stepsRun() const { return m_next; }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_handled;
    QTimer m_timer;
};
