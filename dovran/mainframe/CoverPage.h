#pragma once

#include "ui_CoverPage.h"

#include <QFutureWatcher>
#include <QWidget>

namespace Orlune {

// A dimmed, application-modal veil over its parent with a circular progress indicator in the
// middle. Attach a future to watcher() to drive it: the indicator shows 0 when the future starts,
// follows its progress values as percentages (unscaled), shows 100 when it finishes, and the
// cover hides itself half a second later. Showing the cover is the caller's task.
class CoverPage : public QWidget
{
    Q_OBJECT
public:
    explicit CoverPage(QWidget *parent);
    ~CoverPage() override;

    QFutureWatcher<void> &watcher() { return m_watcher; }

private:
    Ui_CoverPageClass ui{};
    QFutureWatcher<void> m_watcher;
};

} // namespace Orlune
