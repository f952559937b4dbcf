#pragma once

#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "dovran/mainframe/CoverPage.h"
#include "dovran/mainframe/DialogUnit.h"
#include "dovran/mainframe/GasLossCalcDialog.h"
#include "dovran/workspace/SettingDialog.h"

#include <QPointer>

namespace Orlune {

// The last instance of each window the main window opens. Each is a Qt child of the main window;
// a command deletes the previous instance before it makes the next.
struct EditorMainFramePrivate
{
    QPointer<CoverPage> coverPage;
    QPointer<DialogUnit> unitDialog;
    QPointer<GasLossCalcDialog> gasLossCalcDialog;
    QPointer<TextAnnotationTempWidget> textNotationTempDialog;
    QPointer<SettingDialog> settingDialog;

    template <class Window> static Window *renew(QPointer<Window> &slot, QWidget *parent)
    {
        delete slot.data();
        slot = new Window(parent);
        return slot.data();
    }
};

} // namespace Orlune
