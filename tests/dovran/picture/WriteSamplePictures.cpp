// Writes the sample pictures into the folder given: both detection modes, both arrays, the PCM
// and the raw recording block, sources at different places.
#include "platform/os/KeptScreen.h"
#include "support/SamplePictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::keepScreenReachable();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;

    for (const keldratest::NamedSample &sample : keldratest::newcomerSamples()) {
        const keldratest::Bytes bytes = keldratest::samplePictureFile(sample.options);
        QFile file(folder + "/" + sample.name + ".jpeg");
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
