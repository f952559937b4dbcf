// The package description as the installer reads it: any bytes give a description that is either
// refused or names a GUID, folder, program and version that stay plain names.
#include "appinstaller/logic/ArchiveExtractor.h"
#include "appinstaller/logic/PackageConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/AppConfig.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();

    appinstaller::PackageConfig config;
    config.readAppConfig(path);
    if (config.isUsable()
        && (config.getSoftwareName().contains(QLatin1Char('/')) || config.getProgramName().contains(QLatin1Char('/'))
            || config.getGuid().startsWith(QLatin1Char('.')) || config.getVersion().isEmpty()))
        std::abort();
    for (const appinstaller::ComponentInfo &component : config.getComponents()) {
        const QString file = appinstaller::packageFile(QStringLiteral("/package/"), component.filePath);
        if (!file.isEmpty() && !file.startsWith(QStringLiteral("/package/")))
            std::abort();
    }
    return 0;
}
