#pragma once

#include "stimuli/bmpfile.h"

#include <array>
#include <cstdint>

namespace ombrevast::stimuli {

// The rule that makes a level picture: each channel decoded to linear light
// (sRGB, IEC 61966-2-1), mixed with pure red (1, 0, 0) as
//     m = t * linear(value) + (1 - t) * red_c,   t = levelValue / 100,
// encoded back to sRGB and rounded to the nearest 8-bit value.
std::uint8_t mixChannel(std::uint8_t value, int levelValue, bool redChannel);

// The rule evaluated once for every input byte: an output byte depends only on
// the input byte, the level and whether the channel is red.
class MixTable {
public:
    explicit MixTable(int levelValue);

    std::uint8_t red(std::uint8_t value) const { return m_red[value]; }
    std::uint8_t greenOrBlue(std::uint8_t value) const { return m_other[value]; }

private:
    std::array<std::uint8_t, 256> m_red{};
    std::array<std::uint8_t, 256> m_other{};
};

// The reference picture seen behind the red layer of one level. Throws
// std::invalid_argument for pixels that do not match the width and height.
RgbImage mixWithRed(const RgbImage &reference, int levelValue);

} // namespace ombrevast::stimuli
