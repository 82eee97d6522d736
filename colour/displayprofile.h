#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ombrevast::colour {

// CIE 1931 chromaticity.
struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

// One channel's tone curve: drive (0 to 1) to the channel's share of its
// full-drive light.
struct ToneCurve {
    // A pure power curve, drive^gamma over the whole range: within
    // kPowerCurveTolerance of it everywhere, the dark end included (where
    // sRGB's curve, for one, is a straight line and not a power).
    bool isPower = false;
    double gamma = 0.0; // when isPower
    // The curve's values at 25, 50 and 75 % drive, whatever its form.
    std::array<double, 3> at{};
};

// Largest difference between a curve and drive^gamma for it to count as that
// power: a sixteenth of one 8-bit step. A power curve stored as a 16-bit
// table stays well within it, while sRGB's curve departs from its best power
// by some 0.01.
constexpr double kPowerCurveTolerance = 1.0 / 4096;

// Any CIEDE2000 difference from sRGB above this makes a display far from it.
constexpr double kFarFromSrgb = 5.0;

// What a display profile says the display does.
//
// Primaries and white are what the display emits at full drive of one
// channel, or of all three, with the chromatic adaptation to D50 that the
// profile's connection space carries undone (see displayprofile.cpp for the
// rule).
//
// The differences from sRGB are CIEDE2000 (kL = kC = kH = 1):
//  - red, green, blue: each primary at full drive as the profile's connection
//    space gives it (relative colorimetric, adapted to D50 by the profile's
//    own adaptation), in CIELAB relative to D50, against the same quantity of
//    Little CMS's built-in sRGB profile. So a primary differs when its colour
//    relative to the display's white does, lightness included.
//  - white: the display's emitted white scaled to luminance Y = 1, in CIELAB
//    relative to sRGB's white (D65, also at Y = 1), against that white itself
//    (L* 100, a* 0, b* 0): how far the display's white point lies from sRGB's.
struct DisplayColours {
    std::string description; // the profile's own, UTF-8; may be empty
    Chromaticity red;
    Chromaticity green;
    Chromaticity blue;
    Chromaticity white;
    std::array<ToneCurve, 3> curves{}; // red, green, blue
    // The curves come from the tone curve tags; false when the profile has
    // lookup tables instead and each curve was traced through them (the light
    // of one channel alone, relative to its full drive).
    bool curvesFromTags = true;
    std::array<double, 4> deltaE00{}; // red, green, blue, white, against sRGB

    bool farFromSrgb() const;
};

// An RGB display profile that Little CMS has read and that passed every
// check: its layout, class and colour space, every tag the program uses, and
// the transforms the program builds from it. Copies share the one profile.
class DisplayProfile {
public:
    // Little CMS's built-in sRGB: what a display is taken as when it has no
    // profile of its own (or only a damaged one).
    static DisplayProfile srgbStandIn();

    bool isSrgbStandIn() const;
    // The profile's bytes, as read; empty for the stand-in.
    const std::vector<std::uint8_t> &bytes() const &;
    // SHA-256 of bytes(), lower-case hex; empty for the stand-in.
    const std::string &sha256() const &;
    const DisplayColours &colours() const &;
    // Copies from a temporary profile, so that a reference bound to the
    // result outlives it.
    std::vector<std::uint8_t> bytes() const && { return bytes(); }
    std::string sha256() const && { return sha256(); }
    DisplayColours colours() const && { return colours(); }

    // Little CMS's handles (profilestate.h), for this library's own use.
    struct State;
    explicit DisplayProfile(std::shared_ptr<const State> state)
        : m_state(std::move(state)) {}
    const State &state() const { return *m_state; }

private:
    std::shared_ptr<const State> m_state;
};

// A profile read from bytes, or the fault that keeps it from being used.
struct ProfileReading {
    std::optional<DisplayProfile> profile;
    std::string fault; // when there is no profile: names what is wrong
};

// Reads and checks an ICC display profile. A damaged or unsuitable profile
// gives a fault such as "truncated: the header gives 3144 bytes, 1000 are
// there" or "colour space 'GRAY' (grey), not RGB"; it never throws or reads
// past the bytes.
ProfileReading readDisplayProfile(std::span<const std::uint8_t> bytes);

} // namespace ombrevast::colour
