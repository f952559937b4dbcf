#pragma once

#include "platform/zorvik/Controls.h"

namespace Orlune {

// The expand/collapse button of a dock section: a down angle while expanded, a right angle while
// collapsed. A click first reports the state the button is about to take, then takes it.
class CIconToolButtonEx : public Zorvik::CToolPushButton
{
    Q_OBJECT
public:
    explicit CIconToolButtonEx(QWidget *parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

Q_SIGNALS:
    void signalBtnClicked(bool expanded);

private:
    bool m_expanded = true;
};

} // namespace Orlune
