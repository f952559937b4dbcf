#pragma once

#include <QObject>

class QComboBox;
class QPushButton;
class QWidget;

namespace Orlune {

class ExportReportWidget;

// The report editor's tool bar, for a person who builds a report by hand: new blank page, cover,
// summary and appendix pages, a page from a chosen template, a text paragraph on the current page,
// line alignment, page deletion and the export (the export document dialog, then the editor's export). It fills the editor's tool-bar strip
// and forwards to the editor's commands. GUI thread only.
class ReportEditorToolBar : public QObject
{
    Q_OBJECT
public:
    // Builds the buttons into the editor's tool-bar widget; the editor must have run init.
    explicit ReportEditorToolBar(ExportReportWidget *editor);

    QPushButton *button(const char *objectName) const;
    QComboBox *templateChooser() const { return m_templates; }

public slots:
    void onAddTemplatePage();
    // A text cell across a new last line of the current page (the empty last line when there is
    // one), selected; nothing without a current page or once the page is full.
    void onAddTextCell();
    // Asks for logo, format, name and folder, then exports to the chosen document.
    void onExport();

private:
    QPushButton *addButton(const char *objectName, const QString &text);

    ExportReportWidget *m_editor;
    QComboBox *m_templates = nullptr;
};

} // namespace Orlune
