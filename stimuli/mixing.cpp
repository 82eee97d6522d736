#include "stimuli/mixing.h"

#include "stimuli/colour.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ombrevast::stimuli {

std::uint8_t mixChannel(std::uint8_t value, int levelValue, bool redChannel) {
    const double t = levelValue / 100.0;
    const double redShare = redChannel ? 1.0 : 0.0;
    const double m = t * srgbToLinear(value / 255.0) + (1.0 - t) * redShare;
    // m is a convex mix of values in [0, 1]; the clamp only guards the last
    // bit of rounding in the power function.
    const double encoded = std::clamp(linearToSrgb(m) * 255.0, 0.0, 255.0);
    return static_cast<std::uint8_t>(std::lround(encoded));
}

MixTable::MixTable(int levelValue) {
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        m_red[byte] = mixChannel(byte, levelValue, true);
        m_other[byte] = mixChannel(byte, levelValue, false);
    }
}

RgbImage mixWithRed(const RgbImage &reference, int levelValue) {
    if (reference.width < 0 || reference.height < 0 ||
        reference.rgb.size() != 3 * static_cast<std::size_t>(reference.width) *
                                    static_cast<std::size_t>(reference.height))
        throw std::invalid_argument("picture pixels do not match its size");
    const MixTable table(levelValue);
    RgbImage mixed{reference.width, reference.height,
                   std::vector<std::uint8_t>(reference.rgb.size())};
    for (std::size_t i = 0; i < reference.rgb.size(); i += 3) {
        mixed.rgb[i] = table.red(reference.rgb[i]);
        mixed.rgb[i + 1] = table.greenOrBlue(reference.rgb[i + 1]);
        mixed.rgb[i + 2] = table.greenOrBlue(reference.rgb[i + 2]);
    }
    return mixed;
}

} // namespace ombrevast::stimuli
