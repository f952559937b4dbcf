#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;

namespace Orlune {

class ExportReportWidget;
class ReportCellItem;

// The report editor's attribute panel (the right column under the template settings): the current
// cell's font and size, with the font size of a text cell to choose among the sizes a document
// prints, and the values of the document properties, which fill the table cells bound to them on
// every page of the report. Only the properties that a cell of the report is bound to are offered:
// a value typed for none would reach neither document. The cell's size follows the cell as it is resized or grows.
// GUI thread only.
class ReportAttributePanel : public QObject, public IObserver<ReportCellItem>
{
    Q_OBJECT
public:
    // Builds the panel into the editor's attribute contents; the editor must have run init.
    explicit ReportAttributePanel(ExportReportWidget *editor);
    ~ReportAttributePanel() override;

    QComboBox *fontSizeChooser() const { return m_fontSize; }
    QLabel *fontLabel() const { return m_font; }
    QLabel *cellSizeLabel() const { return m_cellSize; }
    // The value field of the document property with this key; null for an unknown key.
    QLineEdit *documentPropertyEdit(const QString &key) const;

public slots:
    void onCurrentCellChanged(Orlune::ReportCellItem *pCurrentCell, Orlune::ReportCellItem *pPreviousCell);
    void onFontSizeChosen(int index);
    // Every table cell of the report bound to a document property shows that property's value.
    void onUpdateDocumentProperties();

private:
    void update(ReportCellItem *cell) override;
    void subjectDestroyed(ReportCellItem *cell) override;
    void showCell();
    // Shows the fields of the document properties that a table cell of the report is bound to.
    void offerBoundProperties();
    template <class Call>
    void forEachBoundCell(Call call) const;

    ExportReportWidget *m_editor;
    ReportCellItem *m_cell = nullptr;
    QLabel *m_propertiesHeading;
    QLabel *m_font;
    QLabel *m_cellSize;
    QComboBox *m_fontSize;
};

} // namespace Orlune
