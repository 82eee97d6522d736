#pragma once

#include "record/sidecar.h"

#include <QImage>
#include <QString>

class QScreen;

namespace ombrevast::lab {

// SHA-256 of the picture's pixels as 8-bit R, G, B bytes, rows top to bottom:
// the same for the picture file and for any decoder that reads it, such as
// ImageMagick's `convert FILE -depth 8 rgb:- | sha256sum`.
QString pixelChecksum(const QImage &picture);

// What the sidecar records of this launch: the program, the reference
// picture, the screen the window opens on, and the instructions shown.
record::SidecarInfo sidecarInfo(const QImage &reference, const QScreen *screen,
                                const QString &instructions);

} // namespace ombrevast::lab
