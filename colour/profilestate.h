#pragma once

// Little CMS's side of a DisplayProfile: the handles, in the order they must
// be released. For this library's own sources only.
#include "colour/displayprofile.h"

#include <lcms2.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ombrevast::colour {

struct ContextDeleter {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
struct ProfileCloser {
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(void *transform) const { cmsDeleteTransform(transform); }
};
using ContextHandle = std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextDeleter>;
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;
using TransformHandle = std::unique_ptr<void, TransformDeleter>;

struct DisplayProfile::State {
    // What Little CMS reported, for the fault it leads to. The context's user
    // data points here, so it outlives the context.
    std::string log;
    ContextHandle context;
    ProfileHandle profile;
    // sRGB to this profile, relative colorimetric, TYPE_RGB_FLT both ways.
    // Built with cmsFLAGS_NOCACHE, so two threads may run it at once.
    TransformHandle fromSrgb;
    std::vector<std::uint8_t> bytes;
    std::string sha256;
    DisplayColours colours;
    bool srgbStandIn = false;
};

} // namespace ombrevast::colour
