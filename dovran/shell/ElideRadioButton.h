#pragma once

#include "dovran/shell/ElideText.h"
#include "platform/zorvik/Controls.h"

namespace Orlune {

// A radio button that shows its text cut to its width with an ellipsis and the whole text as its
// tool tip.
class ElideRadioButton : public ElidingText<Zorvik::CRadioButton>
{
    Q_OBJECT
public:
    explicit ElideRadioButton(QWidget *parent = nullptr);
    ~ElideRadioButton() override;
};

} // namespace Orlune
