#pragma once

#include <functional>

class QGraphicsTextItem;
class QKeyEvent;

namespace Orlune {

// The keys that the report's in-place text editors share: Alt+Return and Alt+Keypad Enter insert a
// line break, Ctrl+V pastes the clipboard as plain text (both consumed: true), and Return or Enter
// without those modifiers call endEditing and leave the event to the default handling (false), as
// does every other key. GUI thread only.
bool handleEditorKey(QGraphicsTextItem *editor, QKeyEvent *event, const std::function<void()> &endEditing);

// A typed Tab goes to the next tab stop of the documents' paragraphs (their distance, in the page's
// tenths of a millimetre), so that a text breaks into the same lines on the page and in print.
void useDocumentTabStops(QGraphicsTextItem *editor);

} // namespace Orlune
