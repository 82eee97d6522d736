#pragma once

#include "scene.h"

#include "bmpfile.h"

#include <cstdint>
#include <vector>

namespace ombrevast::stimuli::render {

struct RenderSettings {
    int size = kPictureSize;  // square picture, pixels
    int samplesPerPixel = 64; // camera samples per pixel
    int threads = 2;          // changes the speed only, never the result
    bool rotateHue = true;    // off: the scene in its natural colours, for checking the render
};

// Renders the reference still life in natural colours, then turns every
// pixel's hue by 180 degrees: red berries come out cyan, the brown wood
// bluish, and the white dish stays white. Deterministic: the same settings
// give the same bytes with any number of threads.
RgbImage renderReference(const RenderSettings &settings);

// What the centre of each pixel looks at, top-down, one byte per pixel
// holding a Surface value; same camera as renderReference at this size.
std::vector<std::uint8_t> surfaceMap(int size);

} // namespace ombrevast::stimuli::render
