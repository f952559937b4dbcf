#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

namespace Orlune {

// The page of one picture's material, edited like text: a caret between cells, arrow keys, Return
// splits a line, Backspace deletes the cell before the caret. One measurement cell is its chief cell
// (the navigator shows it). Templates store content pages, as XML or as the legacy stream.
class ContentPageItemObj : public ReportPageItemObj, public ISubject<ContentPageItemObj>
{
    Q_OBJECT
public:
    static constexpr int kDefaultLines = 16;
    // Stream markers of the template forms.
    static constexpr qint32 kEndOfKinds = 0x7ffffffe;
    static constexpr qint32 kEndOfPage = 0x7fffffff;

    // One line with singleLine set, otherwise 16.
    explicit ContentPageItemObj(const bool &singleLine = false, QGraphicsItem *parent = nullptr);

    int type() const override { return ContentPageItemObjType; }

    // Clears the chief flag of every measurement cell and sets it on cell (null: clears nothing),
    // then notifies the page's observers in both cases.
    void setChiefCell(RadiometricCellItem *cell);
    RadiometricCellItem *chiefCell() const;
    // Tells the observers of every measurement cell (the cells linked to it); true.
    bool prepare() override;
    QString title() const override { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QPixmap entryPixmap() override;

    // XML form: "Page" with "type", "Style" and one "Row" per line. False for null arguments.
    bool writeXml(xmlDocPtr document, ReportTemplatePackage *package) override;
    // Rows fill the existing lines 0 to 15 and append further lines. False for null arguments and for
    // a row count above kMaxLinesPerPage (nothing read then).
    bool readXml(xmlNodePtr root, ReportTemplatePackage *package) override;
    // Legacy stream form (version 0), without the leading version word, which the caller writes.
    QDataStream &writeStream(QDataStream &stream) override;
    // Reads what writeStream wrote after a version word. A damaged stream ends the read with the
    // stream's status set (ReadPastEnd, ReadCorruptData) and whatever cells were built so far.
    QDataStream &readStream(QDataStream &stream) override;

private:
    QString m_title;
};

} // namespace Orlune
