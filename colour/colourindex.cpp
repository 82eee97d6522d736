#include "colour/colourindex.h"

#include <bit>

namespace ombrevast::colour {

namespace {
constexpr std::size_t kWords = (std::size_t{1} << 24) / 64;
}

// The look-up is one popcount per pixel, ten million of them for the
// fourteen pictures: the processor's own instruction where it has one (every
// x86-64 processor since about 2009) runs it in about half the time the
// portable one takes.
// GCC only: clang 14 names the clones so that calls from another file do
// not find them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#if __has_attribute(target_clones)
#define OMBREVAST_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#endif
#endif
#ifndef OMBREVAST_POPCOUNT_CLONES
#define OMBREVAST_POPCOUNT_CLONES
#endif

OMBREVAST_POPCOUNT_CLONES
void ColourIndex::look(std::span<const std::uint32_t> source, std::span<std::uint32_t> target,
                       std::span<const std::uint32_t> values) const {
    for (std::size_t i = 0; i < source.size(); ++i)
        target[i] = values[numberOf(source[i])];
}

ColourIndex::ColourIndex()
    : m_marks(kWords, 0) {}

void ColourIndex::add(std::span<const std::uint32_t> pixels) {
    for (const std::uint32_t pixel : pixels) {
        const std::uint32_t colour = pixel & 0xffffffu;
        m_marks[colour >> 6] |= std::uint64_t{1} << (colour & 63);
    }
}

void ColourIndex::merge(const ColourIndex &other) {
    for (std::size_t i = 0; i < kWords; ++i)
        m_marks[i] |= other.m_marks[i];
}

std::vector<std::uint32_t> ColourIndex::number() {
    m_before.assign(kWords, 0);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < kWords; ++i) {
        m_before[i] = count;
        count += static_cast<std::uint32_t>(std::popcount(m_marks[i]));
    }
    std::vector<std::uint32_t> colours;
    colours.reserve(count);
    for (std::size_t i = 0; i < kWords; ++i) {
        for (std::uint64_t word = m_marks[i]; word != 0; word &= word - 1)
            colours.push_back(static_cast<std::uint32_t>(i * 64) +
                              static_cast<std::uint32_t>(std::countr_zero(word)));
    }
    return colours;
}

} // namespace ombrevast::colour
