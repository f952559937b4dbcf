#pragma once

#include <QStringList>

class QWidget;

namespace Orlune {

// What the analysis window and the main frame ask of the report editor they build through
// ReportEditorEntry. The editor's library implements it without linking the workspace: the class
// is whole in this header. GUI thread only.
class AbstractReportEditor
{
public:
    // The editor's window, which its builder parents.
    virtual QWidget *editorWidget() = 0;
    // The report of the pictures with these picture-manager ids, with the editor's own dialogs and
    // window; an empty list does nothing.
    virtual void onExportAudioReports(QStringList picIds) = 0;
    // Whether the window holding the editor may close (it asks about unsaved pages).
    virtual bool allowClose() = 0;

protected:
    ~AbstractReportEditor() = default;
};

} // namespace Orlune
