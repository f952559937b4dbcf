// The picture loader on any bytes, through the same entry as an import: the bytes are written to
// a file, which is recognised, read, split and converted into a picture. A picture that loads is
// then shown as the analysis window shows it (its display range recalculated, its overlay and its
// composed image drawn) and saved beside the input, as a save does.
#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureSnapshot.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir *g_dir = nullptr;
bool g_accepted = false;
} // namespace

extern "C" int KeldraFuzzInputAccepted(void)
{
    return g_accepted;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A private settings store: the loader reads the "international" prices.
    static QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The composition draws texts and the partial-discharge inset (with the chart renderer, no
    // widget): fonts need a GUI application.
    static QGuiApplication app(*argc, *argv);
    g_dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = g_dir->filePath(QStringLiteral("input.jpeg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    Orlune::AudioPicture picture;
    g_accepted = Orlune::AudioPubicFunc::loadPictureFile(path, &picture);
    if (!g_accepted)
        return 0;
    Orlune::AudioPubicFunc::recalcEnergyMap(&picture, picture.fileLowerLimit());
    Orlune::PictureSnapshot snapshot = Orlune::PictureSnapshot::of(picture);
    Orlune::AudioImageCreator().createImage(snapshot);
    Orlune::AudioPubicFunc::savePicture(&picture, g_dir->filePath(QStringLiteral("saved.jpeg")));
    return 0;
}
