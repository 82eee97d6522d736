#include "byrule.h"
#include "levels.h"
#include "mixing.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ombrevast::stimuli;

using ombrevast::stimuli::testing::byRule;

TEST(Mixing, TableEqualsTheRuleForEveryByteChannelAndLevel) {
    int differences = 0;
    for (const StimulusLevel &level : kLevels) {
        const MixTable table(level.value);
        for (int v = 0; v < 256; ++v) {
            const auto byte = static_cast<std::uint8_t>(v);
            differences += table.red(byte) != byRule(v, level.value, true);
            differences += table.greenOrBlue(byte) != byRule(v, level.value, false);
            differences += mixChannel(byte, level.value, true) != byRule(v, level.value, true);
            differences += mixChannel(byte, level.value, false) != byRule(v, level.value, false);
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
        const RgbImage mixed = mixWithRed(picture, level.value);
        ASSERT_EQ(mixed.width, 256);
        ASSERT_EQ(mixed.height, 1);
        ASSERT_EQ(mixed.rgb.size(), picture.rgb.size());
        int differences = 0;
        for (std::size_t i = 0; i < picture.rgb.size(); ++i)
            differences += mixed.rgb[i] != byRule(picture.rgb[i], level.value, i % 3 == 0);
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
