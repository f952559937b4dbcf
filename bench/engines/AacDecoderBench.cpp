// The AAC decoder on a 600-second mono 16 kHz stream of ffmpeg's encoder, beside ffmpeg's decoder
// library (libavcodec's "aac" decoder, float output, one thread) decoding the same stream in this
// process: both are timed on the calling thread's processor clock and the wall clock, and neither
// counts a start-up. The stream is cut into libavcodec's packets before the timing (its ADTS parser,
// a small part of a decode); ours reads the ADTS stream as it is. Rounds of one pass of each
// alternate, and every figure is the median over the rounds. Counters: decode_s and decode_cpu_s
// (ours), libavcodec_s and libavcodec_cpu_s, x_libavcodec and x_libavcodec_cpu (below 1: faster
// than libavcodec). The streams are made once, by the ffmpeg command, into keldra-aac-bench in the
// temporary folder.

#include "engines/aacdec/tlv_aacdec.h"
#include "support/InterleavedRounds.h"
#include "support/RatioLines.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// The stream cut into the packets that libavcodec's decoder takes, each with the zeroed padding
// that the decoder may read past its end.
std::vector<std::vector<uint8_t>> libavPackets(const std::vector<uint8_t> &stream)
{
    std::vector<std::vector<uint8_t>> packets;
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
    AVCodecParserContext *parser = av_parser_init(AV_CODEC_ID_AAC);
    AVCodecContext *context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!parser || !context) {
        av_parser_close(parser);
        avcodec_free_context(&context);
        return packets;
    }
    const auto keep = [&packets](const uint8_t *data, int size) {
        std::vector<uint8_t> packet(data, data + size);
        packet.resize(std::size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packets.push_back(std::move(packet));
    };
    const uint8_t *data = stream.data();
    int left = static_cast<int>(stream.size());
    while (left > 0) {
        uint8_t *out = nullptr;
        int outSize = 0;
        const int used = av_parser_parse2(parser, context, &out, &outSize, data, left, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0)
            break;
        data += used;
        left -= used;
        if (outSize > 0)
            keep(out, outSize);
    }
    uint8_t *out = nullptr;
    int outSize = 0;
    av_parser_parse2(parser, context, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (outSize > 0)
        keep(out, outSize);
    av_parser_close(parser);
    avcodec_free_context(&context);
    return packets;
}

// Decodes the packets with libavcodec on this thread; the number of frames, 0 when it fails.
size_t libavDecode(const std::vector<std::vector<uint8_t>> &packets)
{
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
    AVCodecContext *context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context)
        return 0;
    context->thread_count = 1;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    size_t frames = 0;
    if (avcodec_open2(context, codec, nullptr) == 0 && packet && frame) {
        const auto drain = [&] {
            while (avcodec_receive_frame(context, frame) == 0) {
                benchmark::DoNotOptimize(frame->data[0]);
                ++frames;
            }
        };
        for (const std::vector<uint8_t> &bytes : packets) {
            packet->data = const_cast<uint8_t *>(bytes.data());
            packet->size = static_cast<int>(bytes.size() - AV_INPUT_BUFFER_PADDING_SIZE);
            if (avcodec_send_packet(context, packet) == 0)
                drain();
        }
        avcodec_send_packet(context, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return frames;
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
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::vector<uint8_t>> packets = libavPackets(stream);
    const char parameters[16] = {};
    TLV_AACDEC_MEM mem{};
    TLV_AACDEC_GetMemSize(parameters, &mem);
    std::unique_ptr<void, AlignedFree> block(std::aligned_alloc(mem.alignment, (mem.size + mem.alignment - 1) / mem.alignment * mem.alignment));
    int16_t pcm[2048];
    size_t frames = 0;
    size_t peerFrames = 0;
    // Rounds of one pass of ours, then one of libavcodec, so that both meet the same machine;
    // medians over the rounds.
    std::vector<double> seconds, cpuSeconds, peerSeconds, peerCpuSeconds;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            double cpuStart = threadCpuSeconds();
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

            start = std::chrono::steady_clock::now();
            cpuStart = threadCpuSeconds();
            peerFrames = libavDecode(packets);
            peerSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            peerCpuSeconds.push_back(threadCpuSeconds() - cpuStart);
        }
    }
    if (peerFrames == 0) {
        state.SkipWithError("libavcodec decoded nothing");
        return;
    }
    const double ours = median(seconds);
    const double oursCpu = median(cpuSeconds);
    const double peer = median(peerSeconds);
    const double peerCpu = median(peerCpuSeconds);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["libavcodec_frames"] = static_cast<double>(peerFrames);
    state.counters["decode_s"] = ours;
    state.counters["decode_cpu_s"] = oursCpu;
    state.counters["libavcodec_s"] = peer;
    state.counters["libavcodec_cpu_s"] = peerCpu;
    state.counters["x_libavcodec"] = peer > 0 ? ours / peer : 0;
    state.counters["x_libavcodec_cpu"] = peerCpu > 0 ? oursCpu / peerCpu : 0;
    keldrabench::addRatioLine(keldrabench::format(
        "AAC-LC decode of 600 s mono 16 kHz / libavcodec's aac decoder (float output, one thread, in process): "
        "%.2fx thread processor time (%.3f / %.3f s), %.2fx wall (%.3f / %.3f s), %zu / %zu frames, medians of %d "
        "interleaved rounds; aim below 1x",
        peerCpu > 0 ? oursCpu / peerCpu : 0, oursCpu, peerCpu, peer > 0 ? ours / peer : 0, ours, peer, frames,
        peerFrames, kRounds));
}
BENCHMARK(BM_AacDecode600sMono16k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
