// Renders the reference picture. Run by hand; the result is committed as
// stimuli/pictures/Image100.bmp:
//     ombrevast_render_reference [--size N] [--samples S] [--threads T] [--natural] out.bmp|out.ppm
// A .ppm output (for looking at test renders) is written as is; a .bmp is
// the program's picture form and, at the default size, what the build uses.
// --natural leaves out the 180 degree hue turn (red berries, brown wood).
//
// The committed picture was made with, from a Release build directory:
//     nice ./stimuli/ombrevast_render_reference --samples 80 ../stimuli/pictures/Image100.bmp
// about 12 minutes on two shared cores. After any change to the scene,
// render and commit the picture again: the tests find the berries, the dish
// and the table in it from the scene's own description.
#include "renderer.h"

#include "bmpfile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace ombrevast::stimuli;

int usage() {
    std::fprintf(stderr, "usage: ombrevast_render_reference [--size N] [--samples S] [--threads T] "
                         "[--natural] out.bmp|out.ppm\n");
    return 2;
}

bool parseInt(const char *text, int low, int high, int &out) {
    char *end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

std::vector<std::uint8_t> encodePpm(const RgbImage &image) {
    const std::string header =
        "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), image.rgb.begin(), image.rgb.end());
    return bytes;
}

} // namespace

int main(int argc, char **argv) {
    render::RenderSettings settings;
    settings.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](int low, int high, int &out) {
            return i + 1 < argc && parseInt(argv[++i], low, high, out);
        };
        if (arg == "--size") {
            if (!value(1, 8192, settings.size))
                return usage();
        } else if (arg == "--samples") {
            if (!value(1, 65536, settings.samplesPerPixel))
                return usage();
        } else if (arg == "--threads") {
            if (!value(1, 256, settings.threads))
                return usage();
        } else if (arg == "--natural") {
            settings.rotateHue = false;
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (output.empty())
        return usage();
    const bool ppm = output.size() > 4 && output.substr(output.size() - 4) == ".ppm";
    if (!ppm && settings.size != kPictureSize) {
        std::fprintf(
            stderr,
            "ombrevast_render_reference: a .bmp is always %d x %d; use .ppm for other sizes\n",
            kPictureSize, kPictureSize);
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const RgbImage image = render::renderReference(settings);
        const auto bytes = ppm ? encodePpm(image) : encodeBmp(image, kReferencePixelsPerMetre);
        writeFileAtomically(output, bytes);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %d x %d, %d samples per pixel, %d threads, %.1f s\n", output.c_str(),
                    settings.size, settings.size, settings.samplesPerPixel, settings.threads,
                    seconds);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrevast_render_reference: %s: %s\n", output.c_str(), e.what());
        return 1;
    }
    return 0;
}
