#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace ombrevast::colour {

// The 24-bit colours found in some pixels, numbered in increasing order.
//
// A bitmap over all 2^24 colours (2 MiB) marks those found; a count of the
// marks before each 64-bit word (1 MiB) then gives any found colour its
// number in two reads and a popcount. The fourteen pictures hold some
// 460 000 distinct colours in 10.3 million pixels, so each colour is
// transformed once; a hash table would do the same with more reads per pixel
// and a probe sequence.
class ColourIndex {
public:
    ColourIndex();

    // Marks the colours of `pixels` (the low 24 bits of each).
    void add(std::span<const std::uint32_t> pixels);
    // Marks every colour `other` has.
    void merge(const ColourIndex &other);
    // Numbers the colours marked and returns them in increasing order: the
    // colour numbered n is at [n]. Call once, after the last add or merge.
    std::vector<std::uint32_t> number();
    // target[i] = values[number of source[i]], for colours that were
    // marked, after number().
    void look(std::span<const std::uint32_t> source, std::span<std::uint32_t> target,
              std::span<const std::uint32_t> values) const;

    // The number of a colour that was marked, after number().
    std::uint32_t numberOf(std::uint32_t pixel) const {
        const std::uint32_t colour = pixel & 0xffffffu;
        const std::uint64_t word = m_marks[colour >> 6];
        const std::uint64_t below = word & ((std::uint64_t{1} << (colour & 63)) - 1);
        return m_before[colour >> 6] + static_cast<std::uint32_t>(std::popcount(below));
    }

private:
    std::vector<std::uint64_t> m_marks;
    std::vector<std::uint32_t> m_before;
};

} // namespace ombrevast::colour
