/*
 * Ties a progress indicator to the signals of a future watcher and hides the cover through a timer
 * once the future finishes. The connections are made in the constructor, so they are in place
 * before a caller can attach a future.
 */
#include "dovran/mainframe/CoverPage.h"

#include <QTimer>

namespace Orlune {

CoverPage::CoverPage(QWidget *parent)
    : QWidget(parent)
{
    ui.setupUi(this);

    connect(&m_watcher, &QFutureWatcher<void>::started, this, [this] { ui.progressBar->setPercentage(0.0f); });
    connect(&m_watcher, &QFutureWatcher<void>::progressValueChanged, this,
            [this](int value) { ui.progressBar->setPercentage(static_cast<float>(value)); });
    // The full indicator stays in sight for half a second before the cover goes.
    auto *hideTimer = new QTimer(this);
    hideTimer->setObjectName(QStringLiteral("hideTimer"));
    hideTimer->setSingleShot(true);
    hideTimer->setInterval(500);
    connect(hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, [this, hideTimer] {
        ui.progressBar->setPercentage(100.0f);
        hideTimer->start();
    });

    // A child widget does not paint its palette's window colour by itself; without this the veil
    // would not show.
    setAutoFillBackground(true);
    QPalette veil = palette();
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 180));
    setPalette(veil);
    if (parent)
        parent->stackUnder(this);
    setWindowModality(Qt::ApplicationModal);
    // Stays out of sight until a caller shows it.
    hide();
}

CoverPage::~CoverPage() = default;

} // namespace Orlune
