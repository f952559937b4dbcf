/*
 * Passes the parent on; the eliding comes from the ElidingText base.
 */
#include "dovran/shell/ElideRadioButton.h"

namespace Orlune {

ElideRadioButton::ElideRadioButton(QWidget *parent)
    : ElidingText<Zorvik::CRadioButton>(parent)
{
}

ElideRadioButton::~ElideRadioButton() = default;

} // namespace Orlune
