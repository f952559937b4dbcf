#pragma once

#include <functional>

class QWidget;

namespace Orlune {

class AbstractReportEditor;

// How the analysis window reaches the report editor window without depending on it. The report
// editor registers a factory once, before the first analysis window is built; the factory builds
// the editor on the given parent and completes its set-up (its init). GUI thread only.
class ReportEditorEntry
{
public:
    using Factory = std::function<AbstractReportEditor *(QWidget *parent)>;

    static void setFactory(Factory factory);
    // Whether a factory is registered, so that a caller can offer the editor before building it.
    static bool available();
    // A new report editor on the parent, or null while no factory is registered.
    static AbstractReportEditor *create(QWidget *parent);
};

} // namespace Orlune
