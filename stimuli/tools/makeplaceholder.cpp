// Writes a stand-in reference picture: smooth ramps that cover every byte
// value in each channel, with a pile of cyan discs on a pale dish so that the
// level pictures show something like the experiment's scene. Deterministic,
// so the same file comes out on every machine. It never replaces a file that
// is already there (the real photograph, for instance).
//
//     ombrevast_make_placeholder <output.bmp>
#include "bmpfile.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

using namespace ombrevast::stimuli;

namespace {

struct Disc {
    double cx, cy, r;
};

constexpr Disc kBerries[] = {
    {330, 380, 95}, {470, 350, 105}, {600, 410, 90}, {390, 500, 100},
    {540, 520, 98}, {450, 610, 92},  {300, 600, 80}, {620, 620, 85},
};

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    if (std::filesystem::exists(argv[1])) {
        std::fprintf(stderr, "ombrevast_make_placeholder: %s exists; left as it is\n", argv[1]);
        return 1;
    }
    const int n = kPictureSize;
    RgbImage image{n, n, std::vector<std::uint8_t>(3 * static_cast<std::size_t>(n) * n)};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Bluish wooden ground: ramps in x and y, with a grain.
            double r = 255.0 * x / (n - 1) * 0.6;
            double g = 255.0 * y / (n - 1) * 0.7 + 20;
            double b = 255.0 * (x + y) / (2.0 * (n - 1)) * 0.5 + 110 + 12 * std::sin(y * 0.21);
            const double dx = x - 465.0, dy = y - 495.0;
            const double dish = std::sqrt(dx * dx + dy * dy);
            const double rim = 330 + 10 * std::cos(std::atan2(dy, dx) * 24);
            if (dish < rim) {
                r = g = b = 236 - 40 * (dish / rim) * (dish / rim);
            }
            for (const Disc &d : kBerries) {
                const double ex = x - d.cx, ey = y - d.cy;
                const double q = (ex * ex + ey * ey) / (d.r * d.r);
                if (q < 1) {
                    // Shaded cyan, lighter towards a highlight at the upper left.
                    const double light = 1 - q +
                                         0.35 * std::exp(-((ex + d.r / 3) * (ex + d.r / 3) +
                                                           (ey + d.r / 3) * (ey + d.r / 3)) /
                                                         (d.r * d.r / 20));
                    r = 20 + 60 * light;
                    g = 120 + 110 * light;
                    b = 130 + 110 * light;
                }
            }
            std::uint8_t *p = image.rgb.data() + 3 * (static_cast<std::size_t>(y) * n + x);
            p[0] = channel(r);
            p[1] = channel(g);
            p[2] = channel(b);
        }
    }
    // Full black to full white along the top rows, so every byte value occurs in every channel.
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 8; ++y)
            for (int c = 0; c < 3; ++c)
                image.rgb[3 * (static_cast<std::size_t>(y) * n + x) + c] =
                    static_cast<std::uint8_t>(x);
    try {
        writeFileAtomically(argv[1], encodeBmp(image, kReferencePixelsPerMetre));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrevast_make_placeholder: %s\n", e.what());
        return 1;
    }
    return 0;
}
