// libFuzzer target for the picture file reader: any input must either decode
// or be refused with BmpError, never read outside the buffer or crash. What
// decodes must survive a write and a second read unchanged.
#include "stimuli/bmpfile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace ombrevast::stimuli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    RgbImage image;
    try {
        image = decodeBmp(std::span(data, size), "input.bmp");
    } catch (const BmpError &) {
        return 0;
    }
    if (image.width != kPictureSize || image.height != kPictureSize ||
        image.rgb.size() != 3 * std::size_t{kPictureSize} * kPictureSize)
        std::abort();
    if (decodeBmp(encodeBmp(image, 0), "again.bmp").rgb != image.rgb)
        std::abort();
    return 0;
}
