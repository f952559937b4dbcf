// Writes the sample pictures into the folder given: both detection modes, both arrays, the PCM
// and the raw recording block, sources at different places.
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
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;

    struct Sample {
        const char *name;
        keldratest::SamplePictureOptions options;
    };
    const Sample samples[] = {
        {"gas_leak_64ch_flange", {1, 64, 9, 27, false, "2024:05:17 09:30:00", 1}},
        {"gas_leak_136ch_valve", {1, 136, 20, 8, false, "2024:05:17 09:42:13", 2}},
        {"gas_leak_64ch_raw_block", {1, 64, 15, 19, true, "2024:05:18 14:05:51", 3}},
        {"partial_discharge_64ch_bushing", {0, 64, 6, 12, false, "2024:06:02 11:17:40", 4}},
        {"partial_discharge_136ch_insulator", {0, 136, 25, 33, false, "2024:06:02 11:20:02", 5}},
    };
    for (const Sample &sample : samples) {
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
