#pragma once

// Test profiles: files from Debian's icc-profiles-free, and profiles made
// here by Little CMS from known primaries, white and curves, so that the
// truth is known exactly.
#include "colour/displayprofile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ombrevast::colour::testing {

// Where icc-profiles-free puts its profiles.
inline const std::string kIccDir = "/usr/share/color/icc/";

// The file's bytes; an empty vector, with a failure reported, when it
// cannot be read.
std::vector<std::uint8_t> fileBytes(const std::string &path);

struct Xy {
    double x;
    double y;
};

enum class Curve {
    SrgbParametric,   // IEC 61966-2-1, as a parametric curve
    Gamma22,          // a power 2.2, one exponent
    TabulatedPower18, // a power 1.8 as a table of 1024 16-bit values
};

struct MadeProfile {
    Xy red;
    Xy green;
    Xy blue;
    Xy white;
    Curve curve = Curve::SrgbParametric;
    // 4.3, with a 'chad' tag and a D50 'wtpt' as Little CMS writes them; or
    // 2.1 in the v2 way: the display's own white in 'wtpt' and no 'chad'.
    bool version2 = false;
    // A profile of lookup tables (a 17-point grid from device RGB to CIELAB
    // and back) instead of colorants and tone curves.
    bool lookupTables = false;
};

// The display profile read from a test profile's bytes, which must read
// without a fault (a failure of the test, with sRGB's stand-in returned).
DisplayProfile readGoodProfile(const std::vector<std::uint8_t> &bytes);

// The profile's bytes, as Little CMS saves them.
std::vector<std::uint8_t> makeProfile(const MadeProfile &made);

// The curve's value at drive v, by its defining formula.
double curveValue(Curve curve, double v);

// Display P3: the DCI-P3 primaries with a D65 white.
constexpr Xy kP3Red{0.680, 0.320};
constexpr Xy kP3Green{0.265, 0.690};
constexpr Xy kP3Blue{0.150, 0.060};
constexpr Xy kD65{0.3127, 0.3290};

} // namespace ombrevast::colour::testing
