/*
 * Builds sample picture bytes in memory and stores them in the object's temporary folder, handing
 * back the path of the file. picture() only fills in options and passes on to write(), so both
 * reach the disk the same way.
 */
#include "WorkspaceSamples.h"

#include "support/AcousticPictureBuilder.h"
#include "support/SamplePictures.h"

#include <QFile>

WorkspaceSamples::WorkspaceSamples() : m_manager(std::make_unique<Orlune::AudioPictureManager>()) {}

WorkspaceSamples::~WorkspaceSamples() = default;

QString WorkspaceSamples::picture(const QString &name, const std::string &captureTime, int detectMode)
{
    keldratest::SamplePictureOptions options;
    options.detectMode = detectMode;
    options.captureTime = captureTime;
    return write(name, keldratest::samplePicture(options));
}

QString WorkspaceSamples::write(const QString &name, const keldratest::AcousticPicture &picture)
{
    const keldratest::Bytes bytes = keldratest::AcousticPictureBuilder(picture).build().bytes;
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    // The file is flushed and closed as it goes out of scope, so the bytes are on disk once the
    // caller has the path.
    return file.fileName();
}

QString WorkspaceSamples::plainFile(const QString &name)
{
    QFile file(m_dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write("not a picture, only some bytes");
    return file.fileName();
}
