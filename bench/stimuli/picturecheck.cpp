// The check of the fourteen stored pictures at start-up, done each way the
// program could do it, each in a fresh process (the first touch of the pages
// is what a start pays), alternated so that the machine's load hits all alike.
// Prints rows of the benchmark table (see bench/run-all.sh).
//
//   bench_picture_check [runs]      all ways, side by side
//   bench_picture_check --way <n>   one way in this process (used by the above)
#include "stimuli/displaypicture.h"
#include "stimuli/embeddedpictures.h"
#include "stimuli/pictureset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <span>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ombrevast::stimuli;

namespace {

// Skips the first kDisplayHeaderSize bytes, so both checksums see only what follows them.
std::span<const std::uint8_t> pixelsOf(const EmbeddedPicture &picture) {
    return {picture.begin + kDisplayHeaderSize, picture.end};
}

std::span<const std::uint8_t> allPictures() {
    // A single range from the first picture's start to the last one's end, including anything
    // between them; the page advice and population calls below cover it in one call.
    return {kEmbeddedPictures.front().begin, kEmbeddedPictures.back().end};
}

// The checksum the stored pictures carried before XXH3: eight lanes, each an
// xor and a multiply per 64-bit word. Kept here only to measure against.
std::uint64_t eightLaneChecksum(std::span<const std::uint8_t> pixels) {
    constexpr std::size_t kLanes = 8;
    std::array<std::uint64_t, kLanes> lane{1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint8_t *p = pixels.data();
    // Each step takes 64 bytes, eight words into eight lanes. Bytes past the last whole 64-byte
    // block do not enter the lanes: with 130 bytes, two blocks are mixed and the last 2 bytes
    // count only through the size at the end.
    for (std::size_t n = pixels.size(); n >= 8 * kLanes; n -= 8 * kLanes, p += 8 * kLanes)
        for (std::size_t i = 0; i < kLanes; ++i) {
            std::uint64_t word;
            // memcpy reads the word from any alignment, in native byte order.
            std::memcpy(&word, p + 8 * i, sizeof word);
            lane[i] = (lane[i] ^ word) * 0x9e3779b97f4a7c15ULL;
        }
    std::uint64_t h = pixels.size();
    for (const std::uint64_t v : lane)
        h = ((h ^ v) * 0xff51afd7ed558ccdULL) ^ (h >> 33);
    return h;
}

// Checksums pictures [from, to) and adds them, wrapping modulo 2^64.
std::uint64_t hashRange(std::size_t from, std::size_t to, bool xxh3) {
    std::uint64_t sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += xxh3 ? displayChecksum(pixelsOf(kEmbeddedPictures[i]))
                    : eightLaneChecksum(pixelsOf(kEmbeddedPictures[i]));
    return sum;
}

// A labelled way to run the check; run leaves its result in g_sink.
struct Way {
    const char *name;
    void (*run)();
};

// Storing each result through a volatile keeps the otherwise unused hashing from being dropped by
// the optimizer.
volatile std::uint64_t g_sink;

// The order matters: --way selects by index, and entry 0 is the baseline for main's ratio column.
const Way kWays[] = {
    {"read, eight-lane checksum (before)", [] { g_sink = hashRange(0, 14, false); }},
    {"read, XXH3", [] { g_sink = hashRange(0, 14, true); }},
    {"MADV_WILLNEED, then XXH3",
     [] {
         const auto all = allPictures();
         const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
         // madvise needs a page-aligned start, so the address is rounded down and the length
         // measured from there. For example, with 4096-byte pages, 0x10123 becomes 0x10000.
         const auto first = reinterpret_cast<std::uintptr_t>(all.data()) & ~(page - 1);
         madvise(reinterpret_cast<void *>(first),
                 reinterpret_cast<std::uintptr_t>(all.data() + all.size()) - first, MADV_WILLNEED);
         g_sink = hashRange(0, 14, true);
     }},
    {"MADV_POPULATE_READ, then eight-lane checksum",
     [] {
         makeResident(allPictures());
         g_sink = hashRange(0, 14, false);
     }},
    {"MADV_POPULATE_READ, then XXH3",
     [] {
         makeResident(allPictures());
         g_sink = hashRange(0, 14, true);
     }},
    {"MADV_POPULATE_READ, then XXH3 split over two threads",
     [] {
         std::uint64_t other = 0;
         // The helper takes pictures 7 to 13 and this thread takes 0 to 6, each making its own
         // half resident and then hashing it. join() comes before `other` is read, so its write is
         // seen.
         std::thread helper([&other] {
             makeResident({kEmbeddedPictures[7].begin, kEmbeddedPictures.back().end});
             other = hashRange(7, 14, true);
         });
         makeResident({kEmbeddedPictures.front().begin, kEmbeddedPictures[6].end});
         const std::uint64_t mine = hashRange(0, 7, true);
         helper.join();
         g_sink = mine + other;
     }},
    {"PictureSet::loadEmbedded() as the program calls it",
     [] { g_sink = static_cast<std::uint64_t>(PictureSet::loadEmbedded().level(1).width()); }},
};
// Adding an entry to kWays adds one child process per run and one printed row.
constexpr int kWayCount = sizeof kWays / sizeof kWays[0];

double clockMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    // Milliseconds from whichever clock is given: the monotonic clock for wall time, or the
    // process CPU clock, which counts every thread's time.
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Runs way `n` in a child process; its wall and CPU time come back on a pipe.
bool timeInChild(const char *self, int n, double &wallMs, double &cpuMs) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's stdout becomes the pipe, so the line printed by --way mode reaches the
        // parent.
        dup2(out[1], 1);
        close(out[0]);
        const std::string way = std::to_string(n);
        // Running this same binary gives each way a fresh process image. If exec fails, _exit(127)
        // ends the child without running the parent's exit handlers.
        execl(self, self, "--way", way.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    // With its own write end closed, the parent's read ends once the child exits, even if the
    // child printed nothing.
    close(out[1]);
    char text[128] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run counts only if bytes came back, the child exited with 0, and both numbers parse.
    return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(text, "%lf %lf", &wallMs, &cpuMs) == 2;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // For an even count the two middle values are averaged: {1, 3, 5, 7} gives 4. runs >= 1, so
    // the vector is never empty.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--way") == 0) {
        const int n = std::atoi(argv[2]);
        // An out-of-range way exits with 2, which timeInChild reports as a failure.
        if (n < 0 || n >= kWayCount)
            return 2;
        // Only run() is timed, between the readings. The line printed next is what timeInChild
        // parses.
        const double wall0 = clockMs(CLOCK_MONOTONIC), cpu0 = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        kWays[n].run();
        const double wall1 = clockMs(CLOCK_MONOTONIC), cpu1 = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        std::printf("%.3f %.3f\n", wall1 - wall0, cpu1 - cpu0);
        return 0;
    }
    // With no argument there are 20 runs; a non-numeric argument gives 0 and reaches the usage
    // message.
    const int runs = argc == 2 ? std::atoi(argv[1]) : 20;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs]\n", argv[0]);
        return 2;
    }
    std::vector<double> wall[kWayCount], cpu[kWayCount];
    // Ways sit in the inner loop, so every run starts each way once before the next run begins.
    for (int r = 0; r < runs; ++r)
        for (int n = 0; n < kWayCount; ++n) {
            double w = 0, c = 0;
            if (!timeInChild(argv[0], n, w, c)) {
                std::fprintf(stderr, "bench_picture_check: way %d failed\n", n);
                return 1;
            }
            wall[n].push_back(w);
            cpu[n].push_back(c);
        }
    // Way 0's median is the baseline, so its own row shows 1.00x. A way with a 6 ms median against
    // 12 ms shows 0.50x.
    const double before = median(wall[0]);
    for (int n = 0; n < kWayCount; ++n)
        std::printf("|   picture check at start-up, %s, median of %d fresh processes | %.1f ms "
                    "(cpu %.1f ms) | %.1f ms before | %.2fx | |\n",
                    kWays[n].name, runs, median(wall[n]), median(cpu[n]), before,
                    median(wall[n]) / before);
    return 0;
}
