// Figures for colour management, printed, never asserted: the fourteen
// stimulus pictures transformed from sRGB to a display profile, each way it
// could be done, beside a plain copy of their pixels from the same run.
// Times are wall clock; the CPU column is the whole process's, all threads,
// so on a busy machine (real time well above CPU time over threads) the CPU
// column divided by the threads is what an idle one would take.
//   - as the program does it: each distinct colour once, in floating point,
//     on 1 and 2 threads (goal: under 0.3 s for all fourteen);
//   - every pixel through Little CMS's floating-point transform, rows split
//     between 2 threads;
//   - Little CMS's own 8-bit and 16-bit pipelines, with how far they land
//     from the floating-point result (max_diff, in 8-bit steps);
//   - one colour (the surround), and reading the profile.
#include "colour/colourtransform.h"
#include "colour/displayprofile.h"
#include "colour/picturecolour.h"
#include "stimuli/bmpfile.h"
#include "stimuli/pictureset.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <QImage>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace ombrevast;

namespace {

const char *const kProfiles[] = {
    "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc", // a power curve
    "/usr/share/color/icc/sRGB.icc",                       // 1024-entry tables
};

std::vector<std::uint8_t> readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const QList<QImage> &pictures() {
    static const QList<QImage> all = stimuli::PictureSet::loadEmbedded().all();
    return all;
}

std::size_t pixelCount() {
    std::size_t n = 0;
    for (const QImage &p : pictures())
        n += static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height());
    return n;
}

std::size_t distinctColours() {
    std::unordered_set<std::uint32_t> seen;
    for (const QImage &p : pictures())
        for (int y = 0; y < p.height(); ++y) {
            const auto *row = reinterpret_cast<const std::uint32_t *>(p.constScanLine(y));
            for (int x = 0; x < p.width(); ++x)
                seen.insert(row[x] & 0xffffffu);
        }
    return seen.size();
}

colour::DisplayProfile profileAt(std::int64_t index) {
    const auto bytes = readAll(kProfiles[index]);
    auto reading = colour::readDisplayProfile(bytes);
    if (!reading.profile) {
        std::fprintf(stderr, "%s: %s\n", kProfiles[index], reading.fault.c_str());
        std::exit(1);
    }
    return *reading.profile;
}

void label(benchmark::State &state, std::int64_t profile) {
    state.SetLabel(std::strrchr(kProfiles[profile], '/') + 1);
}

