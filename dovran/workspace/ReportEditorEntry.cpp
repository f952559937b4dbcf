/*
 * Keeps one process-wide factory and builds report editors through it on demand.
 */
#include "dovran/workspace/ReportEditorEntry.h"

namespace Orlune {

namespace {

// Built on first use, so a factory can be registered even during static initialisation.
ReportEditorEntry::Factory &registeredFactory()
{
    static ReportEditorEntry::Factory factory;
    return factory;
}

} // namespace

void ReportEditorEntry::setFactory(Factory factory) { registeredFactory() = std::move(factory); }

bool ReportEditorEntry::available() { return bool(registeredFactory()); }

AbstractReportEditor *ReportEditorEntry::create(QWidget *parent)
{
    const Factory &factory = registeredFactory();
    return factory ? factory(parent) : nullptr;
}

} // namespace Orlune
