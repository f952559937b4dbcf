/*
 * Covers its parent with a dark veil and a progress bar driven by the future that m_watcher
 * observes. The page starts hidden and hides itself again half a second after the future finishes.
 */
#include "dovran/shell/CoverPage.h"

#include <QTimer>

namespace Orlune {

CoverPage::CoverPage(QWidget *parent)
    : QWidget(parent)
{
    ui.setupUi(this);

    connect(&m_watcher, &QFutureWatcher<void>::started, this, [this] { ui.progressBar->setPercentage(0.0f); });
    // The raw progress value is used as the percentage, so the task should report on a 0 to 100
    // scale.
    connect(&m_watcher, &QFutureWatcher<void>::progressValueChanged, this,
            [this](int value) { ui.progressBar->setPercentage(static_cast<float>(value)); });
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, [this] {
        ui.progressBar->setPercentage(100.0f);
        QTimer::singleShot(500, this, &QWidget::hide);
    });

    setAutoFillBackground(true);
    QPalette veil = palette();
    // Alpha 180 of 255 leaves the veil about 71% opaque.
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 180));
    setPalette(veil);
    if (parent)
        parent->stackUnder(this);
    setWindowModality(Qt::ApplicationModal);
    hide();
}

CoverPage::~CoverPage() = default;

} // namespace Orlune