void BM_CopyPictures(benchmark::State &state) {
    std::vector<std::uint32_t> copy(pixelCount());
    for (auto _ : state) {
        std::uint32_t *to = copy.data();
        for (const QImage &p : pictures()) {
            std::memcpy(to, p.constBits(), static_cast<std::size_t>(p.sizeInBytes()));
            to += p.sizeInBytes() / 4;
        }
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(pixelCount());
}
BENCHMARK(BM_CopyPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManagedPictures(benchmark::State &state) {
    const colour::ColourTransform transform(profileAt(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        QList<QImage> shown = colour::transformPictures(transform, pictures(), threads);
        benchmark::DoNotOptimize(shown.front().constBits());
    }
    label(state, state.range(0));
    state.counters["threads"] = threads;
    state.counters["distinct"] = static_cast<double>(distinctColours());
}
BENCHMARK(BM_ManagedPictures)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"profile", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

struct LcmsTransform {
    LcmsTransform(const char *path, cmsUInt32Number in, cmsUInt32Number out,
                  cmsUInt32Number flags) {
        srgb = cmsCreate_sRGBProfile();
        display = cmsOpenProfileFromFile(path, "r");
        transform = cmsCreateTransform(srgb, in, display, out, INTENT_RELATIVE_COLORIMETRIC, flags);
    }
    ~LcmsTransform() {
        cmsDeleteTransform(transform);
        cmsCloseProfile(display);
        cmsCloseProfile(srgb);
    }
    LcmsTransform(const LcmsTransform &) = delete;
    LcmsTransform &operator=(const LcmsTransform &) = delete;
    cmsHPROFILE srgb;
    cmsHPROFILE display;
    cmsHTRANSFORM transform;
};

// What the program shows, to measure the other ways against.
const std::vector<QImage> &managed(std::int64_t profile) {
    static std::vector<QImage> made[2];
    if (made[profile].empty()) {
        const colour::ColourTransform transform(profileAt(profile));
        for (const QImage &p : colour::transformPictures(transform, pictures()))
            made[profile].push_back(p);
    }
    return made[profile];
}

void BM_EachPixelFloat(benchmark::State &state) {
    const LcmsTransform lcms(kProfiles[state.range(0)], TYPE_BGRA_FLT, TYPE_BGRA_FLT,
                             cmsFLAGS_NOCACHE);
    std::vector<QImage> out;
    for (const QImage &p : pictures())
        out.emplace_back(p.size(), QImage::Format_RGB32);
    const auto half = [&](int part) {
        std::vector<float> in(4 * stimuli::kPictureSize), res(4 * stimuli::kPictureSize);
        for (std::size_t i = 0; i < out.size(); ++i)
            for (int y = part; y < out[i].height(); y += 2) {
                const auto *src = pictures()[static_cast<qsizetype>(i)].constScanLine(y);
                auto *dst = out[i].scanLine(y);
                const int w = out[i].width();
                for (int k = 0; k < 4 * w; ++k)
                    in[static_cast<std::size_t>(k)] = src[k] / 255.0f;
                cmsDoTransform(lcms.transform, in.data(), res.data(), static_cast<unsigned>(w));
                for (int k = 0; k < 4 * w; ++k) {
                    const float v = res[static_cast<std::size_t>(k)];
                    dst[k] = static_cast<std::uint8_t>(v <= 0   ? 0
                                                       : v >= 1 ? 255
                                                                : std::lround(v * 255.0f));
                }
            }
    };
    for (auto _ : state) {
        std::thread other(half, 1);
        half(0);
        other.join();
        benchmark::DoNotOptimize(out.front().constBits());
    }
    label(state, state.range(0));
    state.counters["threads"] = 2;
}
BENCHMARK(BM_EachPixelFloat)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Little CMS's integer pipelines on every pixel, and their largest
// difference from the floating-point transform the program shows.
void integerPipeline(benchmark::State &state, bool sixteen) {
    const std::int64_t profile = state.range(0);
    const LcmsTransform lcms(kProfiles[profile], sixteen ? TYPE_BGRA_16 : TYPE_BGRA_8,
                             sixteen ? TYPE_BGRA_16 : TYPE_BGRA_8, 0);
    std::vector<QImage> out;
    for (const QImage &p : pictures())
        out.emplace_back(p.size(), QImage::Format_RGB32);
    std::vector<std::uint16_t> in16, out16;
    for (auto _ : state) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const QImage &p = pictures()[static_cast<qsizetype>(i)];
            const auto n =
                static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height());
            if (!sixteen) {
                cmsDoTransform(lcms.transform, p.constBits(), out[i].bits(),
                               static_cast<cmsUInt32Number>(n));
                continue;
            }
            in16.resize(4 * n);
            out16.resize(4 * n);
            for (std::size_t k = 0; k < 4 * n; ++k)
                in16[k] = static_cast<std::uint16_t>(p.constBits()[k] * 257);
            cmsDoTransform(lcms.transform, in16.data(), out16.data(),
                           static_cast<cmsUInt32Number>(n));
            std::uint8_t *to = out[i].bits();
            for (std::size_t k = 0; k < 4 * n; ++k)
                to[k] = static_cast<std::uint8_t>((out16[k] + 128) / 257);
        }
        benchmark::DoNotOptimize(out.front().constBits());
    }
    int largest = 0;
    const std::vector<QImage> &exact = managed(profile);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t *a = out[i].constBits();
        const std::uint8_t *b = exact[i].constBits();
        for (qsizetype k = 0; k < out[i].sizeInBytes(); k += 4)
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(a[k + c] - b[k + c]));
    }
    label(state, profile);
    state.counters["max_diff"] = largest;
}

void BM_Lcms8Bit(benchmark::State &state) {
    integerPipeline(state, false);
}
BENCHMARK(BM_Lcms8Bit)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lcms16Bit(benchmark::State &state) {
    integerPipeline(state, true);
}
BENCHMARK(BM_Lcms16Bit)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Surround(benchmark::State &state) {
    const colour::ColourTransform transform(profileAt(0));
    std::uint32_t rgb = 0x808080;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rgb = transform.colour(rgb) & 0xffffffu);
    }
    label(state, 0);
}
BENCHMARK(BM_Surround)->Unit(benchmark::kMicrosecond);

void BM_ReadProfile(benchmark::State &state) {
    const auto bytes = readAll(kProfiles[state.range(0)]);
    for (auto _ : state) {
        auto reading = colour::readDisplayProfile(bytes);
        benchmark::DoNotOptimize(reading.profile);
    }
    label(state, state.range(0));
}
BENCHMARK(BM_ReadProfile)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
