#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace Orlune {

// How the analysis window reaches the report editor window without depending on it. The report
// editor registers a factory once, before the first analysis window is built; the factory builds
// the editor on the given parent and completes its set-up (its init). The editor must have the slot
// onExportAudioReports(QStringList ids), which ignores an empty list and otherwise builds the
// report for these pictures with its own dialogs and window. It may have the slot bool allowClose(),
// which asks about unsaved pages before the window holding it closes. GUI thread only.
class ReportEditorEntry
{
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    static void setFactory(Factory factory);
    // Whether a factory is registered, so that a caller can offer the editor before building it.
    static bool available();
    // A new report editor on the parent, or null while no factory is registered.
    static QWidget *create(QWidget *parent);
    // Hands the picture ids to the editor's onExportAudioReports; false when the editor is null or
    // has no such slot.
    static bool exportReports(QWidget *editor, const QStringList &ids);
    // The editor's allowClose answer; true for a null editor or one without that slot.
    static bool allowClose(QWidget *editor);
};

} // namespace Orlune
