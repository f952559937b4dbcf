// Loads each picture file given with the workstation's loader and prints one line per file:
// "<file name> <detection mode> <distance in metres> <pressure in kPa> <opacity in percent>",
// or "<file name> NOT LOADED". Exit status 1 when any file does not load. For the end-to-end
// scripts, which check what a run of Keldra saved.
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture file>...\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QByteArray name = QFileInfo(path).fileName().toLocal8Bit();
        Orlune::AudioPicture picture;
        if (!Orlune::AudioPubicFunc::loadPictureFile(path, &picture)) {
            std::printf("%s NOT LOADED\n", name.constData());
            status = 1;
            continue;
        }
        std::printf("%s %d %.4f %.4f %d\n", name.constData(), int(picture.detectMode()), double(picture.distance()),
                    picture.pressure(), int(picture.fileDisplayConfig().opacity));
    }
    return status;
}
