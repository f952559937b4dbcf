#include "dovran/workspace/SettingSaveNotice.h"

#include "platform/zorvik/CNomalMessage.h"

namespace Orlune {

SettingSaveNotice::SettingSaveNotice() = default;

SettingSaveNotice::~SettingSaveNotice() = default;

void SettingSaveNotice::show(QWidget *saveButton, bool success, const QString &text)
{
    if (!m_bar)
        m_bar = std::make_unique<Zorvik::CNomalMessage>();
    m_bar->setState(success ? 0 : 1);
    m_bar->setMsgText(text);
    m_bar->setCloseEable(!success);
    m_bar->adjustSize();
    // The save row is empty left of its button: the notice goes there, beside the button that asked
    // for it, and below the button when the row is too short for it, never over the page's texts.
    constexpr int kGap = 10;
    const QPoint button = saveButton->mapToGlobal(QPoint(0, 0));
    const int rowLeft = saveButton->parentWidget()->mapToGlobal(QPoint(0, 0)).x();
    QPoint at(button.x() - kGap - m_bar->width(), button.y() + (saveButton->height() - m_bar->height()) / 2);
    if (at.x() < rowLeft || m_bar->height() > saveButton->height() + 2 * kGap)
        at = QPoint(button.x() + saveButton->width() - m_bar->width(), button.y() + saveButton->height() + kGap);
    m_bar->customMove(at.x(), at.y());
    m_bar->show();
}

} // namespace Orlune
