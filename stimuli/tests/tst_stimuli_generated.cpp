// The pictures this build made, read back from the build tree.
#include "files/atomicwrite.h"
#include "stimuli/bmpfile.h"
#include "stimuli/levels.h"
#include "stimuli/mixing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace ombrevast::stimuli;
using ombrevast::files::writeFileAtomically;

namespace {

// The folder where this build wrote the level pictures. Its path is fixed when the test is
// compiled.
const std::filesystem::path kPicturesDir = OMBREVAST_PICTURES_DIR;

// A missing file gives an empty vector instead of an exception. This lets run() read an errors
// file the shell never wrote, and it makes expectFileForm fail on size.
std::vector<std::uint8_t> readAll(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::exists(path) ? std::filesystem::file_size(path)
                                                                  : 0);
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Reads four bytes least significant first, the byte order of BMP header fields.
std::uint32_t field32(const std::vector<std::uint8_t> &f, std::size_t at) {
    return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16 |
           std::uint32_t{f[at + 3]} << 24;
}

// The size is asserted first so every later index is in range. A failed ASSERT only returns from
// this helper, but the test is still marked failed.
void expectFileForm(const std::vector<std::uint8_t> &f, std::uint32_t pixelsPerMetre) {
    ASSERT_EQ(f.size(), 2204258u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(field32(f, 2), 2204258u);
    EXPECT_EQ(field32(f, 10), 54u);
    EXPECT_EQ(field32(f, 14), 40u);
    EXPECT_EQ(field32(f, 18), 857u);
    EXPECT_EQ(field32(f, 22), 857u);
    // One plane in the low 16 bits and 24 bits a pixel in the high 16.
    EXPECT_EQ(field32(f, 26), 1u | 24u << 16); // planes, bits per pixel
    EXPECT_EQ(field32(f, 30), 0u);
    EXPECT_EQ(field32(f, 38), pixelsPerMetre);
    EXPECT_EQ(field32(f, 42), pixelsPerMetre);
    EXPECT_EQ(field32(f, 46), 0u);
    // Each row holds 2571 colour bytes and one padding byte, its last (byte 2571). Every padding
    // byte must be zero.
    int nonZeroPadding = 0;
    for (std::size_t row = 0; row < 857; ++row)
        nonZeroPadding += f[54 + row * 2572 + 2571] != 0;
    EXPECT_EQ(nonZeroPadding, 0);
}

} // namespace

TEST(GeneratedPictures, ReferenceHasTheFileForm) {
    expectFileForm(readAll(OMBREVAST_REFERENCE_BMP), kReferencePixelsPerMetre);
}

TEST(GeneratedPictures, EveryLevelIsTheRuleAppliedToTheReference) {
    const RgbImage reference = readBmpFile(OMBREVAST_REFERENCE_BMP);
    for (const StimulusLevel &level : kLevels) {
        SCOPED_TRACE(std::string(level.holder));
        const auto path = kPicturesDir / (std::string(level.holder) + ".bmp");
        const std::vector<std::uint8_t> file = readAll(path);
        // Level pictures carry a resolution of 0, as the level build step passes 0 to encodeBmp.
        // The reference carries kReferencePixelsPerMetre instead.
        expectFileForm(file, 0);
        const RgbImage picture = decodeBmp(file, path.filename().string());

        // The rule's own table, which mixing_test holds to values worked out by hand.
        const MixTable table(level.value);
        // Lookup tables, one entry per byte value, so the per-pixel loop below makes no calls into
        // the mixing code.
        int red[256], other[256];
        for (int v = 0; v < 256; ++v) {
            red[v] = table.red(static_cast<std::uint8_t>(v));
            other[v] = table.greenOrBlue(static_cast<std::uint8_t>(v));
        }
        // Plain pointers: this loop runs 29 million times in the sanitizer build.
        const std::uint8_t *in = reference.rgb.data();
        const std::uint8_t *out = picture.rgb.data();
        const std::size_t count = reference.rgb.size();
        ASSERT_EQ(picture.rgb.size(), count);
        int differences = 0;
        // Mismatching channels are counted instead of asserted, so one failure reports how far the
        // picture is off.
        for (std::size_t i = 0; i < count; i += 3)
            differences += (out[i] != red[in[i]]) + (out[i + 1] != other[in[i + 1]]) +
                           (out[i + 2] != other[in[i + 2]]);
        EXPECT_EQ(differences, 0);
    }
}

TEST(GeneratedPictures, LevelZeroIsUniformPureRed) {
    const RgbImage picture = readBmpFile(kPicturesDir / "Image00.bmp");
    int others = 0;
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3)
        others += picture.rgb[i] != 255 || picture.rgb[i + 1] != 0 || picture.rgb[i + 2] != 0;
    EXPECT_EQ(others, 0);
}

class MakePicturesTool : public ::testing::Test {
protected:
    // The process id in the folder name keeps concurrently running test processes out of each
    // other's files.
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("ombrevast-make-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "out");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs the build step; returns its exit status and leaves its messages in m_errors.
    int run(const std::filesystem::path &reference) {
        // Each path is single-quoted for the shell, and stderr goes to a file that run() reads
        // back into m_errors.
        const std::string command = std::string("'") + OMBREVAST_MAKE_PICTURES + "' '" +
                                    reference.string() + "' '" + (m_dir / "out").string() +
                                    "' 2>'" + (m_dir / "errors").string() + "'";
        // Only zero or nonzero is checked, so the raw status std::system returns is enough.
        const int status = std::system(command.c_str());
        const std::vector<std::uint8_t> text = readAll(m_dir / "errors");
        m_errors.assign(text.begin(), text.end());
        return status;
    }

    bool outputEmpty() const { return std::filesystem::is_empty(m_dir / "out"); }

    std::filesystem::path m_dir;
    std::string m_errors;
};

TEST_F(MakePicturesTool, MalformedReferenceStopsWithTheReadersMessageAndWritesNothing) {
    std::vector<std::uint8_t> cut = readAll(OMBREVAST_REFERENCE_BMP);
    // The file is cut to 1,000,000 of its 2,204,258 bytes, which must match the numbers in the
    // expected message.
    cut.resize(1000000);
    const auto reference = m_dir / "Image100.bmp";
    writeFileAtomically(reference, cut);
    EXPECT_NE(run(reference), 0);
    EXPECT_NE(m_errors.find(reference.string() + ": truncated: 1,000,000 of 2,204,258 bytes"),
              std::string::npos)
        << m_errors;
    // The reader fails before the output folder gets any level picture.
    EXPECT_TRUE(outputEmpty());
}

TEST_F(MakePicturesTool, MissingReferenceStopsAndWritesNothing) {
    const auto reference = m_dir / "absent.bmp";
    EXPECT_NE(run(reference), 0);
    EXPECT_NE(m_errors.find(reference.string() + ": cannot open"), std::string::npos) << m_errors;
    EXPECT_TRUE(outputEmpty());
}
