#pragma once

#include <QCoreApplication>

class QWidget;

namespace Orlune {

// Asked before the workstation closes while pictures hold edits that no save has written:
// save them into their own files, discard them, or keep the window open.
class UnsavedPicturesQuestion
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::UnsavedPicturesQuestion)
public:
    // The object names of the dialog's buttons, for tests.
    static const char *const saveButtonName;
    static const char *const discardButtonName;

    // True when closing may go on: nothing unsaved, the edits saved, or the person discarded
    // them. False when the person cancelled or a save failed (the failure has been shown).
    static bool allowClose(QWidget *parent);
};

} // namespace Orlune
