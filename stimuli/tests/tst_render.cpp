#include "renderer.h"

#include <gtest/gtest.h>

using namespace ombrevast::stimuli;

// The committed picture must be reproducible from the renderer's source:
// the same settings give the same bytes, however the rows are shared out.
TEST(RenderReference, SameBytesOnEveryRunAndWithAnyThreadCount) {
    render::RenderSettings settings;
    settings.size = 64;
    settings.samplesPerPixel = 3;
    settings.threads = 1;
    const RgbImage first = render::renderReference(settings);
    ASSERT_EQ(first.width, 64);
    ASSERT_EQ(first.height, 64);
    ASSERT_EQ(first.rgb.size(), 64u * 64u * 3u);

    settings.threads = 3;
    const RgbImage threaded = render::renderReference(settings);
    EXPECT_TRUE(threaded.rgb == first.rgb);
    const RgbImage again = render::renderReference(settings);
    EXPECT_TRUE(again.rgb == first.rgb);
}
