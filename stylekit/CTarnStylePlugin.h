#pragma once

#include <QStylePlugin>

namespace TarnStyleToolkit {

// Hands out the workstation's style under the key "CTarnStyle", in any letter case.
class CTarnStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "CTarnStylePlugin.json")

public:
    // A new style owned by the caller, or null for any other key.
    QStyle *create(const QString &key) override;
};

} // namespace TarnStyleToolkit
