#pragma once

#include "stimuli/levels.h"

#include <QImage>
#include <QList>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace ombrevast::stimuli {

// An embedded picture could not be decoded: the build that made this
// executable is broken. what() names the picture and the fault.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Wraps a stored display picture (see displaypicture.h) in a QImage that reads
// the bytes where they are: no decoding and no copy. The bytes must outlive
// the image and every copy of it. Throws PictureError "<holder>: <fault>".
QImage wrapDisplayPicture(std::span<const std::uint8_t> blob, std::string_view holder);

// The fourteen stimulus pictures, decoded once from the executable.
// The images never change after loading; handing one out is an implicitly
// shared copy, so showing a picture copies no pixels.
class PictureSet {
public:
    // Decodes every embedded picture. Throws PictureError.
    static PictureSet loadEmbedded();

    // levelIndex 1..kLevelCount.
    const QImage &level(int levelIndex) const;
    const QImage &reference() const;
    // All fourteen: the reference, then levels 1..kLevelCount.
    QList<QImage> all() const;
    // The same set with each picture replaced by the one at its place in
    // `pictures` (all()'s order), of the same size: the pictures as a display
    // should be driven to show them, say. Throws PictureError when the count
    // or a size differs.
    PictureSet replaced(const QList<QImage> &pictures) const;

private:
    std::array<QImage, kLevelCount> m_levels;
    QImage m_reference;
};

} // namespace ombrevast::stimuli
