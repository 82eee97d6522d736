#pragma once

#include "colour/displayprofile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ombrevast::colour {

// The display the pictures are shown on, as far as its profile tells:
// the profile in use and where it came from.
struct Display {
    enum class Status {
        Profile,    // a profile was found and is used
        NoProfile,  // none was found: the display is taken as sRGB
        Damaged,    // one was found but cannot be used (fault): taken as sRGB
        Unreadable, // a named file could not be read (fault): taken as sRGB
    };
    Status status = Status::NoProfile;
    // What the colours are computed for: the stand-in sRGB unless Profile.
    DisplayProfile profile = DisplayProfile::srgbStandIn();
    // Where the profile was found or looked for: "root window property
    // _ICC_PROFILE", "file /path/to/display.icc"; empty when nothing was looked for.
    std::string origin;
    std::string fault; // Damaged, Unreadable

    // For the record: the origin for a profile in use, otherwise
    // "none: taken as sRGB" and, when one was found but not used, why.
    std::string source() const;
    // For standard error and the start dialog: empty unless Damaged or
    // Unreadable, e.g. "display profile from file /a.icc: truncated: ...;
    // the display is taken as sRGB".
    std::string warning() const;
};

// What source() says of a display without a profile.
inline constexpr const char *kNoProfileSource = "none: taken as sRGB";

// A profile found in `bytes`, which came from `origin`: Profile, or Damaged
// with the fault.
Display displayFromBytes(std::span<const std::uint8_t> bytes, std::string origin);

// The profile in the file at `path` (for a profile named on the command
// line): Profile, Damaged, or Unreadable with the system's reason.
Display displayFromFile(const std::string &path);

// No profile found at `origin` (empty when there was nowhere to look).
Display displayWithoutProfile(std::string origin = {});

} // namespace ombrevast::colour
