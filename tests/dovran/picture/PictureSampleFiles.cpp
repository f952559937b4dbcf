/*
 * Writes generated sample pictures to disk and reads them back through the production loader. The
 * picture overload of write builds the bytes and passes them to the byte overload, which answers
 * an empty path when the file cannot be opened.
 */
#include "PictureSampleFiles.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "support/AcousticPictureBuilder.h"

#include <QFile>

PictureSampleFiles::PictureSampleFiles() = default;

QString PictureSampleFiles::write(const QString &name, const keldratest::Bytes &bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // Leaving the function closes the file and flushes it.
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    return file.fileName();
}

QString PictureSampleFiles::write(const QString &name, const keldratest::AcousticPicture &picture)
{
    return write(name, keldratest::AcousticPictureBuilder(picture).build().bytes);
}

std::unique_ptr<Orlune::AudioPicture> PictureSampleFiles::load(const QString &path)
{
    auto picture = std::make_unique<Orlune::AudioPicture>();
    if (!Orlune::AudioPubicFunc::loadPictureFile(path, picture.get()))
        return nullptr;
    return picture;
}
