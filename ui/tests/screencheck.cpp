// Says which of the program's pictures a screenshot shows at a given place:
//   ombrevast_screencheck SHOT.png LEFT TOP
// prints "reference", "level K" (K = 1..13) or "none", and exits 0 on a
// pixel-for-pixel match, 1 otherwise, 2 on bad arguments.
//
// Equality, not a tolerance, because the program copies the stored picture
// to a 24-bit screen without arithmetic: no processor or library rounds
// anything on the way, and a pixel that differs is a stimulus shown wrong.
#include "stimuli/levels.h"
#include "stimuli/pictureset.h"

#include <QImage>
#include <QString>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool shows(const QImage &shot, int left, int top, const QImage &picture) {
    if (left < 0 || top < 0 || left + picture.width() > shot.width() ||
        top + picture.height() > shot.height())
        return false;
    const qsizetype rowBytes = qsizetype(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *on = shot.constScanLine(top + y) + qsizetype(left) * 4;
        if (std::memcmp(on, picture.constScanLine(y), size_t(rowBytes)) != 0)
            return false;
    }
    return true;
}

QImage opaqueRgb32(const QImage &image) {
    // RGB32 is 0xffRRGGBB already (the stored pictures, most screenshots);
    // other forms may carry any alpha, and only the colour counts.
    if (image.format() == QImage::Format_RGB32)
        return image;
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return rgb;
}

// A whole number of pixels, nothing before or after it.
bool parseOffset(const char *text, int &value) {
    const std::string_view s(text);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() && value >= 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SHOT.png LEFT TOP\n", argv[0]);
        return 2;
    }
    int left = 0;
    int top = 0;
    if (!parseOffset(argv[2], left) || !parseOffset(argv[3], top)) {
        std::fprintf(stderr,
                     "LEFT '%s', TOP '%s': each must be a whole number of pixels, 0 or more\n",
                     argv[2], argv[3]);
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    if (shot.isNull()) {
        std::fprintf(stderr, "%s: cannot read the screenshot\n", argv[1]);
        return 2;
    }
    const QImage screen = opaqueRgb32(shot);
    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    if (shows(screen, left, top, opaqueRgb32(pictures.reference()))) {
        std::puts("reference");
        return 0;
    }
    for (int k = 1; k <= ombrevast::stimuli::kLevelCount; ++k) {
        if (shows(screen, left, top, opaqueRgb32(pictures.level(k)))) {
            std::printf("level %d\n", k);
            return 0;
        }
    }
    std::puts("none");
    return 1;
}
