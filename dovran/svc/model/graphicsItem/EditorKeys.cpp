/*
 * Gives the in-place editors one set of key rules and one tab stop distance. A true result tells
 * the caller to stop; false means it must pass the event on.
 */
#include "dovran/svc/model/graphicsItem/EditorKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "dovran/report/writer/ReportUnits.h"

namespace Orlune {

bool handleEditorKey(QGraphicsTextItem *editor, QKeyEvent *event, const std::function<void()> &endEditing)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Modifiers are compared for equality, so Shift+Return is no line break and falls through to
    // end editing.
    const bool lineBreak = (key == Qt::Key_Enter && modifiers == (Qt::KeypadModifier | Qt::AltModifier)) ||
                           (key == Qt::Key_Return && modifiers == Qt::AltModifier);
    if (lineBreak) {
        editor->textCursor().insertText(QStringLiteral("\n"));
        return true;
    }
    if (key == Qt::Key_V && modifiers == Qt::ControlModifier) {
        QTextCursor cursor = editor->textCursor();
        cursor.insertText(QApplication::clipboard()->text());
        // textCursor returns a copy, so the moved cursor is put back. insertText replaces a
        // selection.
        editor->setTextCursor(cursor);
        return true;
    }
    if (key == Qt::Key_Enter || key == Qt::Key_Return)
        endEditing();
    return false;
}

void useDocumentTabStops(QGraphicsTextItem *editor)
{
    QTextOption option = editor->document()->defaultTextOption();
    // One centimetre is 100 units, so a stop of 1.5 cm would give 150.
    option.setTabStopDistance(ReportUnits::kTabStopCm * 100);
    editor->document()->setDefaultTextOption(option);
}

} // namespace Orlune
