#pragma once

#include "dovran/picture/AudioPictureManager.h"
#include "support/AcousticPicture.h"
#include "support/EnglishCatalogue.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

// Sample picture files on disk and a picture manager among the application's children, with the
// English catalogue installed (the import's notices are formatted from its texts, as a person reads
// them), for the lifetime of the object.
class WorkspaceSamples
{
public:
    WorkspaceSamples();
    ~WorkspaceSamples();

    // A gas-leak (mode 1) or partial-discharge (mode 0) sample captured at the EXIF time.
    QString picture(const QString &name, const std::string &captureTime, int detectMode = 1);
    // A picture of the fixture builder, laid out as the camera writes it.
    QString write(const QString &name, const keldratest::AcousticPicture &picture);
    // A file that is not an acoustic picture.
    QString plainFile(const QString &name);
    QString folder() const { return m_dir.path(); }

    Orlune::AudioPictureManager &manager() { return *m_manager; }

private:
    keldratest::EnglishCatalogue m_english;
    QTemporaryDir m_dir;
    std::unique_ptr<Orlune::AudioPictureManager> m_manager;
};
