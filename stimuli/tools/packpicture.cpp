// Build step: converts one picture file into the display form that the
// executable carries (see displaypicture.h).
//
//     ombrevast_pack_picture <picture.bmp> <holder> <output>
#include "bmpfile.h"
#include "displaypicture.h"

#include <cstdio>
#include <exception>

using namespace ombrevast::stimuli;

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <picture.bmp> <holder> <output>\n", argv[0]);
        return 2;
    }
    try {
        writeFileAtomically(argv[3], encodeDisplayPicture(readBmpFile(argv[1]), argv[2]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrevast_pack_picture: %s\n", e.what());
        return 1;
    }
    return 0;
}
