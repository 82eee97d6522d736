#include "stimuli/tools/import/photoimport.h"

#include "stimuli/colour.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace ombrevast::stimuli::import {

namespace {

[[noreturn]] void fail(const QString &path, const QString &fault) {
    throw ImportError((path + QStringLiteral(": ") + fault).toStdString());
}

double lanczos3(double x) {
    x = std::abs(x);
    if (x < 1e-9)
        return 1;
    if (x >= 3)
        return 0;
    const double px = std::numbers::pi * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// Filter taps of one output coordinate over `in` input samples.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Taps> makeTaps(int in, int out) {
    const double scale = static_cast<double>(in) / out;
    const double widen =
        std::max(1.0, scale); // a wider kernel when shrinking, so every input counts
    const double support = 3 * widen;
    std::vector<Taps> taps(static_cast<std::size_t>(out));
    for (int o = 0; o < out; ++o) {
        const double centre = (o + 0.5) * scale;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(in - 1, static_cast<int>(std::ceil(centre + support)));
        Taps &t = taps[static_cast<std::size_t>(o)];
        t.first = first;
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            const double w = lanczos3((i + 0.5 - centre) / widen);
            t.weights.push_back(w);
            sum += w;
        }
        for (double &w : t.weights)
            w /= sum;
    }
    return taps;
}

// A file there, readable and not empty, before a decoder is asked.
void checkFile(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        fail(path, QStringLiteral("no such file"));
    if (!info.isFile())
        fail(path, QStringLiteral("not a file"));
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("cannot be read: ") + probe.errorString());
    if (probe.size() == 0)
        fail(path, QStringLiteral("empty file, not a picture"));
}

// The picture decoded, turned as its camera says, in sRGB, 16 bits a channel.
QImage readPicture(const QString &path) {
    // Camera photographs easily exceed Qt's default limit once widened to 16 bits.
    QImageReader::setAllocationLimit(2048);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        fail(path,
             QStringLiteral("not a picture in a format this build can read (PNG, JPEG or BMP)"));
    QImage image = reader.read();
    if (image.isNull())
        fail(path, QStringLiteral("cannot be decoded: ") + reader.errorString());
    if (const int side = std::min(image.width(), image.height()); side < kMinimumSide)
        fail(path, QStringLiteral("too small: %1 x %2 pixels; the shorter side needs at least %3")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(kMinimumSide));
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    image = image.convertToFormat(QImage::Format_RGBA64);
    if (image.isNull())
        fail(path, QStringLiteral("out of memory converting the picture"));
    return image;
}

// The centre square of the picture scaled across to `taps.size()` columns,
// row by row, in linear light over white: side rows of n RGB triples.
std::vector<double> scaleAcross(const QImage &image, const std::vector<Taps> &taps) {
    std::vector<double> decode(65536);
    for (std::size_t v = 0; v < decode.size(); ++v)
        decode[v] = srgbToLinear(static_cast<double>(v) / 65535.0);
    const int side = std::min(image.width(), image.height());
    const int n = static_cast<int>(taps.size());
    const int x0 = (image.width() - side) / 2, y0 = (image.height() - side) / 2;
    std::vector<double> across(static_cast<std::size_t>(side) * static_cast<std::size_t>(n) * 3);
    std::vector<double> row(static_cast<std::size_t>(side) * 3);
    for (int y = 0; y < side; ++y) {
        const auto *pixels =
            reinterpret_cast<const quint16 *>(image.constScanLine(y0 + y)) + 4 * x0;
        for (int x = 0; x < side; ++x) {
            const double alpha = pixels[4 * x + 3] / 65535.0;
            for (int c = 0; c < 3; ++c)
                row[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)] =
                    decode[pixels[4 * x + c]] * alpha + (1 - alpha);
        }
        double *out = &across[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) * 3];
        for (int o = 0; o < n; ++o) {
            const Taps &t = taps[static_cast<std::size_t>(o)];
            double sum[3] = {0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k)
                for (int c = 0; c < 3; ++c)
                    sum[c] += t.weights[k] * row[(static_cast<std::size_t>(t.first) + k) * 3 +
                                                 static_cast<std::size_t>(c)];
            for (int c = 0; c < 3; ++c)
                out[o * 3 + c] = sum[c];
        }
    }
    return across;
}

// The rows of `across` scaled down to n, back in sRGB, the hue turned if
// asked: the n x n picture, 8 bits a channel.
std::vector<std::uint8_t> scaleDown(const std::vector<double> &across,
                                    const std::vector<Taps> &taps, bool rotateHue) {
    const std::size_t n = taps.size();
    std::vector<std::uint8_t> rgbOut(n * n * 3);
    for (std::size_t oy = 0; oy < n; ++oy) {
        const Taps &t = taps[oy];
        for (std::size_t x = 0; x < n; ++x) {
            double rgb[3] = {0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const double *in = &across[((static_cast<std::size_t>(t.first) + k) * n + x) * 3];
                for (int c = 0; c < 3; ++c)
                    rgb[c] += t.weights[k] * in[c];
            }
            // Lanczos rings a little past black and white at hard edges.
            for (double &v : rgb)
                v = linearToSrgb(std::clamp(v, 0.0, 1.0));
            if (rotateHue)
                rotateHue180(rgb[0], rgb[1], rgb[2]);
            for (std::size_t c = 0; c < 3; ++c)
                rgbOut[(oy * n + x) * 3 + c] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(rgb[c], 0.0, 1.0) * 255));
        }
    }
    return rgbOut;
}

} // namespace

ImportedPhoto importPhoto(const QString &path, bool rotateHue) {
    checkFile(path);
    QImage image = readPicture(path);
    const int n = kPictureSize;
    const std::vector<Taps> taps = makeTaps(std::min(image.width(), image.height()), n);
    ImportedPhoto result;
    result.sourceWidth = image.width();
    result.sourceHeight = image.height();
    result.upscaled = std::min(image.width(), image.height()) < n;
    // Across first, then down.
    const std::vector<double> across = scaleAcross(image, taps);
    image = QImage(); // the crop is no longer needed; big photographs need the memory
    result.image.width = n;
    result.image.height = n;
    result.image.rgb = scaleDown(across, taps, rotateHue);
    return result;
}

} // namespace ombrevast::stimuli::import
