/*
 * Sets up a progress bar from 0 to 100 that stores a custom text and a text position.
 */
#include "platform/zorvik/CIconTextProgressBar.h"

namespace Zorvik {

CIconTextProgressBar::CIconTextProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
}

CIconTextProgressBar::~CIconTextProgressBar() = default;

void CIconTextProgressBar::setCustomText(const QString &text)
{
    m_customText = text;
    update();
}

void CIconTextProgressBar::setTextPos(int position)
{
    m_textPos = position;
    // Position 1 aligns to the top centre, any other value to the middle.
    setAlignment(position == 1 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter);
}

} // namespace Zorvik
