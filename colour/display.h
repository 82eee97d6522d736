#pragma once

#include "colour/displayprofile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ombrevast::colour {

// Where a display profile was found or looked for.
struct ProfileOrigin {
    enum class Kind {
        Nowhere,            // there was nowhere to look
        RootWindowProperty, // name: the property, "_ICC_PROFILE"
        File,               // name: the file's path
    };
    Kind kind = Kind::Nowhere;
    std::string name;

    // "root window property _ICC_PROFILE", "file /path/to/display.icc"; empty for Nowhere.
    std::string english() const;
};

// What the experimenter is told of the display's profile: nothing, or that
// the one found is damaged or cannot be read. A value, worded in each
// language where it is shown (in the lab edition, lab/displaycolours.h).
struct ProfileWarning {
    enum class Kind { None, Damaged, Unreadable };
    Kind kind = Kind::None;
    ProfileOrigin origin;
    // Damaged: what the profile's reader found, in its own technical words
    // (tag signatures, Little CMS's log), which no catalogue translates.
    std::string fault;
    // Unreadable: the system's reason.
    int errnum = 0;

    bool empty() const { return kind == Kind::None; }
    // "display profile from file /a.icc is damaged: truncated: ...; the
    // display is taken as sRGB", "display profile file /a.icc cannot be
    // read: No such file or directory"; empty for None.
    std::string english() const;
};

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
    // Where the profile was found or looked for.
    ProfileOrigin origin;
    std::string fault; // Damaged, Unreadable (the system's text)
    int errnum = 0;    // Unreadable

    // For the record: the origin for a profile in use, otherwise
    // "none: taken as sRGB" and, when one was found but not used, why.
    std::string source() const;
    // For standard error and the start dialog: None unless Damaged or Unreadable.
    ProfileWarning warning() const;
};

// What source() says of a display without a profile.
inline constexpr const char *kNoProfileSource = "none: taken as sRGB";

// A profile found in `bytes`, which came from `origin`: Profile, or Damaged
// with the fault.
Display displayFromBytes(std::span<const std::uint8_t> bytes, ProfileOrigin origin);

// The profile in the file at `path` (for a profile named on the command
// line): Profile, Damaged, or Unreadable with the system's reason.
Display displayFromFile(const std::string &path);

// No profile found at `origin`.
Display displayWithoutProfile(ProfileOrigin origin = {});

} // namespace ombrevast::colour
