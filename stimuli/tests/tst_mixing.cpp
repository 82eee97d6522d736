#include "stimuli/levels.h"
#include "stimuli/mixing.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ombrevast::stimuli;

namespace {

// One channel of one pixel, worked out by hand from the sRGB transfer
// functions of IEC 61966-2-1 (decode: x / 12.92 for x <= 0.04045, else
// ((x + 0.055) / 1.055)^2.4; encode: 12.92 m for m <= 0.0031308, else
// 1.055 m^(1/2.4) - 0.055), with x = value / 255 and t = level / 100:
//     m = t * decode(x) + (1 - t) * r,   r = 1 for red and 0 for green or blue,
// and the result 255 * encode(m) rounded to the nearest whole number.
struct PinnedCase {
    const char *name;
    int value;
    int level;
    bool red;
    int mixed;
};

// The derivations, one line per case (numbers to six places):
//  WhiteGreenAtHalf: decode(1) = 1; m = 0.5; 0.5^(1/2.4) = 0.749154,
//      1.055 * 0.749154 - 0.055 = 0.735357; * 255 = 187.516 -> 188. Mixing
//      the encoded values instead would give 127.5; truncating, 187.
//  BlackRedAtHalf: decode(0) = 0; m = 0.5 * 0 + 0.5 * 1 = 0.5 -> 188 as above:
//      the red layer lights the red channel of a black pixel.
//  MidGreyGreenAtHalf: x = 0.501961; (0.501961 + 0.055) / 1.055 = 0.527925,
//      ^2.4 = 0.215861; m = 0.107930; ^(1/2.4) = 0.395496, 1.055 * 0.395496 -
//      0.055 = 0.362249; * 255 = 92.374 -> 92 (a gamma of 2.2 gives 93).
//  MidGreyRedAtHalf: m = 0.5 * 0.215861 + 0.5 = 0.607930; ^(1/2.4) =
//      0.812716, 1.055 * 0.812716 - 0.055 = 0.802416; * 255 = 204.616 -> 205.
//  LightRedAtTwenty: x = 0.784314; (x + 0.055) / 1.055 = 0.795558, ^2.4 =
//      0.577580; m = 0.2 * 0.577580 + 0.8 = 0.915516; ^(1/2.4) = 0.963890,
//      1.055 * 0.963890 - 0.055 = 0.961904; * 255 = 245.29 -> 245. With the
//      red layer's share taken as t instead of 1 - t, m = 0.315516 -> 152.
//  DarkGreenAtThirty: x = 0.039216 <= 0.04045, so decode = x / 12.92 =
//      0.003035; m = 0.000911 <= 0.0031308, so encode = 12.92 m = 0.011765;
//      * 255 = 3.000 -> 3: both straight segments, 30 % of 10. The power
//      segment alone would encode 0.002056 -> 1.
//  ShadowGreenAtFive: x = 0.078431; (x + 0.055) / 1.055 = 0.126475, ^2.4 =
//      0.006995; m = 0.000350, on the straight segment: 12.92 m = 0.004519;
//      * 255 = 1.152 -> 1.
//  WhiteGreenAtFive: m = 0.05; ^(1/2.4) = 0.287015, 1.055 * 0.287015 - 0.055 =
//      0.247801; * 255 = 63.189 -> 63.
//  WhiteGreenAtSixty: m = 0.6; ^(1/2.4) = 0.808282, 1.055 * 0.808282 - 0.055 =
//      0.797738; * 255 = 203.423 -> 203.
class PinnedMix : public ::testing::TestWithParam<PinnedCase> {};

TEST_P(PinnedMix, MatchesTheHandDerivation) {
    const PinnedCase &c = GetParam();
    const auto value = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(mixChannel(value, c.level, c.red), c.mixed);
    const MixTable table(c.level);
    EXPECT_EQ(c.red ? table.red(value) : table.greenOrBlue(value), c.mixed);
}

INSTANTIATE_TEST_SUITE_P(ByHand, PinnedMix,
                         ::testing::Values(PinnedCase{"WhiteGreenAtHalf", 255, 50, false, 188},
                                           PinnedCase{"BlackRedAtHalf", 0, 50, true, 188},
                                           PinnedCase{"MidGreyGreenAtHalf", 128, 50, false, 92},
                                           PinnedCase{"MidGreyRedAtHalf", 128, 50, true, 205},
                                           PinnedCase{"LightRedAtTwenty", 200, 20, true, 245},
                                           PinnedCase{"DarkGreenAtThirty", 10, 30, false, 3},
                                           PinnedCase{"ShadowGreenAtFive", 20, 5, false, 1},
                                           PinnedCase{"WhiteGreenAtFive", 255, 5, false, 63},
                                           PinnedCase{"WhiteGreenAtSixty", 255, 60, false, 203}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A higher level lets more of the picture through the red layer: green and
// blue never darken, and red never brightens, for any byte.
TEST(Mixing, EachLevelUpLetsMoreOfThePictureThrough) {
    int wrong = 0;
    for (std::size_t k = 1; k < kLevels.size(); ++k) {
        const MixTable lower(kLevels[k - 1].value);
        const MixTable higher(kLevels[k].value);
        for (int v = 0; v < 256; ++v) {
            const auto byte = static_cast<std::uint8_t>(v);
            wrong += higher.greenOrBlue(byte) < lower.greenOrBlue(byte);
            wrong += higher.red(byte) > lower.red(byte);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Within a level a brighter input is never a darker output.
TEST(Mixing, BrighterInputIsNeverDarkerOutput) {
    int wrong = 0;
    for (const StimulusLevel &level : kLevels) {
        const MixTable table(level.value);
        for (int v = 1; v < 256; ++v) {
            const auto byte = static_cast<std::uint8_t>(v);
            const auto below = static_cast<std::uint8_t>(v - 1);
            wrong += table.red(byte) < table.red(below);
            wrong += table.greenOrBlue(byte) < table.greenOrBlue(below);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Mixing, TableHoldsTheRuleForEveryByteChannelAndLevel) {
    int differences = 0;
    for (const StimulusLevel &level : kLevels) {
        const MixTable table(level.value);
        for (int v = 0; v < 256; ++v) {
            const auto byte = static_cast<std::uint8_t>(v);
            differences += table.red(byte) != mixChannel(byte, level.value, true);
            differences += table.greenOrBlue(byte) != mixChannel(byte, level.value, false);
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(Mixing, PictureMixAppliesTheRedRuleToRedOnly) {
    // Every byte value in every channel, each channel ordered differently.
    RgbImage picture{256, 1, std::vector<std::uint8_t>(3 * 256)};
    for (int i = 0; i < 256; ++i) {
        picture.rgb[3 * i] = static_cast<std::uint8_t>(i);
        picture.rgb[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
        picture.rgb[3 * i + 2] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    for (const StimulusLevel &level : kLevels) {
        const MixTable table(level.value);
        const RgbImage mixed = mixWithRed(picture, level.value);
        ASSERT_EQ(mixed.width, 256);
        ASSERT_EQ(mixed.height, 1);
        ASSERT_EQ(mixed.rgb.size(), picture.rgb.size());
        int differences = 0;
        for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
            const std::uint8_t in = picture.rgb[i];
            differences += mixed.rgb[i] != (i % 3 == 0 ? table.red(in) : table.greenOrBlue(in));
        }
        EXPECT_EQ(differences, 0) << "level " << level.title;
    }
}

TEST(Mixing, LevelZeroIsPureRedAndFullShareIsThePictureItself) {
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        EXPECT_EQ(mixChannel(byte, 0, true), 255);
        EXPECT_EQ(mixChannel(byte, 0, false), 0);
        // Decoding and encoding are inverse: nothing is lost on the way.
        EXPECT_EQ(mixChannel(byte, 100, true), v);
        EXPECT_EQ(mixChannel(byte, 100, false), v);
    }
}

TEST(Mixing, PictureWhosePixelsDoNotMatchItsSizeIsRefused) {
    EXPECT_THROW(mixWithRed(RgbImage{2, 2, std::vector<std::uint8_t>(11)}, 50),
                 std::invalid_argument);
    EXPECT_THROW(mixWithRed(RgbImage{-1, -3, std::vector<std::uint8_t>(9)}, 50),
                 std::invalid_argument);
}
