#pragma once

#include "stimuli/levels.h"

#include <array>
#include <string_view>

namespace ombrevast::stimuli {

// One picture as the build stored it in the executable's read-only data
// (embeddedpictures.S): the bytes from begin to end, in display form.
struct EmbeddedPicture {
    std::string_view holder;
    const unsigned char *begin = nullptr;
    const unsigned char *end = nullptr;
};

// Generated from the level table: the thirteen levels in table order, then
// the reference picture.
extern const std::array<EmbeddedPicture, kLevelCount + 1> kEmbeddedPictures;

} // namespace ombrevast::stimuli
