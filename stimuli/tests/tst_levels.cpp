/*
 * Checks that levelAt takes a 1-based index into the level table and refuses 0, 14 and -1, and
 * that pictureFileName pads the share to two digits before ".bmp".
 */
#include "stimuli/levels.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace ombrevast::stimuli;

TEST(Levels, IndexSelectsRowOfTheTable) {
    EXPECT_EQ(levelAt(1).value, 0);
    EXPECT_EQ(levelAt(1).holder, "Image00");
    EXPECT_EQ(levelAt(8).value, 35);
    EXPECT_EQ(levelAt(8).title, "35");
    EXPECT_EQ(levelAt(8).holder, "Image35");
    EXPECT_EQ(levelAt(13).value, 60);
    EXPECT_EQ(levelAt(13).holder, "Image60");
    EXPECT_EQ(kReferenceHolder, "Image100");
}

TEST(Levels, PictureFileNameHasTheShareInTwoDigits) {
    EXPECT_EQ(pictureFileName(0), "Image00.bmp");
    EXPECT_EQ(pictureFileName(5), "Image05.bmp");
    EXPECT_EQ(pictureFileName(30), "Image30.bmp");
    // The reference value's file name comes out as kReferenceHolder plus ".bmp".
    EXPECT_EQ(pictureFileName(kReferenceValue), std::string(kReferenceHolder) + ".bmp");
}

TEST(Levels, IndexOutsideTheTableIsRefused) {
    EXPECT_THROW(levelAt(0), std::out_of_range);
    EXPECT_THROW(levelAt(14), std::out_of_range);
    EXPECT_THROW(levelAt(-1), std::out_of_range);
}
