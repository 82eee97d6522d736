#pragma once

#include "colour/colourtransform.h"

#include <QColor>
#include <QImage>
#include <QList>

namespace ombrevast::colour {

// The pictures as the display should get them, each in QImage::Format_RGB32
// (others are converted by Qt first; the pictures are taken as opaque).
// With the identity transform these are the pictures given, sharing their
// pixels; otherwise new images. Every distinct colour of all the pictures
// together is transformed once, on `threads` threads.
QList<QImage> transformPictures(const ColourTransform &transform, const QList<QImage> &pictures,
                                int threads = 2);

// One sRGB colour, such as the surround, as the display should get it.
QColor transformColour(const ColourTransform &transform, QColor srgb);

} // namespace ombrevast::colour
