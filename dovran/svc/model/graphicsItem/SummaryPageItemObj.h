#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QList>

namespace Orlune {

class RadiometricCellItem;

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
    // lists. Not owned; the navigator's summary entry refreshes them before they are used.
    void setSummaryCells(const QList<RadiometricCellItem *> &cells) { m_summaryCells = cells; }
    QList<RadiometricCellItem *> summaryCells() const { return m_summaryCells; }

private:
    QList<RadiometricCellItem *> m_summaryCells;
};

} // namespace Orlune
