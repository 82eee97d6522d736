#pragma once

#include "stimuli/bmpfile.h"

#include <QString>

#include <stdexcept>

namespace ombrevast::stimuli::import {

// A photograph that cannot serve as the reference picture. what() names the
// file and the fault.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Below this on its shorter side a photograph is refused: scaled up to the
// picture size it would be nothing but blur. Between this and the picture
// size it is scaled up (and the importer says so).
constexpr int kMinimumSide = 64;

struct ImportedPhoto {
    RgbImage image; // kPictureSize square
    int sourceWidth = 0;
    int sourceHeight = 0;
    bool upscaled = false;
};

// Reads a photograph in any format Qt reads (PNG, JPEG, BMP, ...), applies its
// orientation tag and colour profile, flattens transparency onto white,
// crops the centre square and scales it to kPictureSize in linear light
// with a Lanczos filter; then, if asked, turns every hue by 180 degrees.
// Throws ImportError.
ImportedPhoto importPhoto(const QString &path, bool rotateHue);

} // namespace ombrevast::stimuli::import
