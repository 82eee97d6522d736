#pragma once

#include <QImage>
#include <QList>

#include <array>
#include <stdexcept>

namespace ombrevast::stimuli {

// An embedded picture could not be decoded: the build that made this
// executable is broken. what() names the picture and the fault.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fourteen stimulus pictures, decoded once from the executable.
// The images never change after loading; handing one out is an implicitly
// shared copy, so showing a picture copies no pixels.
class PictureSet {
public:
    // Decodes every embedded picture. Throws PictureError.
    static PictureSet loadEmbedded();

    // levelIndex 1..13.
    const QImage &level(int levelIndex) const;
    const QImage &reference() const;
    // All fourteen: the reference, then levels 1..13.
    QList<QImage> all() const;

private:
    std::array<QImage, 13> m_levels;
    QImage m_reference;
};

} // namespace ombrevast::stimuli
