// Build step: reads the reference picture and writes the thirteen level
// pictures Image00.bmp ... Image60.bmp into a folder.
//
//     ombrevast_make_levels <reference.bmp> <output folder>
//
// A bad reference picture stops the build with the reader's message before
// anything is written; each level picture appears under its name only once
// it is complete.
#include "bmpfile.h"
#include "levels.h"
#include "mixing.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

using namespace ombrevast::stimuli;

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <reference.bmp> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const RgbImage reference = readBmpFile(argv[1]);
        const std::filesystem::path folder = argv[2];
        std::filesystem::create_directories(folder);
        for (const StimulusLevel &level : kLevels) {
            const std::vector<std::uint8_t> file = encodeBmp(mixWithRed(reference, level.value), 0);
            writeFileAtomically(folder / (std::string(level.holder) + ".bmp"), file);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrevast_make_levels: %s\n", e.what());
        return 1;
    }
    return 0;
}
