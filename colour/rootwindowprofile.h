#pragma once

#include "colour/display.h"

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace ombrevast::colour {

// The name of the root window property that holds the profile of `monitor`
// under the "ICC Profiles in X" convention: _ICC_PROFILE for the first
// (monitor 0), _ICC_PROFILE_<n> for the others, counted as Xinerama counts.
std::string iccPropertyName(int monitor);

// What the root window of the first screen holds under that name.
struct RootWindowProperty {
    enum class Status {
        Absent,  // no such property: the display has no profile
        Present, // bytes holds its value
        Failed,  // the property is there but not an ICC profile's form, or the
                 // server did not answer: fault says which
    };
    Status status = Status::Absent;
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string fault;
};

RootWindowProperty readRootWindowProperty(xcb_connection_t *connection, int monitor);

// The display's profile from the X server, on `connection` (Qt's, from
// ui::xcbConnection()), or on a connection of its own to $DISPLAY when that
// is null. No property, or no X server to ask, means no profile; a property
// that is not a sound display profile means Damaged, with the fault.
Display displayFromRootWindow(xcb_connection_t *connection, int monitor = 0);

} // namespace ombrevast::colour
