/*
 * Gives a form its outer grid and returns the frame inside, which the owner deletes; the owner
 * must not have a layout yet.
 */
#include "dovran/workspace/FormFrame.h"

#include <QGridLayout>
#include <QWidget>

namespace Orlune {

QWidget *addFormFrame(QWidget *owner, const char *layoutName, const char *frameName)
{
    auto *outer = new QGridLayout(owner);
    outer->setObjectName(layoutName);
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QWidget(owner);
    frame->setObjectName(frameName);
    outer->addWidget(frame, 0, 0);
    return frame;
}

} // namespace Orlune
