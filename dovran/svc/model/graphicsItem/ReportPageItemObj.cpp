/*
 * Stacks report lines in a vertical layout and answers for their cells. The layout is the one
 * record of which lines exist: lines() walks it anew on each call, and lookups, cell queries, unit
 * changes and writing start from that list, while inserting and removing a line renumber the rest.
 * Output takes two routes: generateContent hands the cells' generators to a ReportWriter with
 * positions read from the layout, and renderFromScene paints the page as its scene shows it. A
 * mouse press picks a line and moves the scene's caret there.
 */
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/TakeOutOfLayout.h"

#include "dovran/report/writer/ReportWriter.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportModelResources.h"
#include "dovran/svc/model/graphicsItem/ReportPageView.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QGraphicsView>

namespace Orlune {

bool reportModified = false;

ReportPageItemObj::ReportPageItemObj(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_layout(new QGraphicsLinearLayout(Qt::Vertical))
{
    // Takes up the spare height below the lines so that they keep to the top. It stays last
    // because insertLine puts lines above it.
    m_layout->addStretch(1);
    setLayout(m_layout);
    setMinimumWidth(kPageWidth);
    setAcceptDrops(true);
}

ReportPageItemObj::~ReportPageItemObj() = default;

bool ReportPageItemObj::readXml(xmlNodePtr, ReportTemplatePackage *) { return false; }

QDataStream &ReportPageItemObj::readStream(QDataStream &stream) { return stream; }

bool ReportPageItemObj::writeXml(xmlDocPtr, ReportTemplatePackage *) { return false; }

QDataStream &ReportPageItemObj::writeStream(QDataStream &stream) { return stream; }

QPixmap ReportPageItemObj::entryPixmap() { return QPixmap(); }

QString ReportPageItemObj::title() const { return QString(); }

bool ReportPageItemObj::generateContent(ReportWriter *writer)
{
    if (!writer)
        return false;
    writer->addPage(false);
    writeLines(*writer, [writer](const ReportLineItemObj &line) {
        // A cell without a generator is passed over, but its line is still written and keeps its
        // room.
        for (ReportCellItem *cell : line.cellItems())
            if (DocContentGenerator *generator = cell->contentGenerator())
                generator->generate(writer, cell);
    });
    return true;
}

void ReportPageItemObj::writeLines(ReportWriter &writer, const std::function<void(const ReportLineItemObj &)> &writeCells)
{
    // Each written line takes the room down to the next written line's top, so the page's spacing,
    // its empty lines in between and the room above the first (below the page's margin, which
    // the document's margin is) stand where the page shows them.
    QList<ReportLineItemObj *> filled;
    for (ReportLineItemObj *line : lines())
        if (!line->cellItems().isEmpty())
            filled.append(line);
    if (filled.isEmpty())
        return;
    const auto top = [](const ReportLineItemObj *line) { return line->geometry().top(); };
    qreal contentLeft = 0, contentTop = 0;
    m_layout->getContentsMargins(&contentLeft, &contentTop, nullptr, nullptr);
    // The room above the first line becomes an empty writer line. At 10 pixels per millimetre,
    // dividing by 100 gives centimetres: a first top of 260 under a margin of 200 leaves 60,
    // written as 0.6. Half a pixel or less counts as layout rounding.
    if (const double above = top(filled.first()) - contentTop; above > 0.5)
        writer.addLine(ReportWriter::LineFormat{0, above / 100});
    for (int n = 0; n < filled.size(); ++n) {
        ReportLineItemObj *line = filled.at(n);
        // Measured from top to top, so spacing and skipped empty lines are included: tops at 200
        // and 350 give 150, written as 1.5. The last line has no successor and uses its own
        // height.
        const double room = n + 1 < filled.size() ? top(filled.at(n + 1)) - top(line) : line->geometry().height();
        // A line as wide as the page stands at its left edge, however it is aligned.
        const double indent = line->geometry().left() - contentLeft;
        const int alignment = indent > 0.5 ? int(m_layout->alignment(line) & Qt::AlignHorizontal_Mask) : 0;
        writer.addLine(ReportWriter::LineFormat{0, room / 100, alignment ? alignment : int(Qt::AlignLeft), indent / 100});
        writeCells(*line);
    }
}

bool ReportPageItemObj::prepareAsync(std::function<void()>) { return false; }

QPixmap ReportPageItemObj::renderFromScene(const QSize &size, const QRectF &rect) const
{
    if (!scene() || size.isEmpty())
        return QPixmap();
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Target and source are the same rectangle, so the scene is drawn one to one, and what lies
    // beyond the pixmap's size is cut off rather than scaled down.
    scene()->render(&painter, rect, rect, Qt::KeepAspectRatio);
    return pixmap;
}

QPixmap ReportPageItemObj::renderedOr(const QSize &size, const QRectF &rect, const char *resource) const
{
    const QPixmap rendered = renderFromScene(size, rect);
    if (!rendered.isNull())
        return rendered;
    ensureReportModelResources();
    return QPixmap(QString::fromLatin1(resource));
}

// The stretch takes layout row 0, so m_firstLineRow has to move with it or insertLine would put
// lines above the stretch. Call it once per page: the offset is set to 1, not counted up.
void ReportPageItemObj::addTopStretch()
{
    m_layout->insertStretch(0, 1);
    m_firstLineRow = 1;
}

void ReportPageItemObj::setPageSpacing()
{
    m_layout->setContentsMargins(200, 200, 200, 200);
    m_layout->setSpacing(16);
}

QPixmap ReportPageItemObj::grabPixmap()
{
    const QSize size = geometry().size().toSize();
    // Relies on the page standing at the scene's origin, where ReportScene::setCurrentPage puts
    // it.
    return renderFromScene(size, QRectF(QPointF(0, 0), size));
}

QSizeF ReportPageItemObj::sizeHint(Qt::SizeHint which, const QSizeF &constraint) const
{
    // Just the minimum is fixed, at one A4 sheet; the other hints come from the base class and its
    // layout, so a page with much content can grow taller.
    if (which == Qt::MinimumSize)
        return QSizeF(kPageWidth, kPageHeight);
    return QGraphicsWidget::sizeHint(which, constraint);
}

void ReportPageItemObj::updateGeometry()
{
    // First: the base drops the cached size hints, which the view then asks for.
    QGraphicsWidget::updateGeometry();
    const QList<QGraphicsView *> views = scene() ? scene()->views() : QList<QGraphicsView *>();
    // ReportPageView is a plain class, not a QObject, hence dynamic_cast. Outside a scene, or when
    // the first view is of another kind, the geometry is left alone.
    if (auto *view = views.isEmpty() ? nullptr : dynamic_cast<ReportPageView *>(views.first()))
        setGeometry(view->adjustSceneRect(this));
}

void ReportPageItemObj::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF page(QPointF(0, 0), geometry().size());
    painter->fillRect(page, Qt::white);
    painter->drawRect(page);
}

// Lines come in layout order, top to bottom, and a line's place in this list is its index. The
// list is a copy, so a caller may change the layout while going through it.
QList<ReportLineItemObj *> ReportPageItemObj::lines() const
{
    QList<ReportLineItemObj *> found;
    for (int i = 0; i < m_layout->count(); ++i) {
        QGraphicsLayoutItem *item = m_layout->itemAt(i);
        if (ReportLineItemObj *line = ReportLineItemObj::fromItem(item ? item->graphicsItem() : nullptr))
            found << line;
    }
    return found;
}

ReportLineItemObj *ReportPageItemObj::lineAt(int index) const
{
    const QList<ReportLineItemObj *> all = lines();
    return index >= 0 && index < all.size() ? all[index] : nullptr;
}

void ReportPageItemObj::renumberLines()
{
    const QList<ReportLineItemObj *> all = lines();
    for (int i = 0; i < all.size(); ++i)
        all[i]->setIndex(i);
}

ReportLineItemObj *ReportPageItemObj::appendLine() { return insertLine(lines().size()); }

// Null once the page holds kMaxLinesPerPage lines. An index out of range is clamped: 9 on a page
// of five lines appends at 5. With a top stretch, line index 2 goes to layout row 3.
ReportLineItemObj *ReportPageItemObj::insertLine(int index)
{
    const QList<ReportLineItemObj *> all = lines();
    if (all.size() >= kMaxLinesPerPage)
        return nullptr;
    index = qBound(0, index, all.size());
    auto *line = new ReportLineItemObj(index, this);
    // Layout rows count the stretches: lines follow the top stretch, when there is one.
    m_layout->insertItem(m_firstLineRow + index, line);
    renumberLines();
    return line;
}

bool ReportPageItemObj::removeLine(int index)
{
    const QList<ReportLineItemObj *> all = lines();
    if (all.size() <= 1 || index < 0 || index >= all.size())
        return false;
    ReportLineItemObj *line = all[index];
    takeOutOfLayout(m_layout, line, line);
    // The removed line is still alive, and a QPointer clears itself only on deletion, so the
    // current line has to be reset by hand.
    if (m_currentLine == line)
        m_currentLine = nullptr;
    renumberLines();
    return true;
}

void ReportPageItemObj::setLineAlignment(Qt::Alignment alignment)
{
    for (ReportLineItemObj *line : lines()) {
        line->setCellAlignment(alignment);
        // Aligns the line within the page, as the call before aligns the cells within the line.
        // writeLines reads this layout alignment back for the document.
        m_layout->setAlignment(line, alignment);
    }
}

QGraphicsItem *ReportPageItemObj::cellAtLine(int lineIndex, int position) const
{
    ReportLineItemObj *line = lineAt(lineIndex);
    return line ? line->cellAt(position) : nullptr;
}

QList<ReportCellItem *> ReportPageItemObj::cellsOfType(int type) const
{
    QList<ReportCellItem *> cells;
    for (ReportLineItemObj *line : lines())
        cells << line->cellItems(type);
    return cells;
}

QList<ReportCellItem *> ReportPageItemObj::radiometricCells() const { return cellsOfType(RadiometricCellItemType); }

QList<ReportCellItem *> ReportPageItemObj::selectedCells() const
{
    QList<ReportCellItem *> cells;
    if (!scene())
        return cells;
    // The selection belongs to the scene and is not narrowed to this page; Qt returns it in no
    // particular order.
    for (QGraphicsItem *item : scene()->selectedItems())
        if (auto *cell = graphicsItemCast<ReportCellItem>(item, ReportCellItemType))
            cells << cell;
    return cells;
}

int ReportPageItemObj::lineIndexOf(QGraphicsItem *item) const
{
    if (!item || !item->parentItem())
        return -1;
    ReportLineItemObj *line = ReportLineItemObj::fromItem(item->parentItem());
    // The line has to be a child of this page. positionInLine makes no such check and answers for
    // a line of another page too.
    return line && line->parentItem() == this ? line->index() : -1;
}

int ReportPageItemObj::positionInLine(QGraphicsItem *item) const
{
    if (!item || !item->parentItem())
        return -1;
    ReportLineItemObj *line = ReportLineItemObj::fromItem(item->parentItem());
    return line ? line->indexOfCell(item) : -1;
}

QString ReportPageItemObj::lastTextUnitText() const
{
    QString text;
    for (ReportLineItemObj *line : lines()) {
        const QList<ReportCellItem *> texts = line->cellItems(TextUnitItemType);
        // Later lines overwrite earlier ones, so the last line with such a cell wins. The cast
        // relies on the list holding TextUnitItemType cells alone.
        if (!texts.isEmpty())
            text = static_cast<TextUnitItem *>(texts.first())->text();
    }
    return text;
}

void ReportPageItemObj::onTempUnitChanged(InternationalSetting::TempUnitEnum previous,
                                          InternationalSetting::TempUnitEnum current)
{
    reportModified = true;
    for (ReportCellItem *cell : cellsOfType(-1))
        cell->tempUnitChanged(previous, current);
}

void ReportPageItemObj::onDistUnitChanged(InternationalSetting::MetricSystemEnum previous,
                                          InternationalSetting::MetricSystemEnum current)
{
    reportModified = true;
    for (ReportCellItem *cell : cellsOfType(-1))
        cell->distanceUnitChanged(previous, current);
}

void ReportPageItemObj::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    ReportLineItemObj *target = nullptr;
    for (ReportLineItemObj *line : lines()) {
        const qreal top = line->scenePos().y();
        // Both edges count, and the search runs from the top, so a press on an edge shared by two
        // lines goes to the upper one. A press in the gap between lines finds no target and
        // changes nothing.
        if (event->scenePos().y() >= top && event->scenePos().y() <= top + line->size().height()) {
            target = line;
            break;
        }
    }
    if (!target || !reportScene)
        return;
    // 200 is the left margin set by setPageSpacing: a press there puts the caret at the start of
    // the line, one further right puts it at the end.
    if (event->scenePos().x() <= 200) {
        target->placeItem(reportScene->caret(), 0, 0);
    } else {
        // The old caret goes before the count is taken, since a caret fills a slot in its line and
        // could make an empty line look occupied.
        reportScene->destroyPromptItem();
        if (target->itemCount() == 0)
            return;
        target->takeCaretAtEnd();
    }
    // Child items can be selected apart from their cell, so both levels are cleared.
    for (ReportCellItem *cell : cellsOfType(-1)) {
        cell->setSelected(false);
        for (QGraphicsItem *child : cell->childItems())
            child->setSelected(false);
    }
    PromptItem *caret = reportScene->caret();
    // Set after the loop, because unselecting a cell emits selectionChanged at once, and
    // ReportScene::onSelectionChanged may then clear the current item.
    setCurrentLine(target);
    target->setCurrentItem(caret);
    caret->setSelected(true);
    caret->setFocus(Qt::OtherFocusReason);
}

} // namespace Orlune
