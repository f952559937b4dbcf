/*
 * Writes sample pictures to a temporary folder and measures what reading, splitting and decoding
 * them costs. floorLoad takes one path through those three steps; floorOver runs it over many
 * paths on several threads and brackets the run with two ProcessFigures snapshots, whose
 * difference it returns. decodeJpegsMs times the decoding alone, on a record that is already
 * split.
 */
#include "support/ImportSamples.h"

#include "OfflineImageAic.h"
#include "support/InterleavedRounds.h"
#include "support/SamplePictures.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <sys/resource.h>

namespace keldrabench {

namespace {

double seconds(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

} // namespace

ImportFolder::ImportFolder()
{
    // The remainders by 3 and by 5 vary independently, so raw data meets each mode and channel
    // count. For example, k = 14 gives mode 1 with 136 channels (14 % 3 = 2), raw data (14 % 5 =
    // 4), row 98 % 32 = 2, column 154 % 40 = 34 and seed 15.
    for (int k = 0; k < distinctPictures; ++k) {
        keldratest::SamplePictureOptions o;
        o.detectMode = k % 3 == 0 ? 0 : 1;
        o.channels = k % 3 == 2 ? 136 : 64;
        o.rawData = k % 5 == 4;
        o.sourceRow = (7 * k) % 32;
        o.sourceColumn = (11 * k) % 40;
        o.seed = std::uint32_t(k + 1);
        const keldratest::Bytes bytes = keldratest::samplePictureFile(o);
        // Sample 4 becomes picture_004, picture_034 and so on up to picture_274. The paths are
        // therefore grouped by sample, not sorted by number: index 1 is picture_030. Both vectors
        // grow together, so one index fits both.
        for (int copy = k; copy < pictureCount; copy += distinctPictures) {
            QFile file(m_dir.filePath(QString("picture_%1.jpeg").arg(copy, 3, 10, QChar('0'))));
            file.open(QIODevice::WriteOnly);
            file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
            m_paths.push_back(file.fileName());
            m_channels.push_back(o.channels);
        }
    }
}

int ImportFolder::channels(std::size_t index) const { return m_channels.at(index); }

void readFileInto(const QString &path, std::vector<char> &buffer)
{
    // Opening at the end makes tellg() the file size; the seek back to 0 must come before the
    // read.
    std::ifstream file(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::ate);
    buffer.resize(std::size_t(file.tellg()));
    file.seekg(0);
    file.read(buffer.data(), std::streamsize(buffer.size()));
}

double decodeJpegsMs(const OFFLINE_AIC_PIC_INFO &record)
{
    const double start = cpuMs(CpuClock::Process);
    const QImage acoustic = QImage::fromData(reinterpret_cast<const uchar *>(record.aic_JPEG.jpeg_address),
                                             int(record.aic_JPEG.jpeg_len));
    const QImage visible = QImage::fromData(reinterpret_cast<const uchar *>(record.visible_JPEG.jpeg_address),
                                            int(record.visible_JPEG.jpeg_len));
    const double took = cpuMs(CpuClock::Process) - start;
    return acoustic.isNull() || visible.isNull() ? -1 : took;
}

std::pair<QImage, QImage> floorLoad(const QString &path)
{
    std::vector<char> file;
    readFileInto(path, file);
    auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
    if (Offline_Aic_Pic_Decompose(file.data(), int(file.size()), record.get()) != 0)
        return {};
    // The decoded images own their pixels, so they outlive the file buffer and the record.
    return {QImage::fromData(reinterpret_cast<const uchar *>(record->aic_JPEG.jpeg_address),
                             int(record->aic_JPEG.jpeg_len)),
            QImage::fromData(reinterpret_cast<const uchar *>(record->visible_JPEG.jpeg_address),
                             int(record->visible_JPEG.jpeg_len))};
}

ProcessFigures ProcessFigures::now()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    ProcessFigures figures;
    // The steady clock counts from an arbitrary point, so only the difference of two snapshots
    // means anything.
    figures.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    figures.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    figures.faults = usage.ru_minflt;
    return figures;
}

ProcessFigures ProcessFigures::operator-(const ProcessFigures &before) const
{
    ProcessFigures difference;
    difference.wallSeconds = wallSeconds - before.wallSeconds;
    difference.cpuSeconds = cpuSeconds - before.cpuSeconds;
    difference.faults = faults - before.faults;
    return difference;
}

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB: 524288 becomes 512 MiB.
    return double(usage.ru_maxrss) / 1024;
}

ProcessFigures floorOver(const std::vector<QString> &paths, int threads)
{
    const ProcessFigures start = ProcessFigures::now();
    std::vector<std::pair<QImage, QImage>> decoded(paths.size());
    // The shared counter hands each index to one thread, and decoded already has its full size, so
    // the threads write to separate slots without a lock.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++)
            decoded[i] = floorLoad(paths[i]);
    };
    std::vector<std::thread> workers;
    // Counting from 1 leaves a share for the calling thread: 4 threads means 3 started here.
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    const ProcessFigures took = ProcessFigures::now() - start;
    // The decoded pairs go after the clock stopped, as an import's pictures outlive it.
    decoded.clear();
    return took;
}

} // namespace keldrabench
