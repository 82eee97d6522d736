#pragma once

#include <cmath>

namespace ombrevast::stimuli::testing {

// The mixing rule evaluated as written, one value at a time, with no table:
// the yardstick the program's tables and pictures are held to.
inline int byRule(int value, int levelValue, bool red) {
    const double x = value / 255.0;
    double linear;
    if (x <= 0.04045)
        linear = x / 12.92;
    else
        linear = std::pow((x + 0.055) / 1.055, 2.4);
    const double t = levelValue / 100.0;
    const double m = t * linear + (1 - t) * (red ? 1.0 : 0.0);
    double encoded;
    if (m <= 0.0031308)
        encoded = 12.92 * m;
    else
        encoded = 1.055 * std::pow(m, 1 / 2.4) - 0.055;
    return static_cast<int>(std::floor(encoded * 255 + 0.5));
}

} // namespace ombrevast::stimuli::testing
