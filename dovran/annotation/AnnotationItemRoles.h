#pragma once

#include <Qt>

namespace Orlune {

// Data roles of the annotation tree's items, read and set by the editor's hosts too.
enum AnnotationItemRole : int {
    // Category: 1 single, 2 multiple, 3 custom. Option: 5 radio, 4 free text, unset for a check box.
    CheckTypeRole = Qt::UserRole + 1,
    // Category: 2 built-in, 1 made by the user, or the value a loaded template stored.
    FiledTypeRole = Qt::UserRole + 2,
    // Category: key of a built-in category ("severity").
    BuiltinKeyRole = Qt::UserRole + 3,
    // Option of the built-in category: the level's English key.
    SeverityKeyRole = Qt::UserRole + 4,
    // Radio option: whether it is marked.
    CheckedRole = Qt::UserRole + 5,
    // The last accepted name, put back when an edit is refused.
    AcceptedTextRole = Qt::UserRole + 6,
    // Free-text option: the entries a loaded custom category held beyond its one free text. They
    // are not shown, but written back as they came, so saving such a file loses none of them.
    HiddenFreeTextsRole = Qt::UserRole + 7,
};

// Values of CheckTypeRole on options.
enum AnnotationOptionKind : int { FreeTextOption = 4, RadioOption = 5 };

} // namespace Orlune
