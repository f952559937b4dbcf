/*
 * Shows a text through an editor child and keeps the cell's height in step with it. m_text holds
 * the content; a new text or font size ends in updateTextDisplay, which refills the editor, lets
 * it wrap at the cell's width and then resizes the cell. With an empty m_text the editor holds a
 * placeholder instead, so the editor's content must not be taken for the cell's text. Saving and
 * loading work on m_text, the alignment code and the font pixel size.
 */
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include "dovran/report/writer/TextContentGenerator.h"
#include "dovran/svc/model/graphicsItem/EditTextItem.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/TextAreaEntity.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

namespace Orlune {

QFont reportDefaultFont() { return QFont(QStringLiteral("Arial")); }

TextUnitItem::TextUnitItem(int unitWidth, int unitHeight, const int &nodeSet, QGraphicsItem *parent)
    : ReportCellItem(unitWidth, unitHeight, nodeSet, new TextAreaEntity, parent)
{
    setContentGenerator(new TextContentGenerator);
    m_editor = new EditTextItem(this);
    m_editor->setPos(0, 0);
    // The font is set before the first updateTextDisplay, because the cell's height is measured
    // from the laid-out text.
    QFont font = reportDefaultFont();
    font.setPixelSize(m_fontPixelSize);
    m_editor->setFont(font);
    updateTextDisplay();
}

QString TextUnitItem::text() const { return m_editor ? m_text : QString(); }

void TextUnitItem::setText(const QString &text)
{
    m_text = text;
    updateTextDisplay();
}

void TextUnitItem::setAlignment(int code)
{
    if (!m_editor)
        return;
    QTextOption option = m_editor->document()->defaultTextOption();
    switch (code) {
    // Qt mirrors left and right in right-to-left text unless AlignAbsolute is added; with it,
    // codes 1 and 2 name the same side for any text.
    case Qt::AlignLeft: option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case Qt::AlignRight: option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case Qt::AlignHCenter: option.setAlignment(Qt::AlignHCenter); break;
    default: option.setAlignment(Qt::AlignLeft); break;
    }
    m_editor->document()->setDefaultTextOption(option);
}

int TextUnitItem::alignment() const
{
    if (!m_editor)
        return 0;
    // Strips the flag that setAlignment adds, so that codes 1 and 2 come back as they were set.
    const Qt::Alignment horizontal = m_editor->document()->defaultTextOption().alignment() & ~Qt::AlignAbsolute;
    if (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight || horizontal == Qt::AlignHCenter)
        return int(horizontal);
    return 0;
}

void TextUnitItem::setFontPixelSize(int size)
{
    m_fontPixelSize = size;
    // QFont needs a pixel size above zero; for any other size the editor keeps the font it has.
    if (m_editor && size > 0) {
        QFont font = reportDefaultFont();
        font.setPixelSize(size);
        m_editor->setFont(font);
    }
    updateTextDisplay();
}

void TextUnitItem::updateTextDisplay()
{
    if (!m_editor)
        return;
    // The width comes first, since wrapping at it decides the height that fitHeightToText measures
    // at the end.
    m_editor->setTextWidth(rect().width());
    m_placeholderShown = m_text.isEmpty();
    if (!m_placeholderShown) {
        m_editor->setDefaultTextColor(QColor::fromRgba(0xff000000));
        m_editor->setPlainText(m_text);
    } else {
        // fromRgba takes the top byte as alpha: 0x99 is 153 of 255, so the placeholder is a grey
        // at 60 percent opacity.
        m_editor->setDefaultTextColor(QColor::fromRgba(0x99999999));
        m_editor->setPlainText(QCoreApplication::translate("Orlune::TextUnitItem", "VPKKHaJXgDwIPJKNhV"));
    }
    fitHeightToText();
}

void TextUnitItem::fitHeightToText()
{
    if (!m_editor)
        return;
    const qreal height = m_editor->boundingRect().height();
    const QRectF current = rect();
    // The tolerance keeps rounding noise from causing a setRect; the top left corner and the width
    // stay as they are.
    if (qAbs(height - current.height()) > 1e-8)
        setRect(QRectF(current.topLeft(), QSizeF(current.width(), height)), true);
}

void TextUnitItem::fitTextWidth()
{
    if (!m_editor)
        return;
    // After fitHeightToText has changed only the height, the widths still agree and nothing
    // happens here, so the two methods don't keep calling for each other.
    if (qAbs(m_editor->boundingRect().width() - rect().width()) > 1e-8) {
        m_editor->setTextWidth(rect().width());
        fitHeightToText();
    }
}

void TextUnitItem::placeAttachedItems()
{
    if (m_editor && contentEntity())
        m_editor->setPos(contentEntity()->rect().topLeft());
}

QVariant TextUnitItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // During editing the display must not be rebuilt on a selection change: updateTextDisplay
    // would replace what was typed with m_text.
    if (change == ItemPositionHasChanged)
        placeAttachedItems();
    else if (change == ItemSelectedHasChanged && !(m_editor && m_editor->isEditing()))
        updateTextDisplay();
    return ReportCellItem::itemChange(change, value);
}

void TextUnitItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The click is mapped into the editor's own coordinates, in which its shape is given. A double
    // click beside the text starts no editing but still goes on to the base class.
    if (m_editor && m_editor->shape().contains(m_editor->mapFromScene(event->scenePos()))) {
        m_editor->setTextInteractionFlags(Qt::TextEditorInteraction);
        m_editor->setDefaultTextColor(Qt::black);
        // The placeholder is not content, so it is cleared before the user types.
        if (m_placeholderShown)
            m_editor->setPlainText(QString());
        m_editor->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = m_editor->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_editor->setTextCursor(cursor);
    }
    ReportCellItem::mouseDoubleClickEvent(event);
}

bool TextUnitItem::writeXml(xmlNodePtr row, ReportTemplatePackage *)
{
    if (!row)
        return false;
    xmlNodePtr property = appendCellElement(row);
    xmlNodePtr text = xmlNewChild(property, nullptr, BAD_CAST "text", nullptr);
    // Taking m_text rather than the editor's content keeps the placeholder out of the template.
    xmlAppendTextChild(text, "content", m_text);
    xmlAppendTextChild(text, "size", QString::number(m_fontPixelSize));
    xmlAppendTextChild(text, "alignment", QString::number(alignment()));
    return true;
}

bool TextUnitItem::readXml(xmlNodePtr cell, ReportTemplatePackage *package)
{
    xmlNodePtr property = xmlFirstChild(cell, "property");
    if (!property || !package)
        return false;
    readProperty(property);
    xmlNodePtr text = xmlFirstChild(property, "text");
    if (m_editor) {
        m_text = xmlText(xmlFirstChild(text, "content"));
        updateTextDisplay();
    }
    // Text that is no number reads as 0: the editor then keeps its font, and the alignment falls
    // back to left.
    setFontPixelSize(xmlText(xmlFirstChild(text, "size")).trimmed().toInt());
    setAlignment(xmlText(xmlFirstChild(text, "alignment")).trimmed().toInt());
    return true;
}

QDataStream &TextUnitItem::writeStream(QDataStream &stream)
{
    // The order must match readRecord. The font size is always written, which fits storedKind 37:
    // the class of that kind reads with withFontSize true.
    stream << qint32(alignment()) << maxUnits() << minUnits() << rect().size() << m_text << qint32(m_fontPixelSize);
    return stream;
}

QDataStream &TextUnitItem::readStream(QDataStream &stream) { return readRecord(stream, false); }

QDataStream &TextUnitItem::readRecord(QDataStream &stream, bool withFontSize)
{
    qint32 code = 0;
    QSize maximum, minimum;
    QSizeF size;
    QString text;
    qint32 fontSize = m_fontPixelSize;
    stream >> code >> maximum >> minimum >> size >> text;
    if (withFontSize)
        stream >> fontSize;
    // Everything was read into locals, so a record that is cut short changes nothing in the cell.
    if (stream.status() != QDataStream::Ok)
        return stream;
    setAlignment(code);
    setMaxUnits(maximum.width(), maximum.height());
    setMinUnits(minimum.width(), minimum.height());
    // Only the size comes from the record; the cell keeps its present top left corner.
    setRect(boundedCellRect(QRectF(rect().topLeft(), size)), true);
    if (m_editor) {
        m_text = text;
        updateTextDisplay();
    }
    if (withFontSize)
        setFontPixelSize(fontSize);
    return stream;
}

} // namespace Orlune
