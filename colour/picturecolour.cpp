/*
 * Converts pictures and single colours from sRGB to the display's space through a ColourTransform.
 * transformPictures collects every row of every picture as 32-bit pixel spans, for the source and
 * for a new target image. It then hands them all to one ColourTransform::pixels call, which fills
 * the targets in place.
 */
#include "colour/picturecolour.h"

#include <span>
#include <vector>

namespace ombrevast::colour {

QList<QImage> transformPictures(const ColourTransform &transform, const QList<QImage> &pictures,
                                int threads) {
    if (transform.isIdentity())
        return pictures;
    QList<QImage> results;
    results.reserve(pictures.size());
    // Row by row, since a QImage may pad its rows; the rows also give the
    // threads even shares.
    std::vector<std::span<const std::uint32_t>> sources;
    std::vector<std::span<std::uint32_t>> targets;
    // Holds the RGB32 copies of pictures in other formats. Reserving room for all of them keeps
    // emplace_back from reallocating, so the `source` reference stays valid while its rows are
    // taken.
    QList<QImage> converted;
    converted.reserve(pictures.size());
    for (const QImage &picture : pictures) {
        const QImage &source =
            picture.format() == QImage::Format_RGB32
                ? picture
                : converted.emplace_back(picture.convertToFormat(QImage::Format_RGB32));
        QImage &target = results.emplace_back(source.size(), QImage::Format_RGB32);
        const auto width = static_cast<std::size_t>(source.width());
        for (int y = 0; y < source.height(); ++y) {
            sources.emplace_back(reinterpret_cast<const std::uint32_t *>(source.constScanLine(y)),
                                 width);
            targets.emplace_back(reinterpret_cast<std::uint32_t *>(target.scanLine(y)), width);
        }
    }
    // One call covers all pictures, made only after every span has been gathered.
    transform.pixels(sources, targets, threads);
    return results;
}

QColor transformColour(const ColourTransform &transform, QColor srgb) {
    return QColor::fromRgb(transform.colour(srgb.rgb()));
}

} // namespace ombrevast::colour
