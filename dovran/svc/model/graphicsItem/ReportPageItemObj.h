#pragma once

#include "dovran/svc/model/graphicsItem/ReportItemType.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/report/writer/DocPageSource.h"

#include <QDataStream>
#include <QGraphicsWidget>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <libxml/tree.h>

class QGraphicsLinearLayout;

namespace Orlune {

class RadiometricCellItem;
class ReportCellItem;
class ReportLineItemObj;
class ReportTemplatePackage;
class ReportWriter;

// The process-wide "report changed" flag: set by page and cell edits, read by the report editor.
extern bool reportModified;

// Base of the four page kinds: an A4 page of 2100 x 2970 scene pixels (10 per millimetre) that
// stacks report lines. It answers queries over its lines and cells, moves cells between lines by
// drag and drop, places the caret on a mouse press, and offers the hooks through which templates
// persist a page, and writes itself into a document for the report generator (DocPageSource). A page
// belongs to its navigator entry; the report scene shows one at a time.
// GUI thread only.
class ReportPageItemObj : public QGraphicsWidget, public DocPageSource
{
    Q_OBJECT
public:
    static constexpr int kPageWidth = 2100;
    static constexpr int kPageHeight = 2970;
    // Pages never grow beyond this many lines; a template asking for more is damaged.
    static constexpr int kMaxLinesPerPage = 256;

    explicit ReportPageItemObj(QGraphicsItem *parent = nullptr);
    ~ReportPageItemObj() override;

    int type() const override { return ReportPageItemObjType; }

    // Template persistence; the base reads and writes nothing (false, stream untouched).
    virtual bool readXml(xmlNodePtr root, ReportTemplatePackage *package);
    virtual QDataStream &readStream(QDataStream &stream);
    virtual bool writeXml(xmlDocPtr document, ReportTemplatePackage *package);
    virtual QDataStream &writeStream(QDataStream &stream);
    // The picture navigator entries show for this page; null in the base.
    virtual QPixmap entryPixmap();
    virtual QString title() const;
    // The page rendered at its size while it is in a scene; null otherwise.
    virtual QPixmap grabPixmap();
    // Writes the page into the document: a page, then per line with cells a line of automatic
    // height holding what each cell's generator writes (caret and marker never reach one). True.
    bool generateContent(ReportWriter *writer) override;
    bool prepare() override { return true; }
    // Never calls done in the base and answers false.
    bool prepareAsync(std::function<void()> done) override;

    ReportLineItemObj *appendLine();
    ReportLineItemObj *insertLine(int index);
    // False for a page with one line or fewer or no line at index. The removed line leaves the layout
    // and the scene; the caller may release it.
    bool removeLine(int index);
    QList<ReportLineItemObj *> lines() const;
    ReportLineItemObj *lineAt(int index) const;
    void setLineAlignment(Qt::Alignment alignment);
    QGraphicsLinearLayout *pageLayout() const { return m_layout; }

    ReportLineItemObj *currentLine() const { return m_currentLine; }
    void setCurrentLine(ReportLineItemObj *line) { m_currentLine = line; }

    QGraphicsItem *cellAtLine(int lineIndex, int position) const;
    QList<ReportCellItem *> cellsOfType(int type) const;
    QList<ReportCellItem *> radiometricCells() const;
    QList<ReportCellItem *> selectedCells() const;
    int lineIndexOf(QGraphicsItem *item) const;
    int positionInLine(QGraphicsItem *item) const;
    // The text of the first text cell (of the first text kind exactly) of the last line that has
    // one; the export dialog's default document name. Empty when none.
    QString lastTextUnitText() const;

    // Shows the scene's caret at (line, position, side) as the place a drop would take.
    bool showDropCaret(int lineIndex, int position, int side);
    bool canDropCells(const QList<ReportCellItem *> &cells, int position, int lineIndex);
    bool dropCells(const QList<ReportCellItem *> &cells, int position, int lineIndex);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void onTempUnitChanged(Orlune::InternationalSetting::TempUnitEnum previous,
                           Orlune::InternationalSetting::TempUnitEnum current);
    void onDistUnitChanged(Orlune::InternationalSetting::MetricSystemEnum previous,
                           Orlune::InternationalSetting::MetricSystemEnum current);

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;
    // In the report editor's page view, a page that grows or shrinks takes its new size at once,
    // and the view's scene rectangle follows it, so that all of it can be scrolled to.
    void updateGeometry() override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    // The scene renders rect (page coordinates at the origin) into a pixmap of size; null outside a
    // scene.
    QPixmap renderFromScene(const QSize &size, const QRectF &rect) const;
    // renderFromScene, or the picture of resource when that gives nothing.
    QPixmap renderedOr(const QSize &size, const QRectF &rect, const char *resource) const;
    // Margins 200 on every side and line spacing 16, as every page kind but the base has.
    void setPageSpacing();
    // A stretch above the lines as well as below, so that they stand centred.
    void addTopStretch();
    void renumberLines();
    // Writes a writer line for each line with cells, at the place and with the room the page
    // gives it, and has writeCells write that line's cells into it.
    void writeLines(ReportWriter &writer, const std::function<void(const ReportLineItemObj &)> &writeCells);

private:
    ReportCellItem *draggedCell(const QGraphicsSceneDragDropEvent *event) const;

    QGraphicsLinearLayout *m_layout;
    int m_firstLineRow = 0;
    QPointer<ReportLineItemObj> m_currentLine;
};

} // namespace Orlune
