#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

namespace Orlune {

// The cover page: three lines (logo, title, cover table) centred vertically between two stretches.
class CoverPageItemObj : public ReportPageItemObj, public ISubject<CoverPageItemObj>
{
    Q_OBJECT
public:
    explicit CoverPageItemObj(QGraphicsItem *parent = nullptr);

    int type() const override { return CoverPageItemObjType; }
    QString title() const override { return tr("TheCoverPagekICbwtNWrg"); }
    QPixmap entryPixmap() override;
    // Writes the cover as the document's first page: a spacer line that centres the lines
    // vertically, then of each line with cells its first cell only (logo, title text or cover
    // table; any other kind leaves the line empty). True.
    bool generateContent(ReportWriter *writer) override;
};

} // namespace Orlune
