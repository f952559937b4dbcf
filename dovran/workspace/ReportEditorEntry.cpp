#include "dovran/workspace/ReportEditorEntry.h"

#include <QMetaObject>
#include <QWidget>

namespace Orlune {

namespace {

ReportEditorEntry::Factory &registeredFactory()
{
    static ReportEditorEntry::Factory factory;
    return factory;
}

} // namespace

void ReportEditorEntry::setFactory(Factory factory)
{
    registeredFactory() = std::move(factory);
}

bool ReportEditorEntry::available()
{
    return bool(registeredFactory());
}

QWidget *ReportEditorEntry::create(QWidget *parent)
{
    const Factory &factory = registeredFactory();
    return factory ? factory(parent) : nullptr;
}

bool ReportEditorEntry::exportReports(QWidget *editor, const QStringList &ids)
{
    return editor && QMetaObject::invokeMethod(editor, "onExportAudioReports", Q_ARG(QStringList, ids));
}

bool ReportEditorEntry::allowClose(QWidget *editor)
{
    bool allowed = true;
    if (editor && editor->metaObject()->indexOfMethod("allowClose()") >= 0)
        QMetaObject::invokeMethod(editor, "allowClose", Q_RETURN_ARG(bool, allowed));
    return allowed;
}

} // namespace Orlune
