// A component archive as the installer extracts it: whatever the bytes, nothing may be written
// outside the target folder and no link may appear inside it.
#include "appinstaller/logic/ArchiveExtractor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

QTemporaryDir &jail()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QString root = jail().path();
    const QString archive = root + QStringLiteral("/archive.zip");
    const QString target = root + QStringLiteral("/inside/target");
    QDir(root + QStringLiteral("/inside")).removeRecursively();
    QDir().mkpath(target);
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();

    appinstaller::ArchiveExtractor::extract(archive, target, quint64(4) << 20, 2000);

    // The jail holds only the archive and the target's parent; the parent only the target.
    const QStringList top = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList parent =
        QDir(root + QStringLiteral("/inside")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (top != QStringList({QStringLiteral("archive.zip"), QStringLiteral("inside")})
        || parent != QStringList{QStringLiteral("target")})
        std::abort();
    QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (QFileInfo(it.next()).isSymLink())
            std::abort();
    }
    return 0;
}
