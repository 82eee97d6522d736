// The illusion's preconditions, checked on the committed reference picture:
// the berries are cyan, the dish white and the wood bluish, and at level 30
// the red layer leaves no cyan in the berries at all, so a participant who
// still sees cyan strawberries there sees them by colour constancy.
#include "stimuli/bmpfile.h"
#include "stimuli/colour.h"
#include "stimuli/mixing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

using namespace ombrevast::stimuli;

namespace {

// A rectangle of the picture, in pixels from the top left; right and bottom
// are not part of it.
struct Box {
    int left, top, right, bottom;
};

// Where the surfaces lie in the committed rendering, each box well inside
// its surface, since the lens blur mixes neighbours at the edges. After a
// re-render with another composition, measure them again.
constexpr Box kBerrySkin[] = {
    {346, 546, 383, 583}, {584, 394, 613, 423}, {400, 400, 435, 435}, {474, 532, 490, 548},
    {296, 524, 323, 551}, {386, 326, 419, 359}, {452, 288, 469, 305}, {602, 366, 619, 383},
    {342, 500, 365, 523}, {310, 318, 325, 333}, {254, 372, 295, 413},
};
// Parts of the dish the window light falls on: the front of the rim and the
// inside of the wall facing the window.
constexpr Box kDishLit[] = {
    {524, 234, 620, 258},
    {520, 600, 568, 624},
    {576, 564, 600, 588},
    {168, 526, 192, 550},
};
// Parts of the dish in the light and in shade, behind and between the berries.
constexpr Box kDish[] = {
    {336, 616, 528, 640}, {536, 602, 584, 626}, {512, 592, 536, 616}, {178, 538, 202, 562},
    {672, 410, 696, 530}, {288, 600, 336, 624}, {144, 368, 168, 392}, {256, 224, 280, 248},
    {132, 318, 156, 342}, {240, 586, 288, 610},
};
constexpr Box kWood[] = {
    {8, 8, 113, 113},     {191, 8, 310, 120},   {541, 8, 660, 120}, {738, 8, 843, 113},
    {8, 241, 120, 360},   {730, 122, 848, 241}, {2, 438, 107, 543}, {222, 732, 341, 840},
    {496, 740, 615, 848}, {660, 652, 703, 695},
};

struct Hsl {
    double hue; // degrees, 0 red, 180 cyan
    double saturation;
    double lightness;
};

Hsl toHsl(const std::uint8_t *p) {
    const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const double l = (hi + lo) / 2, c = hi - lo;
    double h = 0;
    if (c > 0) {
        if (hi == r)
            h = 60 * std::fmod((g - b) / c + 6, 6);
        else if (hi == g)
            h = 60 * ((b - r) / c + 2);
        else
            h = 60 * ((r - g) / c + 4);
    }
    const double s = c == 0 ? 0 : c / (1 - std::abs(2 * l - 1));
    return {h, s, l};
}

struct Lab {
    double lightness; // CIE L*, 0 black to 100 white
    double chroma;    // CIE C*ab
};

// sRGB as displayed, through CIE XYZ, relative to the D65 white of sRGB.
Lab toLab(const std::uint8_t *p) {
    const double r = srgbToLinear(p[0] / 255.0), g = srgbToLinear(p[1] / 255.0),
                 b = srgbToLinear(p[2] / 255.0);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    const double a = 500 * (f(x) - f(y)), bb = 200 * (f(y) - f(z));
    return {116 * f(y) - 16, std::hypot(a, bb)};
}

class ReferencePicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_picture = new RgbImage(readBmpFile(OMBREVAST_COMMITTED_REFERENCE));
    }
    static void TearDownTestSuite() { delete s_picture; }

    template <std::size_t N>
    static std::vector<const std::uint8_t *> pixelsOf(const Box (&boxes)[N]) {
        std::vector<const std::uint8_t *> out;
        for (const Box &b : boxes)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    out.push_back(
                        &s_picture->rgb[static_cast<std::size_t>(y * kPictureSize + x) * 3]);
        return out;
    }

    template <typename Pred>
    static double share(const std::vector<const std::uint8_t *> &pixels, Pred pred) {
        return static_cast<double>(std::count_if(pixels.begin(), pixels.end(), pred)) /
               static_cast<double>(pixels.size());
    }

    static RgbImage *s_picture;
};

RgbImage *ReferencePicture::s_picture = nullptr;

TEST_F(ReferencePicture, IsOneSquareOfThePictureSize) {
    EXPECT_EQ(s_picture->width, kPictureSize);
    EXPECT_EQ(s_picture->height, kPictureSize);
}

TEST_F(ReferencePicture, BerriesAreCyan) {
    const auto berries = pixelsOf(kBerrySkin);
    EXPECT_GT(share(berries,
                    [](const std::uint8_t *p) {
                        const Hsl c = toHsl(p);
                        return c.hue > 160 && c.hue < 215 && c.saturation > 0.15;
                    }),
              0.8);
}

TEST_F(ReferencePicture, DishHasNoColourOfItsOwn) {
    // A white dish photographed is grey where it is in shade and takes a
    // little colour from what it reflects, but it has none of its own.
    const auto dish = pixelsOf(kDish);
    EXPECT_GT(share(dish, [](const std::uint8_t *p) { return toLab(p).chroma < 10; }), 0.85);
}

TEST_F(ReferencePicture, DishIsWhiteWhereTheLightFalls) {
    // Light (L* above 85 of 100) and neutral to within a just noticeable
    // tint (C*ab under 4) over most of it: the eye takes its measure of the
    // light from this white. A few pixels may show a reflected berry.
    const auto lit = pixelsOf(kDishLit);
    EXPECT_GT(share(lit,
                    [](const std::uint8_t *p) {
                        const Lab c = toLab(p);
                        return c.lightness > 85 && c.chroma < 4;
                    }),
              0.8);
}

TEST_F(ReferencePicture, WoodIsBluish) {
    const auto wood = pixelsOf(kWood);
    EXPECT_GT(share(wood,
                    [](const std::uint8_t *p) {
                        const Hsl c = toHsl(p);
                        return p[2] > p[0] && c.hue > 180 && c.hue < 250;
                    }),
              0.9);
}

TEST_F(ReferencePicture, LevelThirtyLeavesNoCyanInTheBerries) {
    for (const std::uint8_t *p : pixelsOf(kBerrySkin)) {
        const int r = mixChannel(p[0], 30, true), g = mixChannel(p[1], 30, false),
                  b = mixChannel(p[2], 30, false);
        ASSERT_LE(g, r) << "pixel (" << +p[0] << ", " << +p[1] << ", " << +p[2] << ")";
        ASSERT_LE(b, r) << "pixel (" << +p[0] << ", " << +p[1] << ", " << +p[2] << ")";
    }
}

} // namespace
