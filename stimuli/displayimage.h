#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <string_view>

namespace ombrevast::stimuli {

// Wraps a stored display picture (see displaypicture.h) in a QImage that reads
// the bytes where they are: no decoding and no copy. The bytes must outlive
// the image and every copy of it. Throws PictureError "<holder>: <fault>".
QImage wrapDisplayPicture(std::span<const std::uint8_t> blob, std::string_view holder);

} // namespace ombrevast::stimuli
