/*
 * Passes the parent to the base button and adds no behaviour.
 */
#include "dovran/shell/ElideLabel.h"

namespace Orlune {

ElideLabel::ElideLabel(QWidget *parent)
    : Zorvik::CPushButton(parent)
{
}

ElideLabel::~ElideLabel() = default;

} // namespace Orlune
