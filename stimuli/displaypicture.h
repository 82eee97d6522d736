#pragma once

#include "stimuli/bmpfile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::stimuli {

// A picture stored in the executable already in the form the screen paints
// from: 32-bit pixels 0xffRRGGBB in native byte order, top-down rows without
// padding (QImage::Format_RGB32). Loading one is a check and a wrap, with no
// decoding and no copy.
//
// Layout: a 64-byte header, then the pixels, which start 64-byte aligned when
// the blob does.
//   0  magic "OMBVPIC2"        8  holder name, NUL-padded to 16 bytes
//  24  width (u32)            28  height (u32)
//  32  pixel format (u32)     36  bytes per line (u32)
//  40  pixel byte count (u64) 48  XXH3-64 of the pixel bytes (u64)
//  56  reserved, 0 (u64)
constexpr std::size_t kDisplayHeaderSize = 64;
constexpr std::uint32_t kDisplayFormatRgb32 = 4; // QImage::Format_RGB32
constexpr std::size_t kDisplayBytesPerLine = 4 * kPictureSize;
constexpr std::size_t kDisplayPixelBytes = kDisplayBytesPerLine * kPictureSize;

// XXH3-64 of the pixel bytes: it runs at the speed memory delivers them, so
// checking all fourteen pictures at every start costs little more than
// reading them once.
std::uint64_t displayChecksum(std::span<const std::uint8_t> pixels);

// Asks the kernel to map every page of `bytes` now, in one call, rather than
// one fault at a time on first touch. Returns false where the kernel cannot
// (before Linux 5.14); the pages then come in as they are read.
bool makeResident(std::span<const std::uint8_t> bytes);

// Builds the blob for one picture. Throws BmpError for a picture of the wrong size.
std::vector<std::uint8_t> encodeDisplayPicture(const RgbImage &image, std::string_view holder);

struct DisplayPictureView {
    const std::uint8_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerLine = 0;
};

// Checks every header field and the checksum of a blob that should hold the
// picture of `holder`. Returns the fault ("checksum ... expected, found ...")
// in `fault` and an empty view when the blob is not sound.
DisplayPictureView checkDisplayPicture(std::span<const std::uint8_t> blob, std::string_view holder,
                                       std::string &fault);

} // namespace ombrevast::stimuli
