#pragma once

#include "support/SamplePictures.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace Orlune {
class AudioPicture;
}

// Picture files of the sample generator on disk, in a folder that lives as long as the object.
class PictureSampleFiles
{
public:
    PictureSampleFiles();

    QString write(const QString &name, const keldratest::Bytes &bytes);
    QString write(const QString &name, const keldratest::AcousticPicture &picture);
    QString folder() const { return m_dir.path(); }

    // Loads the file into a new picture, or answers null when it does not load.
    static std::unique_ptr<Orlune::AudioPicture> load(const QString &path);

private:
    QTemporaryDir m_dir;
};
