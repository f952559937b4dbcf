#pragma once

#include <QString>

class QWidget;

namespace keldratest {

// Every text of the window and its children is a translated text, never a translation id; every
// visible text of a label or a button is shown whole (not elided, not wider than the room its
// style gives it) and stands out from its background by at least 4.5:1. Reported as test failures
// under the name given.
void expectReadable(QWidget *window, const QString &name);

// Every visible label and button of the page lies wholly inside the page: none is cut by its edge.
void expectWhole(QWidget *page, const QString &name);

} // namespace keldratest
