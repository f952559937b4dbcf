/*
 * Keeps the button's flag, tooltip and icon in step by changing them together in setExpanded,
 * which the constructor and each click go through.
 */
#include "dovran/annotation/CIconToolButtonEx.h"

#include "dovran/annotation/AnnotationResources.h"

namespace Orlune {

CIconToolButtonEx::CIconToolButtonEx(QWidget *parent)
    : CToolPushButton(parent)
{
    initAnnotationResources();
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(24, 24));
    setExpanded(true);
    connect(this, &QToolButton::clicked, this, [this] {
        // A directly connected slot still sees the old state here. It must not call setExpanded
        // itself, or the next line would flip the value it set.
        Q_EMIT signalBtnClicked(!m_expanded);
        setExpanded(!m_expanded);
    });
}

void CIconToolButtonEx::setExpanded(bool expanded)
{
    m_expanded = expanded;
    setToolTip(expanded ? tr("PackUpH3S1B9OO") : tr("Expand"));
    setIcon(QIcon(expanded ? QStringLiteral(":/Editor/Button/Images/Button/common_angle_down_sm.svg")
                           : QStringLiteral(":/Editor/Button/Images/Button/common_angle_right_sm.svg")));
}

} // namespace Orlune
