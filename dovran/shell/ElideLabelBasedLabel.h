#pragma once

#include "dovran/shell/ElideText.h"

#include <QLabel>

namespace Orlune {

// A label that shows its text cut to its width with an ellipsis and the whole text as its tool tip.
class ElideLabelBasedLabel : public ElidingText<QLabel>
{
    Q_OBJECT
public:
    explicit ElideLabelBasedLabel(QWidget *parent = nullptr);
    ~ElideLabelBasedLabel() override;
};

} // namespace Orlune
