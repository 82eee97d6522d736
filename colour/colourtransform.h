#pragma once

#include "colour/displayprofile.h"

#include <cstdint>
#include <span>

namespace ombrevast::colour {

// sRGB colours as the display should be driven to show them: Little CMS's
// transform from its built-in sRGB to the display's profile, relative
// colorimetric intent, evaluated in floating point and rounded to the
// nearest 8-bit value once, at the end. Colours outside the display's gamut
// are clipped to it, channel by channel.
//
// Little CMS's own 8-bit and 16-bit pipelines sample the transform into
// tables and land away from the exact result: for an Adobe RGB (1998)
// display up to 2 per channel (8-bit, over all 2^24 colours) and 5 (16-bit).
// This lands within rounding of it, and since each distinct colour is
// transformed once it costs about what the 8-bit pipeline does on every
// pixel (bench/colour).
//
// For the stand-in sRGB the transform is the identity: pixels are passed on
// exactly as they are.
class ColourTransform {
public:
    explicit ColourTransform(DisplayProfile display);

    bool isIdentity() const;
    // 0xRRGGBB (the top byte is ignored) to 0xffRRGGBB.
    std::uint32_t colour(std::uint32_t rgb) const;

    // Every pixel of every source, 32-bit 0xAARRGGBB in native byte order
    // (QImage::Format_RGB32), to the target of the same index and size as
    // 0xffRRGGBB. A target may be its own source. Each distinct colour is
    // transformed once; `threads` share the work (1 for none of its own).
    void pixels(std::span<const std::span<const std::uint32_t>> sources,
                std::span<const std::span<std::uint32_t>> targets, int threads = 2) const;

    // Transforms colours 0xRRGGBB in place, as colour() does each.
    void colours(std::span<std::uint32_t> rgb) const;

private:
    DisplayProfile m_display;
};

} // namespace ombrevast::colour
