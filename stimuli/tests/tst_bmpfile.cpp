/*
 * Checks the 24-bit BMP encoder and decoder against one fixed 857 x 857 file form, byte by byte. A
 * position-coded picture is encoded once and cached. Each test copies that file, edits header
 * fields or its length with the little-endian helpers, and checks the decoder's exact error text,
 * which starts with the name passed to the decoder. A disk fixture then runs the same files
 * through writeFileAtomically and readBmpFile in a temporary directory owned by the process.
 */
#include "files/atomicwrite.h"
#include "stimuli/bmpfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using namespace ombrevast::stimuli;
using ombrevast::files::writeFileAtomically;

namespace {

// 54 header bytes plus 857 rows of kRowBytes: 54 + 857 * 2572 = 2,204,258.
constexpr std::size_t kFileSize = 2204258;
// 857 pixels of 3 bytes make 2571 bytes, and a BMP row is padded to a multiple of 4, so each row
// ends in one padding byte.
constexpr std::size_t kRowBytes = 2572;

// A picture where each pixel's bytes tell its position, so that a swapped
// row, column or channel shows.
RgbImage positionPicture() {
    RgbImage image{kPictureSize, kPictureSize,
                   std::vector<std::uint8_t>(3 * std::size_t{kPictureSize} * kPictureSize)};
    for (std::size_t y = 0; y < kPictureSize; ++y)
        for (std::size_t x = 0; x < kPictureSize; ++x) {
            // Pixels are stored red, green, blue, 3 bytes each, row after row from the top.
            std::uint8_t *p = image.rgb.data() + 3 * (y * kPictureSize + x);
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            // Values wrap modulo 256: for x = 856, y = 0 the bytes are 856 mod 256 = 88, 0, and
            // 5993 mod 256 = 105.
            p[2] = static_cast<std::uint8_t>(x * 7 + y * 3 + 1);
        }
    return image;
}

std::uint32_t field32(const std::vector<std::uint8_t> &f, std::size_t at) {
    // Reads 4 bytes at an offset as a little-endian unsigned value, which is the byte order of BMP
    // header fields.
    return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16 |
           std::uint32_t{f[at + 3]} << 24;
}

std::uint16_t field16(const std::vector<std::uint8_t> &f, std::size_t at) {
    return static_cast<std::uint16_t>(f[at] | f[at + 1] << 8);
}

// Writes v low byte first over 4 existing bytes, so the vector must already reach at + 4.
void set32(std::vector<std::uint8_t> &f, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void set16(std::vector<std::uint8_t> &f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Returns the decoder's message, or "(accepted)" when nothing is thrown, so a file that should
// fail shows up as a readable mismatch in EXPECT_EQ. Only BmpError is caught here.
std::string decodeFault(const std::vector<std::uint8_t> &file) {
    try {
        decodeBmp(file, "Image100.bmp");
    } catch (const BmpError &e) {
        return e.what();
    }
    return "(accepted)";
}

// Encoded on first use and kept for the whole run; tests that edit it take a copy first. The value
// 2834 goes into both resolution fields.
const std::vector<std::uint8_t> &validFile() {
    static const std::vector<std::uint8_t> file = encodeBmp(positionPicture(), 2834);
    return file;
}

} // namespace

TEST(BmpFile, EncodesTheExactFileForm) {
    const std::vector<std::uint8_t> &f = validFile();
    // ASSERT, so the indexed reads below never run past a short vector.
    ASSERT_EQ(f.size(), kFileSize);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(field32(f, 2), kFileSize);
    EXPECT_EQ(field32(f, 6), 0u); // reserved
    EXPECT_EQ(field32(f, 10), 54u);
    EXPECT_EQ(field32(f, 14), 40u);
    // Width at 18 and height at 22, read here as unsigned, both 857.
    EXPECT_EQ(field32(f, 18), 857u);
    EXPECT_EQ(field32(f, 22), 857u); // positive: bottom-up
    EXPECT_EQ(field16(f, 26), 1);
    EXPECT_EQ(field16(f, 28), 24);
    EXPECT_EQ(field32(f, 30), 0u);
    // Pixel data size with padding: 857 * 2572 = 2,204,204.
    EXPECT_EQ(field32(f, 34), 2204204u);
    EXPECT_EQ(field32(f, 38), 2834u);
    EXPECT_EQ(field32(f, 42), 2834u);
    EXPECT_EQ(field32(f, 46), 0u);
    EXPECT_EQ(field32(f, 50), 0u);
    // Offset 2571 in each row is the single padding byte after the 857 * 3 pixel bytes.
    for (std::size_t row = 0; row < kPictureSize; ++row)
        ASSERT_EQ(f[54 + row * kRowBytes + 2571], 0) << "padding of file row " << row;

    // The file's first row is the picture's bottom row, pixels as blue, green, red.
    const std::size_t bottomLeft = 54;
    // Picture pixel x = 0, y = 856: blue is 0 * 7 + 856 * 3 + 1 = 2569, stored as 2569 mod 256 =
    // 9; green is 856 mod 256 = 88; red is 0.
    EXPECT_EQ(f[bottomLeft + 0], static_cast<std::uint8_t>(0 * 7 + 856 * 3 + 1));
    EXPECT_EQ(f[bottomLeft + 1], static_cast<std::uint8_t>(856));
    EXPECT_EQ(f[bottomLeft + 2], 0);
    // The last file row holds the picture's top row, y = 0, and pixel x = 856 starts 3 * 856 bytes
    // into it.
    const std::size_t topRightOfFile = 54 + 856 * kRowBytes + 3 * 856;
    EXPECT_EQ(f[topRightOfFile + 0], static_cast<std::uint8_t>(856 * 7 + 1));
    EXPECT_EQ(f[topRightOfFile + 1], 0);
    EXPECT_EQ(f[topRightOfFile + 2], static_cast<std::uint8_t>(856));

    // The resolution argument goes straight into the header, 0 included.
    EXPECT_EQ(field32(encodeBmp(positionPicture(), 0), 38), 0u);
}

TEST(BmpFile, DecodesWhatItEncodes) {
    // The name argument only labels errors; a valid file decodes back to exactly the bytes that
    // were encoded.
    const RgbImage decoded = decodeBmp(validFile(), "Image100.bmp");
    EXPECT_EQ(decoded.width, kPictureSize);
    EXPECT_EQ(decoded.height, kPictureSize);
    EXPECT_EQ(decoded.rgb, positionPicture().rgb);
}

TEST(BmpFile, AcceptsUnsetImageSizeAndIgnoresResolution) {
    std::vector<std::uint8_t> f = validFile();
    // An image size of 0 and unequal, arbitrary resolutions must not stop decoding.
    set32(f, 34, 0);
    set32(f, 38, 1);
    set32(f, 42, 99999);
    EXPECT_EQ(decodeBmp(f, "x").rgb, positionPicture().rgb);
}

TEST(BmpFile, RejectsBrokenFilesNamingFileAndFault) {
    using Edit = std::function<void(std::vector<std::uint8_t> &)>;
    struct Case {
        const char *what;
        Edit edit;
        std::string message;
    };
    // Each case edits one fresh copy of the valid file, and its text follows the "Image100.bmp: "
    // prefix added at the comparison. Width and height are reported as signed values, so
    // 0x80000000 reads as -2,147,483,648. A pixel offset of 100 needs 100 + 2,204,204 = 2,204,304
    // bytes, more than the file has.
    const Case cases[] = {
        {"empty", [](auto &f) { f.clear(); }, "empty file"},
        {"truncated header", [](auto &f) { f.resize(20); }, "truncated header: 20 of 54 bytes"},
        {"wrong signature", [](auto &f) { f[1] = 'A'; }, "not a bitmap file (no \"BM\" signature)"},
        {"core header", [](auto &f) { set32(f, 14, 12); },
         "40-byte information header expected, found 12"},
        {"version 5 header", [](auto &f) { set32(f, 14, 124); },
         "40-byte information header expected, found 124"},
        {"8 bits", [](auto &f) { set16(f, 28, 8); }, "24 bits per pixel expected, found 8"},
        {"32 bits", [](auto &f) { set16(f, 28, 32); }, "24 bits per pixel expected, found 32"},
        {"two planes", [](auto &f) { set16(f, 26, 2); }, "1 colour plane expected, found 2"},
        {"run-length compressed", [](auto &f) { set32(f, 30, 1); },
         "uncompressed pixels expected, found compression method 1"},
        {"bit fields", [](auto &f) { set32(f, 30, 3); },
         "uncompressed pixels expected, found compression method 3"},
        {"colour table", [](auto &f) { set32(f, 46, 256); },
         "no colour table expected, found 256 colours"},
        {"narrower", [](auto &f) { set32(f, 18, 856); },
         "857 x 857 pixels expected, found 856 x 857"},
        {"other size",
         [](auto &f) {
             // Both dimensions change together, and the message reports both.
             set32(f, 18, 640);
             set32(f, 22, 480);
         },
         "857 x 857 pixels expected, found 640 x 480"},
        {"negative width", [](auto &f) { set32(f, 18, static_cast<std::uint32_t>(-857)); },
         "857 x 857 pixels expected, found -857 x 857"},
        {"top-down", [](auto &f) { set32(f, 22, static_cast<std::uint32_t>(-857)); },
         "bottom-up rows expected, found top-down (height -857)"},
        {"huge width", [](auto &f) { set32(f, 18, 0x7fffffff); },
         "857 x 857 pixels expected, found 2,147,483,647 x 857"},
        {"most negative height", [](auto &f) { set32(f, 22, 0x80000000); },
         "857 x 857 pixels expected, found 857 x -2,147,483,648"},
        {"huge image size", [](auto &f) { set32(f, 34, 0xffffffff); },
         "2,204,204 bytes of pixel data expected, header says 4,294,967,295"},
        {"huge file size field", [](auto &f) { set32(f, 2, 0xffffffff); },
         "header records a file size of 4,294,967,295 bytes, file has 2,204,258"},
        {"pixel offset beyond file", [](auto &f) { set32(f, 10, 0xfffffff0); },
         "pixel data offset 4,294,967,280 lies beyond the end of the 2,204,258-byte file"},
        {"pixel offset in headers", [](auto &f) { set32(f, 10, 10); },
         "pixel data offset 10 lies inside the headers"},
        {"pixel offset pushes data past end", [](auto &f) { set32(f, 10, 100); },
         "truncated: 2,204,258 of 2,204,304 bytes"},
        {"truncated pixels", [](auto &f) { f.resize(1000000); },
         "truncated: 1,000,000 of 2,204,258 bytes"},
        {"one byte short", [](auto &f) { f.pop_back(); },
         "truncated: 2,204,257 of 2,204,258 bytes"},
        {"trailing byte", [](auto &f) { f.push_back(0); },
         "2,204,258 bytes expected, found 2,204,259"},
    };
    // Every case starts from a new copy, so edits never add up.
    for (const Case &c : cases) {
        std::vector<std::uint8_t> f = validFile();
        c.edit(f);
        // c.what labels the failing case in the test output.
        EXPECT_EQ(decodeFault(f), "Image100.bmp: " + c.message) << c.what;
    }
}

TEST(BmpFile, EveryShortPrefixIsRefusedWithoutReadingPastIt) {
    // Cut copies, so that AddressSanitizer sees a read past the end.
    for (std::size_t n = 0; n <= 60; ++n) {
        // Sizes 0 to 60 cover every cut inside the 54-byte header and a few cuts just into the
        // pixel rows; each must throw BmpError.
        const std::vector<std::uint8_t> prefix(validFile().begin(), validFile().begin() + n);
        EXPECT_THROW(decodeBmp(prefix, "p"), BmpError) << n << " bytes";
    }
}

TEST(BmpFile, EncodeRefusesAPictureOfTheWrongSize) {
    // A 2 x 2 picture with a correctly sized 12-byte buffer is still refused, so the dimensions
    // themselves are checked. The second call keeps 857 x 857 but drops one pixel byte.
    EXPECT_THROW(encodeBmp(RgbImage{2, 2, std::vector<std::uint8_t>(12)}, 0), BmpError);
    RgbImage shortPixels = positionPicture();
    shortPixels.rgb.pop_back();
    EXPECT_THROW(encodeBmp(shortPixels, 0), BmpError);
}

class BmpFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps concurrent test processes apart; TearDown removes the
        // directory with everything inside it.
        m_dir = std::filesystem::temp_directory_path() /
                ("ombrevast-bmp-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Returns bare file names, so tests can compare them without knowing where the temporary
    // directory is. Iteration order is unspecified, and these tests expect at most one entry.
    std::vector<std::filesystem::path> entries() const {
        std::vector<std::filesystem::path> names;
        for (const auto &e : std::filesystem::directory_iterator(m_dir))
            names.push_back(e.path().filename());
        return names;
    }

    std::filesystem::path m_dir;
};

TEST_F(BmpFileOnDisk, WritesReadsAndReplacesLeavingNoTemporaryFile) {
    const auto path = m_dir / "Image05.bmp";
    // A 3-byte file is written first, so the second write must replace an existing file.
    writeFileAtomically(path, std::vector<std::uint8_t>{1, 2, 3});
    writeFileAtomically(path, validFile());
    EXPECT_EQ(readBmpFile(path).rgb, positionPicture().rgb);
    // The target is the only entry: no temporary file is left beside it.
    EXPECT_EQ(entries(), std::vector<std::filesystem::path>{"Image05.bmp"});
}

TEST_F(BmpFileOnDisk, FailedWriteLeavesNothing) {
    // The parent directory does not exist, so the write must throw runtime_error and create
    // nothing in m_dir.
    EXPECT_THROW(writeFileAtomically(m_dir / "missing" / "Image05.bmp", validFile()),
                 std::runtime_error);
    EXPECT_TRUE(entries().empty());
}

TEST_F(BmpFileOnDisk, ReadingNamesThePathAndTheFault) {
    const auto missing = m_dir / "Image100.bmp";
    try {
        readBmpFile(missing);
        FAIL() << "missing file accepted";
    } catch (const BmpError &e) {
        // readBmpFile puts the full path in front of the message, and a failed open adds the
        // system's error text.
        EXPECT_EQ(std::string(e.what()),
                  missing.string() + ": cannot open: No such file or directory");
    }

    std::vector<std::uint8_t> cut = validFile();
    cut.resize(1000000);
    // The file is cut to 1,000,000 bytes; the message still reports the full expected length.
    writeFileAtomically(missing, cut);
    try {
        readBmpFile(missing);
        FAIL() << "truncated file accepted";
    } catch (const BmpError &e) {
        EXPECT_EQ(std::string(e.what()),
                  missing.string() + ": truncated: 1,000,000 of 2,204,258 bytes");
    }
}
