#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

namespace Orlune {

// The modal dialog in which the user manages the annotation templates. Every change it makes
// lives in the template files; it tells the rest of the program nothing else.
class TextAnnotationTempWidget : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit TextAnnotationTempWidget(QWidget *parent = nullptr);
    ~TextAnnotationTempWidget() override;
};

} // namespace Orlune
