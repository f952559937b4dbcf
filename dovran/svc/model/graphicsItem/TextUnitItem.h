#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItem.h"

#include <QFont>

namespace Orlune {

class EditTextItem;

// The report's text font: "Arial" with default size and weight.
QFont reportDefaultFont();

// An editable text cell (titles, free text, picture names). The text shows in an editor child;
// a double click starts editing, and the cell's height follows its text in whole rows. Alignment
// codes: 1 left, 2 right, 4 centred. GUI thread only.
class TextUnitItem : public ReportCellItem
{
public:
    TextUnitItem(int unitWidth, int unitHeight, const int &nodeSet, QGraphicsItem *parent = nullptr);

    bool isTypeOf(int type) const override { return type == TextUnitItemType || ReportCellItem::isTypeOf(type); }
    int type() const override { return TextUnitItemType; }
    int cellKind() const override { return 15; }
    int storedKind() const override { return 37; }
    std::string typeName() const override { return "textUnitCell"; }

    bool writeXml(xmlNodePtr row, ReportTemplatePackage *package) override;
    bool readXml(xmlNodePtr cell, ReportTemplatePackage *package) override;
    // Alignment, limits, the rectangle's size, the text and the font pixel size.
    QDataStream &writeStream(QDataStream &stream) override;
    // The older record: everything but the font pixel size.
    QDataStream &readStream(QDataStream &stream) override;

    // The text; empty without an editor.
    QString text() const override;
    void setText(const QString &text);
    int textAlignment() const override { return alignment(); }
    int textPixelSize() const override { return m_fontPixelSize; }
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter (anything else: left); alignment answers
    // one of the three, or 0 without a text item or for another alignment.
    void setAlignment(int code);
    int alignment() const;
    void setFontPixelSize(int size);
    int fontPixelSize() const { return m_fontPixelSize; }
    bool placeholderShown() const { return m_placeholderShown; }
    EditTextItem *editor() const { return m_editor; }

    // Shows the text (or the grey placeholder) at the cell's width and fits the height to it.
    void updateTextDisplay();
    // Gives the cell the height of its text, in whole rows.
    void fitHeightToText();
    void fitTextWidth();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void placeAttachedItems() override;
    void onCellSizeChanged() override { fitTextWidth(); }
    // Reads the record up to the text; the font size too when withFontSize.
    QDataStream &readRecord(QDataStream &stream, bool withFontSize);

private:
    EditTextItem *m_editor = nullptr;
    QString m_text;
    bool m_placeholderShown = true;
    int m_fontPixelSize = 120;
};

} // namespace Orlune
