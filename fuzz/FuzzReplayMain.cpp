// Replays every file of the corpus folders given through a fuzz target's entry, without libFuzzer:
// the tests link each target with this main so that an input once found stays a regression test.
// A folder without files fails the run, so a moved corpus cannot pass by replaying nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);
// Whether the target's reader took the last input, for targets that can tell.
extern "C" __attribute__((weak)) int KeldraFuzzInputAccepted(void);

namespace {

std::vector<std::filesystem::path> corpusFiles(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    // A file named "refused_..." keeps a hostile input with its verdict: a reader that starts to take
    // it fails the replay, not only one that crashes on it.
    int wrongVerdicts = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::filesystem::path> files = corpusFiles(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "no corpus files in %s\n", argv[i]);
            return 1;
        }
        for (const auto &file : files) {
            // Named before the run: a crash or an abort then points at its input.
            std::fprintf(stderr, "replaying %s\n", file.c_str());
            const std::vector<std::uint8_t> bytes = readFile(file);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            if (file.filename().string().rfind("refused_", 0) != 0)
                continue;
            if (!KeldraFuzzInputAccepted) {
                std::fprintf(stderr, "%s must be refused, but this target tells no verdict\n", file.c_str());
                ++wrongVerdicts;
            } else if (KeldraFuzzInputAccepted()) {
                std::fprintf(stderr, "%s must be refused, but its reader took it\n", file.c_str());
                ++wrongVerdicts;
            }
        }
        std::fprintf(stderr, "%zu files of %s replayed\n", files.size(), argv[i]);
    }
    return wrongVerdicts == 0 ? 0 : 1;
}
