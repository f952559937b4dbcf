#include "dovran/workspace/SettingSaveNotice.h"

#include "platform/zorvik/CNomalMessage.h"

namespace Orlune {

SettingSaveNotice::SettingSaveNotice() = default;

SettingSaveNotice::~SettingSaveNotice() = default;

void SettingSaveNotice::show(QWidget *page, bool success, const QString &text)
{
    if (!m_bar)
        m_bar = std::make_unique<Zorvik::CNomalMessage>();
    m_bar->setState(success ? 0 : 1);
    m_bar->setMsgText(text);
    m_bar->setCloseEable(!success);
    m_bar->adjustSize();
    const QWidget *top = page->window();
    const QPoint topLeft = top->mapToGlobal(QPoint(0, 0));
    m_bar->customMove(topLeft.x() + (top->width() - m_bar->width()) / 2, topLeft.y() + 30);
    m_bar->show();
}

} // namespace Orlune
