#pragma once

#include "support/TestWorld.h"

#include <QCoreApplication>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

namespace keldratest {

// The plugins folder of the build tree, where Velmar lies in styles/ as it does beside Keldra.
inline QString velmarPluginsFolder()
{
    return QString::fromStdString(binaryDir()) + QStringLiteral("/bin/plugins");
}

inline QString velmarFile()
{
    return velmarPluginsFolder() + QStringLiteral("/styles/") + QStringLiteral(VELMAR_FILE_NAME);
}

// The workstation's style, made by the style factory the way start-up makes it.
inline std::unique_ptr<QStyle> createTarnStyle(const QString &key = QStringLiteral("CTarnStyle"))
{
    QCoreApplication::addLibraryPath(velmarPluginsFolder());
    return std::unique_ptr<QStyle>(QStyleFactory::create(key));
}

} // namespace keldratest
