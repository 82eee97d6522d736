/*
 * Turns sRGB pixels into the values that drive the display. colours() converts packed pixels to
 * floats in batches, runs the Little CMS transform, and rounds each channel back; colour() is the
 * single-value case. pixels() first checks the shapes, then splits whole sources among up to 64
 * threads by pixel count. For the identity it only sets the alpha byte; otherwise each part marks
 * its colours in its own ColourIndex, the indexes are merged and numbered, the distinct colours
 * are transformed in parallel slices, and each pixel is then looked up. The steps must run in that
 * order: number() after the last merge, and look() after the colours are transformed.
 */
#include "colour/colourtransform.h"
#include "colour/colourindex.h"
#include "colour/profilestate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ombrevast::colour {

namespace {

// Little CMS runs on this many colours at a time: small enough that the
// floating-point buffers stay in the cache.
constexpr std::size_t kBatch = 4096;

std::uint32_t channel(float value) {
    if (!(value > 0.0f)) // NaN too
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<std::uint32_t>(std::lround(value * 255.0f));
}

// Splits [0, count) into `parts` runs of nearly equal length.
std::size_t partStart(std::size_t count, std::size_t parts, std::size_t part) {
    // For example, a count of 10 in 3 parts starts them at 0, 3 and 6, and partStart(10, 3, 3) =
    // 10 ends the last one.
    return count * part / parts;
}

// Runs job(0) .. job(parts - 1), job(0) on this thread.
template <typename Job> void inParallel(std::size_t parts, const Job &job) {
    // Callers pass parts >= 1. Each jthread joins when `others` is destroyed, so this returns only
    // once every part has finished; job(0) runs here in the meantime.
    std::vector<std::jthread> others;
    others.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part)
        others.emplace_back([&job, part] { job(part); });
    job(0);
}

} // namespace

ColourTransform::ColourTransform(DisplayProfile display)
    : m_display(std::move(display)) {}

bool ColourTransform::isIdentity() const {
    return m_display.isSrgbStandIn();
}

void ColourTransform::colours(std::span<std::uint32_t> rgb) const {
    if (isIdentity()) {
        // The identity keeps the colour bits as they are and only makes the pixel opaque.
        for (std::uint32_t &c : rgb)
            c |= 0xff000000u;
        return;
    }
    cmsHTRANSFORM transform = m_display.state().fromSrgb.get();
    // Each call has its own stack buffers, so pixels() can call this on disjoint slices from
    // several threads.
    std::array<float, 3 * kBatch> in;
    std::array<float, 3 * kBatch> out;
    for (std::size_t start = 0; start < rgb.size(); start += kBatch) {
        // For example, 10 000 colours go in batches of 4096, 4096 and 1808.
        const std::size_t count = std::min(kBatch, rgb.size() - start);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t c = rgb[start + i];
            // The top byte is dropped, and each channel is scaled into [0, 1] for the
            // floating-point transform.
            in[3 * i] = static_cast<float>((c >> 16) & 0xff) / 255.0f;
            in[3 * i + 1] = static_cast<float>((c >> 8) & 0xff) / 255.0f;
            in[3 * i + 2] = static_cast<float>(c & 0xff) / 255.0f;
        }
        cmsDoTransform(transform, in.data(), out.data(), static_cast<cmsUInt32Number>(count));
        for (std::size_t i = 0; i < count; ++i)
            rgb[start + i] = 0xff000000u | channel(out[3 * i]) << 16 |
                             channel(out[3 * i + 1]) << 8 | channel(out[3 * i + 2]);
    }
}

std::uint32_t ColourTransform::colour(std::uint32_t rgb) const {
    colours(std::span(&rgb, 1));
    return rgb;
}

void ColourTransform::pixels(std::span<const std::span<const std::uint32_t>> sources,
                             std::span<const std::span<std::uint32_t>> targets, int threads) const {
    // Both checks run before any thread starts, so bad input throws with no target written.
    if (sources.size() != targets.size())
        throw std::invalid_argument("ColourTransform::pixels: as many targets as sources");
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].size() != targets[i].size())
            throw std::invalid_argument("ColourTransform::pixels: a target of another size");
    }
    // A thread count of 0 or less gives one part, and more than 64 gives 64.
    const std::size_t parts = static_cast<std::size_t>(std::clamp(threads, 1, 64));
    // Each part takes whole sources, as near an equal share of the pixels as
    // whole sources allow.
    std::vector<std::size_t> firstSource(parts + 1, sources.size());
    {
        std::size_t total = 0;
        for (const auto &source : sources)
            total += source.size();
        std::size_t seen = 0;
        std::size_t part = 0;
        firstSource[0] = 0;
        for (std::size_t i = 0; i < sources.size() && part + 1 < parts; ++i) {
            seen += sources[i].size();
            // One large source can pass several boundaries at once; each part it skips gets an
            // empty range.
            while (part + 1 < parts && seen >= partStart(total, parts, part + 1))
                firstSource[++part] = i + 1;
        }
    }
    const auto eachSource = [&](std::size_t part, const auto &work) {
        for (std::size_t i = firstSource[part]; i < firstSource[part + 1]; ++i)
            work(sources[i], targets[i]);
    };

    if (isIdentity()) {
        inParallel(parts, [&](std::size_t part) {
            eachSource(part, [](auto source, auto target) {
                for (std::size_t i = 0; i < source.size(); ++i)
                    target[i] = source[i] | 0xff000000u;
            });
        });
        return;
    }

    // Each part marks colours in its own index, so adding needs no locks. They are merged one
    // after another into the first, and resize(1) then frees the rest.
    std::vector<ColourIndex> indexes(parts);
    inParallel(parts, [&](std::size_t part) {
        eachSource(part, [&](auto source, auto) { indexes[part].add(source); });
    });
    for (std::size_t part = 1; part < parts; ++part)
        indexes[0].merge(indexes[part]);
    indexes.resize(1);
    ColourIndex &index = indexes[0];
    // mapped[n] is the colour numbered n. It is transformed in place below, so it becomes the
    // table that look() reads.
    std::vector<std::uint32_t> mapped = index.number();
    inParallel(parts, [&](std::size_t part) {
        // Here the distinct colours are split evenly, apart from the split of the sources.
        const std::size_t begin = partStart(mapped.size(), parts, part);
        const std::size_t end = partStart(mapped.size(), parts, part + 1);
        colours(std::span(mapped).subspan(begin, end - begin));
    });
    inParallel(parts, [&](std::size_t part) {
        eachSource(part, [&](auto source, auto target) { index.look(source, target, mapped); });
    });
}

} // namespace ombrevast::colour
