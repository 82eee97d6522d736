#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::record {

// What the sidecar says of the display's colours and of the surround.
struct DisplayColourInfo {
    struct Xy {
        double x = 0.0;
        double y = 0.0;
    };
    struct Curve {
        bool isPower = false;
        double gamma = 0.0;         // when isPower
        std::array<double, 3> at{}; // at 25, 50 and 75 % drive, otherwise
    };
    struct ShownPicture {
        std::string holder;         // Image100, Image00 ...
        std::string storedChecksum; // SHA-256 of the stored pixels
        std::string shownChecksum;  // SHA-256 of the pixels shown
    };
    // The profile: its description, the SHA-256 of its bytes (empty with no
    // profile) and where it came from ("root window property _ICC_PROFILE",
    // "none: taken as sRGB").
    std::string profileDescription;
    std::string profileChecksum;
    std::string profileSource;
    Xy red, green, blue, white; // CIE 1931
    std::array<Curve, 3> curves{};
    bool curvesFromTags = true;
    std::array<double, 4> deltaE00{}; // red, green, blue, white against sRGB
    bool farFromSrgb = false;
    bool coloursManaged = false;
    std::vector<ShownPicture> shownPictures; // when coloursManaged
    // The surround: the sRGB colour meant, where it came from, and what the
    // display was driven with (the same unless colours are managed).
    std::string surroundColour; // RRGGBB
    std::string surroundSource;
    std::string surroundShown; // RRGGBB
};

// How the pictures reached the screen at the launch that created the record.
// What a Wayland compositor said of its presentation-time feedback, for the
// pictures shown in a surface of their own.
struct WaylandPresentationInfo {
    std::string compositor; // its process's name, e.g. "mutter"; empty: unknown
    std::string clock;      // e.g. "CLOCK_MONOTONIC"
    // The feedback flags seen on any presented change, and those on every
    // one, by their protocol names ("vsync", "hw_clock", ...).
    std::vector<std::string> flagsSeen;
    std::vector<std::string> flagsAlways;
    // Every presented change had vsync and hw_completion.
    bool displayLocked = false;
    std::optional<double> refreshIntervalMs; // the compositor's `refresh`
    int changesPresented = 0;                // of the check at the launch
    int changesDiscarded = 0;
};

struct PresentationInfo {
    std::string operatingSystem; // e.g. "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))"
    std::optional<double> refreshRateHz; // measured from the X server's notifications
    int resolutionWidth = 0;             // device pixels
    int resolutionHeight = 0;
    // "present" (the X Present extension, at the next refresh),
    // "wp_presentation" (a Wayland surface of the pictures' own, with the
    // compositor's feedback), or "painted" (by the program into its
    // window), with the reason when painted.
    std::string method;
    std::string paintedBecause;
    bool compositor = false;      // a compositing manager owned the screen
    bool xwayland = false;        // the X server was XWayland
    bool waylandPlatform = false; // the program ran on Wayland itself
    bool remoteDisplay = false;   // the X server's clock is not this machine's
    double scaleFactor = 1.0;
    std::optional<WaylandPresentationInfo> wayland; // with "wp_presentation"
    // With "present": how many of the X check's presentations at the launch
    // the server completed in each mode ("copy", "flip", "skip",
    // "suboptimal copy", "failed"); empty when no check ran.
    std::map<std::string, int> completionModes;
    std::string screenName;  // the screen the window opened on, as the system names it
    bool fullScreen = false; // --fullscreen
};

// What the sidecar says about the launch that created the record.
struct SidecarInfo {
    std::string programName;
    std::string programVersion;
    // The checksum of the reference picture the level pictures were made from.
    std::string referenceChecksumAlgorithm; // e.g. "SHA-256"
    std::string referenceChecksum;          // lower-case hex
    std::string referenceChecksumOf;        // what bytes were summed, in words
    int screenWidth = 0;                    // device-independent pixels
    int screenHeight = 0;
    double devicePixelRatio = 1.0;
    std::string launch; // ISO 8601
    // The two instructions shown to the participant, UTF-8.
    std::string instructions;
    // The display's colours, for the lab edition's records.
    std::optional<DisplayColourInfo> display;
    // The language they are shown in (e.g. "ja", "en"); empty: not said.
    std::string instructionsLanguage;
    // The screen and its timing, for the lab edition's records.
    std::optional<PresentationInfo> presentation;
    // A held key answers once: its auto-repeat answers nothing (the lab edition).
    bool repeatsIgnored = false;
};

// The sidecar of a record that has rows already, brought up to this launch.
struct SidecarUpdate {
    std::string json;
    // What this launch has other than an earlier described launch, by the
    // names of the fields of its Launches entry ("ColourManaged", "Surround").
    std::vector<std::string> differing;
};

// The JSON sidecar: the task, every column (LongName, Description, Levels,
// Units), the launch that created the record, and Launches: an object keyed
// by the record's launch column, one entry for each launch with what may
// change between launches (LaunchFields), or {"Described": false} for a
// launch of `earlierLaunches` that no sidecar described (a version before
// Launches). UTF-8, ends in a newline. Throws RecordError when a text of
// `info` is not UTF-8.
std::string sidecarJson(const SidecarInfo &info,
                        const std::vector<std::string> &earlierLaunches = {});

// The sidecar `old` with this launch added to its Launches (made, with the
// earlier launches undescribed, when it has none); every other field is
// kept, so the top-level ones go on describing the first launch. Throws
// RecordError when `old` is not a JSON object (the message names `path`).
SidecarUpdate updatedSidecar(std::string_view old, const std::string &path, const SidecarInfo &info,
                             const std::vector<std::string> &earlierLaunches);

// The names of the fields of a Launches entry, in the entry's order.
const std::vector<std::string> &launchFields();

} // namespace ombrevast::record
