/*
 * Checks the stored display-picture blob: a 64-byte header followed by 857 x 857 opaque 32-bit
 * pixels, top row first. A cached blob for holder "Image35" is copied and edited one header field
 * at a time. checkDisplayPicture must then return either a null pixel pointer with the exact fault
 * text, or the pixel pointer with an empty fault.
 */
#include "stimuli/displaypicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace ombrevast::stimuli;

namespace {

RgbImage patternPicture() {
    RgbImage image{kPictureSize, kPictureSize,
                   std::vector<std::uint8_t>(3 * std::size_t{kPictureSize} * kPictureSize)};
    for (std::size_t i = 0; i < image.rgb.size(); ++i)
        image.rgb[i] = static_cast<std::uint8_t>(i * 131 + i / 2571);
    return image;
}

const std::vector<std::uint8_t> &validBlob() {
    static const std::vector<std::uint8_t> blob = encodeDisplayPicture(patternPicture(), "Image35");
    return blob;
}

std::uint32_t pixelAt(const std::uint8_t *pixels, std::size_t x, std::size_t y) {
    std::uint32_t v;
    // memcpy reads the 4 bytes in host byte order without alignment concerns, the same way put
    // writes header fields.
    std::memcpy(&v, pixels + y * kDisplayBytesPerLine + 4 * x, 4);
    return v;
}

// Writes value in host byte order at a header offset: width at 24, height at 28, format at 32,
// line length at 36, and the 64-bit pixel byte count at 40.
template <typename T> void put(std::vector<std::uint8_t> &blob, std::size_t at, T value) {
    std::memcpy(blob.data() + at, &value, sizeof value);
}

std::string faultOf(const std::vector<std::uint8_t> &blob, std::string_view holder = "Image35") {
    std::string fault;
    const DisplayPictureView view = checkDisplayPicture(blob, holder, fault);
    // A fault is reported exactly when no pixel pointer is returned.
    EXPECT_EQ(view.pixels == nullptr, !fault.empty());
    return fault;
}

} // namespace

TEST(DisplayPicture, StoresTopDownOpaquePixelsInThePaintFormat) {
    const std::vector<std::uint8_t> &blob = validBlob();
    // 64 + 857 * 857 * 4 = 2,937,860 bytes.
    ASSERT_EQ(blob.size(), 64u + 857u * 857u * 4u);
    std::string fault;
    const DisplayPictureView view = checkDisplayPicture(blob, "Image35", fault);
    ASSERT_EQ(fault, "");
    // The view points into the blob itself, just past the header, with nothing copied.
    ASSERT_EQ(view.pixels, blob.data() + 64);
    EXPECT_EQ(view.width, 857);
    EXPECT_EQ(view.height, 857);
    // 857 * 4 = 3428, with no padding.
    EXPECT_EQ(view.bytesPerLine, 3428u);

    const RgbImage source = patternPicture();
    int differences = 0;
    for (std::size_t y = 0; y < kPictureSize; ++y)
        for (std::size_t x = 0; x < kPictureSize; ++x) {
            const std::uint8_t *rgb = source.rgb.data() + 3 * (y * kPictureSize + x);
            // Alpha 0xff sits in the top byte, then red, green and blue: picture bytes 10, 20, 30
            // become 0xff0a141e.
            const std::uint32_t expected =
                0xff000000u | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
            differences += pixelAt(view.pixels, x, y) != expected;
        }
    EXPECT_EQ(differences, 0);
}

TEST(DisplayPicture, RefusesDamagedBlobsWithTheFault) {
    using Edit = std::function<void(std::vector<std::uint8_t> &)>;
    struct Case {
        const char *what;
        Edit edit;
        std::string fault;
    };
    // The huge-count message prints the 64-bit field without digit grouping, unlike the other
    // numbers.
    const Case cases[] = {
        {"empty", [](auto &b) { b.clear(); }, "truncated header: 0 of 64 bytes"},
        {"cut header", [](auto &b) { b.resize(63); }, "truncated header: 63 of 64 bytes"},
        {"no mark", [](auto &b) { b[0] = 'X'; }, "not a stored picture (no \"OMBVPIC2\" mark)"},
        {"other holder", [](auto &b) { std::memcpy(b.data() + 8, "Image40", 7); },
         "holds the picture of Image40"},
        {"width", [](auto &b) { put<std::uint32_t>(b, 24, 856); },
         "857 x 857 pixels expected, found 856 x 857"},
        {"height", [](auto &b) { put<std::uint32_t>(b, 28, 0xffffffff); },
         "857 x 857 pixels expected, found 857 x 4,294,967,295"},
        {"format", [](auto &b) { put<std::uint32_t>(b, 32, 5); },
         "pixel format 4 (RGB32) expected, found 5"},
        {"line length", [](auto &b) { put<std::uint32_t>(b, 36, 3432); },
         "3,428 bytes per line expected, found 3,432"},
        {"huge count", [](auto &b) { put<std::uint64_t>(b, 40, ~std::uint64_t{0}); },
         "2,937,796 pixel bytes expected, header says 18446744073709551615"},
        {"cut pixels", [](auto &b) { b.resize(1000000); },
         "truncated: 1,000,000 of 2,937,860 bytes"},
        {"extra byte", [](auto &b) { b.push_back(0); },
         "2,937,860 bytes expected, found 2,937,861"},
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> blob = validBlob();
        c.edit(blob);
        EXPECT_EQ(faultOf(blob), c.fault) << c.what;
    }
    // A correct blob checked against another holder names the holder it actually holds.
    EXPECT_EQ(faultOf(validBlob(), "Image05"), "holds the picture of Image35");
}

TEST(DisplayPicture, ChecksumCatchesAFlippedBitAndSwappedPixels) {
    const std::size_t lastPixel = validBlob().size() - 4;
    // The first pixel byte, one deep inside the pixels, and the last byte; flipping bit 4 at each
    // must give a checksum fault. rfind at position 0 tests that the fault starts with that text.
    for (const std::size_t at :
         {std::size_t{64}, std::size_t{64 + 1234567}, validBlob().size() - 1}) {
        std::vector<std::uint8_t> blob = validBlob();
        blob[at] ^= 0x10;
        EXPECT_EQ(faultOf(blob).rfind("damaged pixels: checksum 0x", 0), 0u) << at;
    }
    std::vector<std::uint8_t> swapped = validBlob();
    // Swaps pixels 0 and 1 with pixels 2 and 3: the bytes are the same and only their order
    // changes, yet the blob must be refused.
    std::swap_ranges(swapped.begin() + 64, swapped.begin() + 72, swapped.begin() + 72);
    EXPECT_NE(faultOf(swapped), "");
    std::vector<std::uint8_t> lastSwapped = validBlob();
    // Swaps the last pixel with the one before it.
    std::swap_ranges(lastSwapped.begin() + static_cast<long>(lastPixel), lastSwapped.end(),
                     lastSwapped.begin() + static_cast<long>(lastPixel) - 4);
    EXPECT_NE(faultOf(lastSwapped), "");
}
