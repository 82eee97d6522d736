// libFuzzer target for the display profile reader: any input must be either
// read, with every figure of its description a number, or refused with a
// fault in words; never a crash, a hang or a read outside the input. What is
// read must transform colours.
#include "colour/colourtransform.h"
#include "colour/displayprofile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace ombrevast::colour;

namespace {

void requireNumber(double value) {
    if (!std::isfinite(value))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const ProfileReading reading = readDisplayProfile(std::span(data, size));
    if (reading.profile.has_value() == !reading.fault.empty())
        std::abort();
    if (!reading.profile)
        return 0;
    const DisplayColours &colours = reading.profile->colours();
    for (const Chromaticity &c : {colours.red, colours.green, colours.blue, colours.white}) {
        requireNumber(c.x);
        requireNumber(c.y);
    }
    for (const ToneCurve &curve : colours.curves) {
        requireNumber(curve.gamma);
        for (const double v : curve.at)
            requireNumber(v);
    }
    for (const double d : colours.deltaE00)
        requireNumber(d);
    const ColourTransform transform(*reading.profile);
    std::uint32_t rgb[] = {0x000000, 0xffffff, 0x808080, 0xff0000, 0x00ff00, 0x0000ff, 0x123456};
    transform.colours(rgb);
    for (const std::uint32_t c : rgb) {
        if (c >> 24 != 0xff)
            std::abort();
    }
    return 0;
}
