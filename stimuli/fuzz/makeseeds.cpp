// Writes the fuzzer's starting inputs into a folder: a valid picture file
// copied from the build, and cut and altered versions of its headers, so that
// mutation starts next to every check of the reader.
//
//     ombrevast_bmp_fuzz_seeds <valid.bmp> <folder>
#include "files/atomicwrite.h"
#include "stimuli/bmpfile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace ombrevast::stimuli;
using ombrevast::files::writeFileAtomically;

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <valid.bmp> <folder>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> valid{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::filesystem::path folder = argv[2];
    try {
        decodeBmp(valid, argv[1]);
        std::filesystem::create_directories(folder);
        writeFileAtomically(folder / "valid.bmp", valid);
        writeFileAtomically(folder / "headers.bmp", std::span(valid).first(54));
        std::vector<std::uint8_t> depth8(valid.begin(), valid.begin() + 54 + 1024);
        depth8[28] = 8;
        writeFileAtomically(folder / "depth8.bmp", depth8);
        std::vector<std::uint8_t> offset(valid);
        offset[10] = 0x80;
        writeFileAtomically(folder / "offset.bmp", offset);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrevast_bmp_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
