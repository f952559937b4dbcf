#pragma once

#include "OfflineImageAic.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace keldrabench {

// 300 picture files made of 30 distinct samples of both modes, both arrays and both data blocks,
// in a temporary folder that goes with the object: what the import benchmarks load.
class ImportFolder
{
public:
    static constexpr int pictureCount = 300;
    static constexpr int distinctPictures = 30;

    ImportFolder();
    const std::vector<QString> &paths() const { return m_paths; }
    // The channel count of the sample a file was made of (64 or 136).
    int channels(std::size_t index) const;

private:
    QTemporaryDir m_dir;
    std::vector<QString> m_paths;
    std::vector<int> m_channels;
};

// Reads a whole file into the buffer, which keeps its memory from one file to the next.
void readFileInto(const QString &path, std::vector<char> &buffer);

// The processor time (ms, every thread) of decoding both JPEGs of a split file, each decoded image
// dropped at once so that the next reuses its memory; negative when one does not decode.
double decodeJpegsMs(const OFFLINE_AIC_PIC_INFO &record);

// Read, split and both JPEGs decoded into fresh images: a JPEG viewer's load of the file (a picture
// load decodes neither JPEG). Both images are null when the file does not split.
std::pair<QImage, QImage> floorLoad(const QString &path);

// The process's figures at one moment: its wall clock, its processor time (user and system, all
// threads), its minor page faults. The difference of two tells what happened between them.
struct ProcessFigures
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long faults = 0;

    static ProcessFigures now();
    ProcessFigures operator-(const ProcessFigures &before) const;
};

// The peak resident memory of the process so far, MiB.
double peakResidentMiB();

// floorLoad over the files, all at once on the given number of threads as an import spreads
// them; the decoded pairs are held until the end, as the pictures of an import are.
ProcessFigures floorOver(const std::vector<QString> &paths, int threads);

} // namespace keldrabench
