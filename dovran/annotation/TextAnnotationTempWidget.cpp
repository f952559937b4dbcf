#include "dovran/annotation/TextAnnotationTempWidget.h"

#include <QCoreApplication>

namespace Orlune {

TextAnnotationTempWidget::TextAnnotationTempWidget(QWidget *parent)
    : Zorvik::CBaseDialogWithBottom(parent)
{
    GetSetUpUiWidget()->setObjectName(QStringLiteral("TextAnnotationTempWidget"));
    SetTitle(QCoreApplication::translate("TextAnnotationTempWidget", "TextAnnotationTempWidget"));
    resize(950, 650);
    setMinimumSize(950, 650);
}

TextAnnotationTempWidget::~TextAnnotationTempWidget() = default;

} // namespace Orlune
