#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QList>

namespace Orlune {

class RadiometricCellItem;
class SummaryItem;

// The summary page: a title line and the line of the summary table.
class SummaryPageItemObj : public ReportPageItemObj, public ISubject<SummaryPageItemObj>
{
    Q_OBJECT
public:
    explicit SummaryPageItemObj(QGraphicsItem *parent = nullptr);

    int type() const override { return SummaryPageItemObjType; }
    QString title() const override { return tr("SummaryPageYqpmBgbduR"); }
    QPixmap entryPixmap() override;

    // The chief measurement cells of the content pages, in navigator order, that the summary table
    // lists; the table gets one row per cell. Not owned; the navigator's summary entry refreshes
    // them before they are used.
    void setSummaryCells(const QList<RadiometricCellItem *> &cells);
    QList<RadiometricCellItem *> summaryCells() const { return m_summaryCells; }
    // The page's summary table, looked up among its cells (the person may delete or move it); null
    // without one.
    SummaryItem *summaryItem() const;

private:
    QList<RadiometricCellItem *> m_summaryCells;
};

} // namespace Orlune
