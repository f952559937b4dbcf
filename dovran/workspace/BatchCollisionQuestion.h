#pragma once

#include "dovran/workspace/BatchSaveTargets.h"

#include <QCoreApplication>

class QWidget;

namespace Orlune {

// Asks once, modally, what a batch save into a folder does with the pictures whose file name is
// already taken there: overwrite, keep both under a numbered name, or skip them. Closing the
// question skips them. GUI thread only.
class BatchCollisionQuestion
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::BatchCollisionQuestion)

public:
    // Object names of the answer buttons, for the tests.
    static const char *const overwriteButtonName;
    static const char *const keepBothButtonName;

    static BatchCollisionChoice ask(QWidget *parent, int collisions);
};

} // namespace Orlune
