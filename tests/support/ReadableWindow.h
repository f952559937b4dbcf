#pragma once

#include <QString>

class QImage;
class QRect;
class QWidget;

namespace keldratest {

// The first column of a rectangle of a screenshot that carries ink (a pixel standing out by more than
// the contrast from the rectangle's most common colour): where a text or mark begins. -1 when the
// rectangle is blank.
int firstInkColumn(const QImage &shot, const QRect &area, double contrast = 2.0);

// Every text of the window and its children is a translated text, never a translation id; every
// visible text of a label or a button is shown whole (not elided, not wider than the room its
// style gives it) and stands out from its background by at least 4.5:1; a field's text starts clear
// of its frame. Reported as test failures
// under the name given.
void expectReadable(QWidget *window, const QString &name);

// Every visible label and button of the page lies wholly inside the page: none is cut by its edge.
void expectWhole(QWidget *page, const QString &name);

} // namespace keldratest
