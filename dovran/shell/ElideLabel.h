#pragma once

#include "platform/zorvik/Controls.h"

namespace Orlune {

// The control library's push button under a class name that the style sheets select on.
class ElideLabel : public Zorvik::CPushButton
{
    Q_OBJECT
public:
    explicit ElideLabel(QWidget *parent = nullptr);
    ~ElideLabel() override;
};

} // namespace Orlune
