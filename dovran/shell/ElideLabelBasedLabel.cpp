/*
 * Applies the designer form to a label whose eliding comes from its base class.
 */
#include "dovran/shell/ElideLabelBasedLabel.h"

#include "ui_ElideLabelBasedLabel.h"

namespace Orlune {

ElideLabelBasedLabel::ElideLabelBasedLabel(QWidget *parent)
    : ElidingText<QLabel>(parent, Qt::WindowFlags())
{
    // The form object only holds pointers, so it may go out of scope after setupUi.
    Ui::ElideLabelBasedLabel form;
    form.setupUi(this);
}

ElideLabelBasedLabel::~ElideLabelBasedLabel() = default;

} // namespace Orlune
