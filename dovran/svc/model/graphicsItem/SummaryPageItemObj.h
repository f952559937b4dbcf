#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

namespace Orlune {

// The summary page: a title line and the line of the summary table.
class SummaryPageItemObj : public ReportPageItemObj, public ISubject<SummaryPageItemObj>
{
    Q_OBJECT
public:
    explicit SummaryPageItemObj(QGraphicsItem *parent = nullptr);

    int type() const override { return SummaryPageItemObjType; }
    QString title() const override { return tr("SummaryPageYqpmBgbduR"); }
    QPixmap entryPixmap() override;
};

} // namespace Orlune
