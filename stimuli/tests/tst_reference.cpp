// The illusion's preconditions, checked on the committed reference picture:
// the berries are cyan, the dish white and the wood bluish, and at level 30
// the red layer leaves no cyan in the berries at all, so a participant who
// still sees cyan strawberries there sees them by colour constancy.
#include "bmpfile.h"
#include "mixing.h"
#include "renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace ombrevast::stimuli;
using render::Surface;

namespace {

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

class ReferencePicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_picture = new RgbImage(readBmpFile(OMBREVAST_COMMITTED_REFERENCE));
        s_surfaces = new std::vector<std::uint8_t>(render::surfaceMap(kPictureSize));
    }
    static void TearDownTestSuite() {
        delete s_picture;
        delete s_surfaces;
    }

    // Pixels well inside one surface: the lens blur and the anti-aliasing
    // mix neighbours at the edges.
    static std::vector<const std::uint8_t *> pixelsOf(std::initializer_list<Surface> surfaces) {
        const int n = kPictureSize, margin = 4;
        auto is = [&](int x, int y) {
            const auto s = static_cast<Surface>((*s_surfaces)[static_cast<std::size_t>(y * n + x)]);
            return std::find(surfaces.begin(), surfaces.end(), s) != surfaces.end();
        };
        std::vector<const std::uint8_t *> out;
        for (int y = margin; y < n - margin; ++y)
            for (int x = margin; x < n - margin; ++x)
                if (is(x, y) && is(x - margin, y) && is(x + margin, y) && is(x, y - margin) &&
                    is(x, y + margin))
                    out.push_back(&s_picture->rgb[static_cast<std::size_t>(y * n + x) * 3]);
        return out;
    }

    template <typename Pred>
    static double share(const std::vector<const std::uint8_t *> &pixels, Pred pred) {
        return static_cast<double>(std::count_if(pixels.begin(), pixels.end(), pred)) /
               static_cast<double>(pixels.size());
    }

    static RgbImage *s_picture;
    static std::vector<std::uint8_t> *s_surfaces;
};

RgbImage *ReferencePicture::s_picture = nullptr;
std::vector<std::uint8_t> *ReferencePicture::s_surfaces = nullptr;

TEST_F(ReferencePicture, EachSurfaceCoversAFairPartOfThePicture) {
    const double all = static_cast<double>(kPictureSize) * kPictureSize;
    EXPECT_GT(static_cast<double>(pixelsOf({Surface::Skin, Surface::Flesh}).size()) / all, 0.12);
    EXPECT_GT(static_cast<double>(pixelsOf({Surface::Dish}).size()) / all, 0.12);
    EXPECT_GT(static_cast<double>(pixelsOf({Surface::Wood}).size()) / all, 0.12);
}

TEST_F(ReferencePicture, BerriesAreCyan) {
    const auto berries = pixelsOf({Surface::Skin, Surface::Flesh});
    ASSERT_FALSE(berries.empty());
    EXPECT_GT(share(berries,
                    [](const std::uint8_t *p) {
                        const Hsl c = toHsl(p);
                        return c.hue > 160 && c.hue < 215 && c.saturation > 0.15;
                    }),
              0.8);
}

TEST_F(ReferencePicture, DishIsNearWhite) {
    // A white dish photographed is grey where it is in shade, but it has no
    // colour of its own anywhere, and where the light falls it is white.
    // (HSL saturation would call a faint tint of a light grey strongly
    // saturated, so it is chroma that is measured.)
    const auto dish = pixelsOf({Surface::Dish});
    ASSERT_FALSE(dish.empty());
    EXPECT_GT(share(dish,
                    [](const std::uint8_t *p) {
                        return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 30;
                    }),
              0.85);
    EXPECT_GT(share(dish, [](const std::uint8_t *p) { return toHsl(p).lightness > 0.7; }), 0.1);
}

TEST_F(ReferencePicture, WoodIsBluish) {
    const auto wood = pixelsOf({Surface::Wood});
    ASSERT_FALSE(wood.empty());
    EXPECT_GT(share(wood,
                    [](const std::uint8_t *p) {
                        const Hsl c = toHsl(p);
                        return p[2] > p[0] && c.hue > 180 && c.hue < 250;
                    }),
              0.9);
}

TEST_F(ReferencePicture, LevelThirtyLeavesNoCyanInTheBerries) {
    const auto berries = pixelsOf({Surface::Skin, Surface::Flesh, Surface::Calyx});
    ASSERT_FALSE(berries.empty());
    for (const std::uint8_t *p : berries) {
        const int r = mixChannel(p[0], 30, true), g = mixChannel(p[1], 30, false),
                  b = mixChannel(p[2], 30, false);
        ASSERT_LE(g, r) << "pixel (" << +p[0] << ", " << +p[1] << ", " << +p[2] << ")";
        ASSERT_LE(b, r) << "pixel (" << +p[0] << ", " << +p[1] << ", " << +p[2] << ")";
    }
}

} // namespace
