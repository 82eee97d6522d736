#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ombrevast::colour {

// Checks the frame of an ICC profile that Little CMS would otherwise refuse
// with a less telling message, or not at all: the header, the tag table, and
// that every tag lies inside the profile. Returns the fault in words, or an
// empty string when the frame is sound. Reads nothing outside `bytes`.
std::string iccLayoutFault(std::span<const std::uint8_t> bytes);

// The type signature a tag's data begins with, or 0 when the tag table of
// these (sound, by iccLayoutFault) bytes lists no `tag`.
std::uint32_t tagTypeOf(std::span<const std::uint8_t> bytes, std::uint32_t tag);

// A four-character signature as text, e.g. "mntr"; bytes that are not
// printable ASCII as \xNN.
std::string signatureText(std::uint32_t signature);

} // namespace ombrevast::colour
