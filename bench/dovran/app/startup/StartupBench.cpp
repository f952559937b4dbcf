// Start-up: the time from launching Keldra to its main window shown, next to a Qt widgets hello
// world launched in the same rounds (offscreen, both in one throw-away world, a warm-up start of
// each first). Each program ends itself once its event loop has finished the turn that exposed
// its first window (see QuitOnFirstExposure.cpp); a start is timed from fork to that end, and
// its processor time (user and system, every thread of the process) is taken from the kernel's
// account of the child, which a busy shared machine disturbs far less than the wall time.
// Prints the medians of interleaved rounds and their ratios, and the instructions of one start of
// each counted by callgrind (every thread), which the machine's load does not disturb at all.
// The same rounds again end each program when its event loop is first idle after the window was
// shown: what Keldra builds right after its first frame is not left out of sight.
#include "support/BenchWorld.h"
#include "support/RatioLines.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 15;

struct Start
{
    double wallMs = -1; // negative when the program did not end cleanly
    double cpuMs = 0;
};

double milliseconds(const timeval &t)
{
    return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000;
}

// One start, from fork to the child's end.
Start timedStart(const char *program)
{
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(program, program, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    Start start;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        start.wallMs = took.count();
    start.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The instructions of one start under callgrind, millions; negative when valgrind cannot count them.
double startInstructionsM(const char *program, const std::string &world, const char *name)
{
    const std::string out = world + "/callgrind." + name;
    const std::string command = "valgrind --tool=callgrind --callgrind-out-file=" + out + " " + program +
                                " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::ifstream file(out);
    std::string line;
    while (std::getline(file, line))
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) / 1e6;
    return -1;
}

// Medians of the interleaved rounds and the instructions of one start, [0] Keldra, [1] the hello world.
struct Measured
{
    double wallMs[2];
    double cpuMs[2];
    double instructionsM[2];
};

// Each program ends where KELDRA_QUIT_AT says (see QuitOnFirstExposure.cpp); false when one of them
// did not end cleanly.
bool measure(const char *quitAt, const std::string &world, Measured &measured)
{
    ::setenv("KELDRA_QUIT_AT", quitAt, 1);
    const char *programs[] = {KELDRA_PROGRAM, KELDRA_HELLO_WORLD};
    std::vector<double> times[2];
    std::vector<double> cpu[2];
    for (int round = -1; round < kRounds; ++round) {
        for (int p = 0; p < 2; ++p) {
            const Start start = timedStart(programs[p]);
            if (start.wallMs < 0) {
                std::fprintf(stderr, "%s did not end cleanly\n", programs[p]);
                return false;
            }
            if (round >= 0) {
                times[p].push_back(start.wallMs);
                cpu[p].push_back(start.cpuMs);
            }
        }
    }
    const char *names[] = {"keldra", "hello"};
    for (int p = 0; p < 2; ++p) {
        measured.wallMs[p] = median(times[p]);
        measured.cpuMs[p] = median(cpu[p]);
        measured.instructionsM[p] = startInstructionsM(programs[p], world, (std::string(names[p]) + "." + quitAt).c_str());
    }
    return true;
}

void print(const char *what, const Measured &m)
{
    std::printf("%s (offscreen, median of %d rounds)\n", what, kRounds);
    std::printf("  Keldra                 %8.1f ms\n", m.wallMs[0]);
    std::printf("  Qt widgets hello world %8.1f ms\n", m.wallMs[1]);
    std::printf("  ratio                  %8.2fx\n", m.wallMs[0] / m.wallMs[1]);
    std::printf("processor time of it (user + system, all threads, median)\n");
    std::printf("  Keldra                 %8.1f ms\n", m.cpuMs[0]);
    std::printf("  Qt widgets hello world %8.1f ms\n", m.cpuMs[1]);
    std::printf("  ratio                  %8.2fx\n", m.cpuMs[0] / m.cpuMs[1]);
    std::printf("instructions of it (callgrind, all threads)\n");
    std::printf("  Keldra                 %8.1f M\n", m.instructionsM[0]);
    std::printf("  Qt widgets hello world %8.1f M\n", m.instructionsM[1]);
}

std::string ratios(const Measured &m)
{
    const std::string instructions =
        m.instructionsM[0] > 0 && m.instructionsM[1] > 0
            ? keldrabench::format("%.2fx instructions (callgrind, %.1f / %.1f M), ",
                                  m.instructionsM[0] / m.instructionsM[1], m.instructionsM[0], m.instructionsM[1])
            : std::string("instructions not counted (valgrind missing or failed), ");
    return keldrabench::format("%s%.2fx processor time (%.1f / %.1f ms), %.2fx wall (%.1f / %.1f ms)",
                               instructions.c_str(), m.cpuMs[0] / m.cpuMs[1], m.cpuMs[0], m.cpuMs[1],
                               m.wallMs[0] / m.wallMs[1], m.wallMs[0], m.wallMs[1]);
}

} // namespace

int main()
{
    const std::string world = keldrabench::makePrivateWorld();
    ::setenv("LD_PRELOAD", KELDRA_QUIT_ON_FIRST_EXPOSURE, 1);
    Measured shown{};
    Measured settled{};
    const bool measured = measure("exposed", world, shown) && measure("idle", world, settled);
    std::filesystem::remove_all(world);
    if (!measured)
        return 1;
    print("start to window shown", shown);
    print("start until the shown window's event loop is first idle (its pages built and painted)", settled);
    keldrabench::printRatioLine("start to main window shown (offscreen) / a Qt widgets hello world: " + ratios(shown) +
                                "; aim at most 1.5x");
    keldrabench::printRatioLine(
        "start until the main window is first idle (pages built after the first frame included) / the same of a Qt "
        "widgets hello world: " +
        ratios(settled));
    return 0;
}
