// Figures for the stimulus set, printed, never asserted. Each cost sits beside
// a plain memcpy of the fourteen picture files (30.9 MB) from the same run:
//   - making the thirteen level pictures (what the build step does, minus the disk);
//   - loading all fourteen stored pictures, first in the process and warm;
//   - the same fourteen decoded by Qt's generic file reader, for scale;
//   - showing a picture: the visible image takes a shared copy of a holder's.
#include "stimuli/bmpfile.h"
#include "stimuli/levels.h"
#include "stimuli/mixing.h"
#include "stimuli/pictureset.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<long long> g_allocatedBytes{0};

} // namespace

// Counts every allocation in the process, so a figure can show that an
// operation allocates nothing (or nothing the size of a picture).
void *operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

using namespace ombrevast::stimuli;

namespace {

constexpr std::size_t kFileBytes = 2204258;
constexpr std::size_t kAllFileBytes = 14 * kFileBytes;

std::vector<std::uint8_t> readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::vector<std::uint8_t>> pictureFiles() {
    std::vector<std::vector<std::uint8_t>> files;
    for (const StimulusLevel &level : kLevels)
        files.push_back(readAll(std::string(OMBREVAST_PICTURES_DIR) + "/" +
                                std::string(level.holder) + ".bmp"));
    files.push_back(readAll(OMBREVAST_REFERENCE_BMP));
    return files;
}

void setBytes(benchmark::State &state, std::size_t perIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

void BM_Memcpy31MB(benchmark::State &state) {
    std::vector<std::uint8_t> from(kAllFileBytes, 1), to(kAllFileBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kAllFileBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, kAllFileBytes);
}
BENCHMARK(BM_Memcpy31MB)->Unit(benchmark::kMillisecond);

void BM_MakeThirteenLevels(benchmark::State &state) {
    const std::vector<std::uint8_t> referenceFile = readAll(OMBREVAST_REFERENCE_BMP);
    for (auto _ : state) {
        const RgbImage reference = decodeBmp(referenceFile, "Image100.bmp");
        for (const StimulusLevel &level : kLevels) {
            std::vector<std::uint8_t> file = encodeBmp(mixWithRed(reference, level.value), 0);
            benchmark::DoNotOptimize(file.data());
        }
    }
    setBytes(state, kLevelCount * kFileBytes);
}
BENCHMARK(BM_MakeThirteenLevels)->Unit(benchmark::kMillisecond);

void BM_LoadFourteenStored(benchmark::State &state) {
    long long allocations = 0, bytes = 0;
    for (auto _ : state) {
        const long long a0 = g_allocations, b0 = g_allocatedBytes;
        PictureSet set = PictureSet::loadEmbedded();
        benchmark::DoNotOptimize(&set);
        allocations += g_allocations - a0;
        bytes += g_allocatedBytes - b0;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["alloc_bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadFourteenStored)->Unit(benchmark::kMillisecond);

void BM_DecodeFourteenWithQtReader(benchmark::State &state) {
    const std::vector<std::vector<std::uint8_t>> files = pictureFiles();
    for (auto _ : state) {
        for (const std::vector<std::uint8_t> &file : files) {
            QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP")
                               .convertToFormat(QImage::Format_RGB32);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    setBytes(state, kAllFileBytes);
}
BENCHMARK(BM_DecodeFourteenWithQtReader)->Unit(benchmark::kMillisecond);

void BM_ShowPicture(benchmark::State &state) {
    const PictureSet set = PictureSet::loadEmbedded();
    // A window's holders: images of their own sharing the loaded pixels.
    std::vector<QImage> holders;
    for (int k = 1; k <= kLevelCount; ++k)
        holders.push_back(set.level(k));
    QImage visible = set.reference();
    int k = 0;
    const long long a0 = g_allocations;
    for (auto _ : state) {
        visible = holders[static_cast<std::size_t>(k)];
        benchmark::DoNotOptimize(visible.constBits());
        k = k == kLevelCount - 1 ? 0 : k + 1;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - a0),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShowPicture);

} // namespace

int main(int argc, char **argv) {
    // The first load in a process is the one start-up pays: the stored pages
    // are touched for the first time here. Beside it, the least any design
    // that decodes at start-up pays: one copy of the pictures' bytes into
    // memory the process has not touched yet.
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const auto t0 = Clock::now();
    const PictureSet first = PictureSet::loadEmbedded();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(&first);
    const std::vector<std::uint8_t> source(kAllFileBytes, 1);
    const auto t2 = Clock::now();
    auto *fresh = static_cast<std::uint8_t *>(std::malloc(kAllFileBytes));
    std::memcpy(fresh, source.data(), kAllFileBytes);
    benchmark::DoNotOptimize(fresh);
    benchmark::ClobberMemory();
    const auto t3 = Clock::now();
    std::free(fresh);
    std::printf("first loadEmbedded() in this process:        %7.2f ms\n", ms(t0, t1));
    std::printf("first memcpy of 30.9 MB into untouched memory: %7.2f ms\n", ms(t2, t3));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
