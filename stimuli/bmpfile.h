#pragma once

#include "stimuli/levels.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ombrevast::stimuli {

// Resolution recorded in the reference picture; level pictures record 0.
constexpr std::int32_t kReferencePixelsPerMetre = 2834;

// 8-bit RGB pixels, top-down, three bytes per pixel in the order R, G, B.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// A picture file that is not the program's picture form. what() names the
// file and the fault, e.g. "Image100.bmp: truncated: 1,000,000 of 2,204,258 bytes".
class BmpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a 857 x 857, 24-bit, uncompressed, bottom-up device-independent
// bitmap file. `name` is used in error messages. Throws BmpError.
RgbImage decodeBmp(std::span<const std::uint8_t> file, std::string_view name);

// Encodes in exactly that form, recording the given resolution.
std::vector<std::uint8_t> encodeBmp(const RgbImage &image, std::int32_t pixelsPerMetre);

// Reads and decodes a file. Throws BmpError (also for a missing or unreadable file).
RgbImage readBmpFile(const std::filesystem::path &path);

} // namespace ombrevast::stimuli
