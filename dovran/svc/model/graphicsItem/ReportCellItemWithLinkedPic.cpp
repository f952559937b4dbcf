/*
 * Ties a cell to a measurement cell that it observes but does not own. In memory the link is a
 * pointer, kept valid by attaching, detaching and subjectDestroyed(); in templates and streams it
 * is the measurement's line index and ordinal, which are looked up on the page when read.
 */
#include "dovran/svc/model/graphicsItem/ReportCellItemWithLinkedPic.h"

#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"

namespace Orlune {

// Without the detach the measurement would go on notifying a destroyed observer.
ReportCellItemWithLinkedPic::~ReportCellItemWithLinkedPic()
{
    if (m_linkedCell)
        m_linkedCell->ISubject<RadiometricCellItem>::detach(this);
}

// Setting the same cell again returns early, so the observer is not attached twice. The calls name
// their ISubject base because a measurement cell also inherits ISubject<ReportCellItem>.
void ReportCellItemWithLinkedPic::setLinkedCell(RadiometricCellItem *cell)
{
    if (cell == m_linkedCell)
        return;
    if (m_linkedCell)
        m_linkedCell->ISubject<RadiometricCellItem>::detach(this);
    m_linkedCell = cell;
    if (cell)
        cell->ISubject<RadiometricCellItem>::attach(this);
}

// Just forgets the pointer; there is no detach, as the subject is already going away.
void ReportCellItemWithLinkedPic::subjectDestroyed(RadiometricCellItem *cell)
{
    if (cell == m_linkedCell)
        m_linkedCell = nullptr;
}

void ReportCellItemWithLinkedPic::fillLinkCell(xmlNodePtr linkCell)
{
    if (!m_linkedCell)
        return;
    xmlAppendTextChild(linkCell, "lineNum", QString::number(m_linkedCell->lineIndex()));
    xmlAppendTextChild(linkCell, "ordinalNum", QString::number(m_linkedCell->ordinalInLine()));
}

// Answers true even when nothing can be linked, so a missing target does not fail the template.
// This cell and its target must already lie on the page, or the lookup finds nothing.
bool ReportCellItemWithLinkedPic::readLinkCell(xmlNodePtr linkCell)
{
    xmlNodePtr line = xmlFirstChild(linkCell, "lineNum");
    xmlNodePtr ordinal = xmlFirstChild(linkCell, "ordinalNum");
    ReportPageItemObj *page = pageObj();
    if (!line || !ordinal || !page)
        return true;
    QGraphicsItem *item = page->cellAtLine(xmlText(line).trimmed().toInt(), xmlText(ordinal).trimmed().toInt());
    if (auto *measurement = graphicsItemCast<RadiometricCellItem>(item, RadiometricCellItemType))
        setLinkedCell(measurement);
    return true;
}

void ReportCellItemWithLinkedPic::writeLink(QDataStream &stream) const
{
    // The pair -1, -1 stands for no link, and applyStreamLink() accepts it as success.
    stream << qint32(m_linkedCell ? m_linkedCell->lineIndex() : -1)
           << qint32(m_linkedCell ? m_linkedCell->ordinalInLine() : -1);
}

// Stricter than readLinkCell(): a position that holds no measurement cell gives false and leaves
// the present link as it was.
bool ReportCellItemWithLinkedPic::applyStreamLink(qint32 lineIndex, qint32 ordinal)
{
    if (lineIndex == -1 && ordinal == -1)
        return true;
    ReportPageItemObj *page = pageObj();
    QGraphicsItem *item = page ? page->cellAtLine(lineIndex, ordinal) : nullptr;
    if (!item) {
        qWarning("pReportCellItem is nullptr");
        return false;
    }
    auto *measurement = graphicsItemCast<RadiometricCellItem>(item, RadiometricCellItemType);
    if (!measurement) {
        qWarning("pRadioMetricCellItem is nullptr");
        return false;
    }
    setLinkedCell(measurement);
    return true;
}

} // namespace Orlune
