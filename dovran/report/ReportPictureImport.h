#pragma once

#include <QObject>
#include <QString>

namespace Orlune {

class ExportReportWidget;
class PictureUnitItem;

// Gives a double-clicked picture cell of the report editor the picture file the person chooses in
// a file dialog. A file that holds no readable picture is refused with a message and the cell
// keeps what it showed. GUI thread only.
class ReportPictureImport : public QObject
{
    Q_OBJECT
public:
    // Follows the editor's scene; the editor must have run init.
    explicit ReportPictureImport(ExportReportWidget *editor);

public slots:
    void onPictureImportRequested(Orlune::PictureUnitItem *cell);

private:
    ExportReportWidget *m_editor;
    // The dialog opens where the last picture was chosen.
    QString m_folder;
};

} // namespace Orlune
