#pragma once

// Sets and removes an ICC profile property on the root window of the first
// screen, as a colour manager does (colord, dispwin), for the tests.
#include <xcb/xcb.h>

#include <cstdint>
#include <span>
#include <string>

namespace ombrevast::colour::testing {

// Replaces the property `name` with `bytes` as CARDINAL items of `format`
// bits (8 as the convention has it; 32 for a damaged property). Returns the
// X error, or an empty string once the server has done it.
std::string setIccProperty(xcb_connection_t *connection, const std::string &name,
                           std::span<const std::uint8_t> bytes, int format = 8);

// Removes the property; one that is not there is no error.
std::string deleteIccProperty(xcb_connection_t *connection, const std::string &name);

} // namespace ombrevast::colour::testing
