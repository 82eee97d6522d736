#include "stimuli/displaypicture.h"
#include "stimuli/grouped.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <xxhash.h>

namespace ombrevast::stimuli {

namespace {

constexpr std::array<char, 8> kMagic{'O', 'M', 'B', 'V', 'P', 'I', 'C', '2'};
constexpr std::size_t kHolderFieldSize = 16;

template <typename T> T load(const std::uint8_t *at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T> void store(std::uint8_t *at, T value) {
    std::memcpy(at, &value, sizeof value);
}

std::string hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, v);
    return text;
}

} // namespace

std::uint64_t displayChecksum(std::span<const std::uint8_t> pixels) {
    return XXH3_64bits(pixels.data(), pixels.size());
}

bool makeResident(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return true;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(bytes.data()) & ~(page - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    // Read-only pages of the executable's file: populating maps them from the
    // page cache (reading the file where it is not cached yet) and costs no
    // private memory.
    return madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_READ) == 0;
}

std::vector<std::uint8_t> encodeDisplayPicture(const RgbImage &image, std::string_view holder) {
    if (image.width != kPictureSize || image.height != kPictureSize ||
        image.rgb.size() != 3 * static_cast<std::size_t>(kPictureSize) * kPictureSize)
        throw BmpError(std::string(holder) + ": cannot store a " + grouped(image.width) + " x " +
                       grouped(image.height) + " picture: " + grouped(kPictureSize) + " x " +
                       grouped(kPictureSize) + " expected");
    if (holder.size() >= kHolderFieldSize)
        throw BmpError(std::string(holder) + ": holder name too long");

    std::vector<std::uint8_t> blob(kDisplayHeaderSize + kDisplayPixelBytes, 0);
    std::uint8_t *pixels = blob.data() + kDisplayHeaderSize;
    const std::size_t count = static_cast<std::size_t>(kPictureSize) * kPictureSize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t argb = 0xff000000u | std::uint32_t{image.rgb[3 * i]} << 16 |
                                   std::uint32_t{image.rgb[3 * i + 1]} << 8 |
                                   std::uint32_t{image.rgb[3 * i + 2]};
        store(pixels + 4 * i, argb);
    }

    std::memcpy(blob.data(), kMagic.data(), kMagic.size());
    std::memcpy(blob.data() + 8, holder.data(), holder.size());
    store<std::uint32_t>(blob.data() + 24, kPictureSize);
    store<std::uint32_t>(blob.data() + 28, kPictureSize);
    store<std::uint32_t>(blob.data() + 32, kDisplayFormatRgb32);
    store<std::uint32_t>(blob.data() + 36, kDisplayBytesPerLine);
    store<std::uint64_t>(blob.data() + 40, kDisplayPixelBytes);
    store<std::uint64_t>(blob.data() + 48, displayChecksum({pixels, kDisplayPixelBytes}));
    return blob;
}

DisplayPictureView checkDisplayPicture(std::span<const std::uint8_t> blob, std::string_view holder,
                                       std::string &fault) {
    const auto expectedSize = static_cast<long long>(kDisplayHeaderSize + kDisplayPixelBytes);
    const auto size = static_cast<long long>(blob.size());
    if (blob.size() < kDisplayHeaderSize) {
        fault = "truncated header: " + grouped(size) + " of " +
                grouped(static_cast<long long>(kDisplayHeaderSize)) + " bytes";
        return {};
    }
    const std::uint8_t *h = blob.data();
    if (std::memcmp(h, kMagic.data(), kMagic.size()) != 0) {
        fault = "not a stored picture (no \"OMBVPIC2\" mark)";
        return {};
    }
    const char *nameField = reinterpret_cast<const char *>(h + 8);
    const std::string_view stored(
        nameField, static_cast<std::size_t>(
                       std::find(nameField, nameField + kHolderFieldSize, '\0') - nameField));
    if (stored != holder) {
        fault = "holds the picture of " + std::string(stored);
        return {};
    }
    const auto width = load<std::uint32_t>(h + 24);
    const auto height = load<std::uint32_t>(h + 28);
    const auto format = load<std::uint32_t>(h + 32);
    const auto bytesPerLine = load<std::uint32_t>(h + 36);
    const auto byteCount = load<std::uint64_t>(h + 40);
    const auto checksum = load<std::uint64_t>(h + 48);
    if (width != kPictureSize || height != kPictureSize)
        fault = grouped(kPictureSize) + " x " + grouped(kPictureSize) + " pixels expected, found " +
                grouped(width) + " x " + grouped(height);
    else if (format != kDisplayFormatRgb32)
        fault = "pixel format " + grouped(kDisplayFormatRgb32) + " (RGB32) expected, found " +
                grouped(format);
    else if (bytesPerLine != kDisplayBytesPerLine)
        fault = grouped(static_cast<long long>(kDisplayBytesPerLine)) +
                " bytes per line expected, found " + grouped(bytesPerLine);
    else if (byteCount != kDisplayPixelBytes)
        fault = grouped(static_cast<long long>(kDisplayPixelBytes)) +
                " pixel bytes expected, header says " + std::to_string(byteCount);
    else if (size < expectedSize)
        fault = "truncated: " + grouped(size) + " of " + grouped(expectedSize) + " bytes";
    else if (size > expectedSize)
        fault = grouped(expectedSize) + " bytes expected, found " + grouped(size);
    if (!fault.empty())
        return {};

    const std::span<const std::uint8_t> pixels = blob.subspan(kDisplayHeaderSize);
    const std::uint64_t actual = displayChecksum(pixels);
    if (actual != checksum) {
        fault =
            "damaged pixels: checksum " + hex(checksum) + " recorded, " + hex(actual) + " computed";
        return {};
    }
    return {pixels.data(), kPictureSize, kPictureSize, kDisplayBytesPerLine};
}

} // namespace ombrevast::stimuli
