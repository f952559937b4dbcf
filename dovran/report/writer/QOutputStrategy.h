#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace Orlune {

// Where the OpenDocument content writer puts its output: a stream for "content.xml", package
// entries and manifest entries. The package of a report is QZipStreamStrategy.
class QOutputStrategy
{
public:
    QOutputStrategy() = default;
    virtual ~QOutputStrategy();
    QOutputStrategy(const QOutputStrategy &) = delete;
    QOutputStrategy &operator=(const QOutputStrategy &) = delete;

    // Adds an entry to the package and lists it in the manifest.
    virtual void addFile(const QString &path, const QString &mediaType, const QByteArray &bytes) = 0;
    virtual void addManifestEntry(const QString &path, const QString &mediaType);
    // Adds an entry to the package without a manifest entry.
    virtual void addRawFile(const QString &path, const QByteArray &bytes);

    // "Pictures/Picture<n>" with n counting up from 2, for pictures the content writer encodes.
    QString newPictureName();

    // The device that receives "content.xml"; set by the subclass, not owned.
    QIODevice *contentStream = nullptr;

private:
    int m_pictureCounter = 1;
};

} // namespace Orlune
