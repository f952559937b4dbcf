// The AAC decoder on a 600-second mono 16 kHz stream of ffmpeg's encoder, beside ffmpeg's own float
// decoder on the same file: `ffmpeg -benchmark -i stream.aac -f null -` reports its "rtime"; the
// rtime of a 0.1-second stream is subtracted as ffmpeg's start-up. Rounds of one pass of ours and
// one run of ffmpeg on each stream alternate, and every figure is the median over the rounds.
// Counters: decode_s (ours), ffmpeg_rtime_s, ffmpeg_net_s, and x_ffmpeg = decode_s / ffmpeg_net_s
// (below 1: faster than ffmpeg). On a busy machine wall times wander: decode_cpu_s, ffmpeg's
// utime + stime (ffmpeg_cpu_s; net of start-up ffmpeg_net_cpu_s) and their ratio x_ffmpeg_cpu
// compare processor time instead. The streams are made once into keldra-aac-bench in the
// temporary folder.

#include "engines/aacdec/tlv_aacdec.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;
const char *const kSignal = "aevalsrc=0.3*sin(2*PI*(200+150*sin(2*PI*0.7*t))*t)+0.05*sin(2*PI*3100*t)*sin(2*PI*3*t):s=16000";

std::string makeStream(double seconds)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "keldra-aac-bench";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / ("stream_" + std::to_string(static_cast<int>(seconds * 10)) + ".aac")).string();
    if (!std::ifstream(path).good()) {
        const std::string command = "ffmpeg -v error -y -f lavfi -t " + std::to_string(seconds) + " -i \"" + kSignal +
                                    "\" -ac 1 -c:a aac -b:a 32k -f adts " + path;
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return path;
}

struct FfmpegTimes {
    double rtime = 0; // wall clock
    double cpu = 0;   // utime + stime
};

// ffmpeg's reported times for decoding the file once.
FfmpegTimes ffmpegTimes(const std::string &path)
{
    FfmpegTimes times;
    const std::string command = "ffmpeg -nostdin -benchmark -i " + path + " -f null - 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return times;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe)) {
        double utime = 0, stime = 0, rtime = 0;
        const char *at = std::strstr(line, "utime=");
        if (at && std::sscanf(at, "utime=%lfs stime=%lfs rtime=%lfs", &utime, &stime, &rtime) == 3)
            times = {rtime, utime + stime};
    }
    pclose(pipe);
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double threadCpuSeconds() { return keldrabench::cpuMs(keldrabench::CpuClock::Thread) / 1e3; }

struct AlignedFree {
    void operator()(void *p) const { std::free(p); }
};

void BM_AacDecode600sMono16k(benchmark::State &state)
{
    const std::string path = makeStream(600);
    const std::string tiny = makeStream(0.1);
    if (path.empty() || tiny.empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char parameters[16] = {};
    TLV_AACDEC_MEM mem{};
    TLV_AACDEC_GetMemSize(parameters, &mem);
    std::unique_ptr<void, AlignedFree> block(std::aligned_alloc(mem.alignment, (mem.size + mem.alignment - 1) / mem.alignment * mem.alignment));
    int16_t pcm[2048];
    size_t frames = 0;
    // Rounds of one pass of ours, then ffmpeg on the stream and on the short one, so that both
    // meet the same machine; medians over the rounds.
    std::vector<double> seconds, cpuSeconds, ffmpegWall, ffmpegCpu, netWall, netCpu;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuSeconds();
            mem.base = block.get();
            void *handle = nullptr;
            TLV_AACDEC_Create(parameters, &mem, &handle);
            size_t offset = 0;
            frames = 0;
            for (;;) {
                TLV_AACDEC_FRAME_IO io{};
                io.input = stream.data() + offset;
                io.input_bytes = static_cast<uint32_t>(stream.size() - offset);
                io.output = pcm;
                if (TLV_AACDEC_DecodeFrame(handle, &io) != TLV_AACDEC_OK)
                    break;
                offset += io.consumed_bytes;
                ++frames;
            }
            benchmark::DoNotOptimize(pcm);
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpuSeconds.push_back(threadCpuSeconds() - cpuStart);
            const FfmpegTimes whole = ffmpegTimes(path);
            const FfmpegTimes startUp = ffmpegTimes(tiny);
            ffmpegWall.push_back(whole.rtime);
            ffmpegCpu.push_back(whole.cpu);
            netWall.push_back(whole.rtime - startUp.rtime);
            netCpu.push_back(whole.cpu - startUp.cpu);
        }
    }
    const double ours = median(seconds);
    const double oursCpu = median(cpuSeconds);
    const double net = median(netWall);
    const double ffmpegNetCpu = median(netCpu);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["decode_s"] = ours;
    state.counters["decode_cpu_s"] = oursCpu;
    state.counters["ffmpeg_rtime_s"] = median(ffmpegWall);
    state.counters["ffmpeg_cpu_s"] = median(ffmpegCpu);
    state.counters["ffmpeg_net_s"] = net;
    state.counters["ffmpeg_net_cpu_s"] = ffmpegNetCpu;
    state.counters["x_ffmpeg"] = net > 0 ? ours / net : 0;
    state.counters["x_ffmpeg_cpu"] = ffmpegNetCpu > 0 ? oursCpu / ffmpegNetCpu : 0;
    keldrabench::addRatioLine(keldrabench::format(
        "AAC-LC decode of 600 s mono 16 kHz / ffmpeg's float decoder net of its start-up: %.2fx processor time "
        "(%.3f / %.3f s), %.2fx wall (%.3f / %.3f s), medians of %d interleaved rounds; aim below 1x",
        ffmpegNetCpu > 0 ? oursCpu / ffmpegNetCpu : 0, oursCpu, ffmpegNetCpu, net > 0 ? ours / net : 0, ours, net,
        kRounds));
}
BENCHMARK(BM_AacDecode600sMono16k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
