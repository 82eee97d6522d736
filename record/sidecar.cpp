/*
 * Builds the JSON sidecar that describes the record: its task and columns, plus the software,
 * reference picture, screen, display colours, surround and timing of the launch that created it,
 * and a Launches map with one entry per launch. sidecarJson() writes it for a new record.
 * updatedSidecar() parses an existing one, rebuilds Launches with this launch's entry last, and
 * replaces LaunchesDescription, Launches and Note while keeping every other field. It also names
 * the launchFields() in which this launch differs from an earlier described one. Keys keep
 * insertion order (ordered_json), and text that cannot be serialised becomes a RecordError in
 * dumped().
 */
#include "record/sidecar.h"

#include "record/columns.h"
#include "record/message.h"
#include "record/recorderror.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ombrevast::record {

namespace {

constexpr std::string_view taskDescription =
    "Colour constancy. A photograph of cyan strawberries is mixed with pure red at 13 strengths "
    "(level = percent of the photograph, 0 to 60 in steps of 5) and each mix is shown once per "
    "run, in a new random order every run (method of constant stimuli). For each picture the "
    "participant presses Y if the strawberries still look cyan and N if they do not.";

// Later launches append to the same file and add their entry to Launches.
constexpr std::string_view appendNote =
    "This file is written when the record file is created, and again at each later launch for "
    "the same participant and session, which appends its rows to the record file (their launch "
    "column tells them apart, and their runs go on from the highest run in the file) and adds "
    "its entry to Launches. The other fields are left as they are, so SoftwareVersion, "
    "ReferencePicture, Screen, Display, Surround, StimulusPresentation, Timing and LaunchTime "
    "describe the first launch. A power cut while a row is being written can leave its "
    "beginning as the file's last line, without a newline; the next launch moves that line to "
    "the _fragments.txt file of the same name beside this one, noting where it was, and cuts "
    "the record back to its whole rows.";

constexpr std::string_view launchesDescription =
    "Each launch of the program that recorded into this file, keyed by the launch column's "
    "value, with what may differ between launches: the program (SoftwareName, SoftwareVersion), "
    "the reference picture's checksum (ReferencePicture), the display's colours (ColourManaged, "
    "and Profile: its description, the SHA-256 of its bytes and where it was found), the "
    "surround (Colour meant, its Source, and Shown, what the display was driven with), the "
    "participant's language and the instructions shown (InstructionsLanguage, Instructions), "
    "how a held key counts (HeldKeys), how the pictures reached the screen (Timing: Method and "
    "the facts of that method, as the top-level Timing describes them) and the screen (Screen: "
    "its size, DevicePixelRatio, Resolution and RefreshRate). A launch of a version of the "
    "program before Launches is listed as {\"Described\": false}; for the first launch the "
    "top-level fields say more.";

// Written as HeldKeys at the top level only when auto-repeats are ignored; each launch entry holds
// either this or a text saying each repeat answers.
constexpr std::string_view heldKeysText =
    "one answer per press: a held key's auto-repeat answers nothing, steps nothing and is not "
    "recorded";

using Json = nlohmann::ordered_json;

// A whole ratio as an integer, 1 as the sidecar has always written it rather
// than the library's 1.0; any other is written in a form that reads back the
// same double (1.25, 1.0416666666666667).
Json ratioNumber(double ratio) {
    // The 1e9 bound keeps the cast inside int's range. NaN, infinities and fractions stay doubles,
    // so 1.0 becomes 1 and 1.25 stays 1.25.
    if (std::isfinite(ratio) && std::trunc(ratio) == ratio && std::abs(ratio) < 1e9)
        return static_cast<int>(ratio);
    return ratio;
}

// LongName and Description are always written. Levels, keyed by each value as text, and Units are
// written only when the column has them.
Json columnDescription(const Column &column) {
    Json description = Json::object();
    description["LongName"] = column.longName;
    description["Description"] = column.description;
    if (!column.levels.empty()) {
        Json levels = Json::object();
        for (const auto &[value, meaning] : column.levels)
            levels[std::string(value)] = meaning;
        description["Levels"] = levels;
    }
    if (!column.units.empty())
        description["Units"] = column.units;
    return description;
}

constexpr std::string_view displayDescription =
    "What the program knew of the display's colours at the launch that created the record, from "
    "the display's ICC profile: Profile (its own description, the SHA-256 of its bytes and where "
    "it was found; with no profile the display is taken as sRGB and Source says so); Primaries "
    "(CIE 1931 xy of what the display emits at full drive of red, green or blue alone, and of all "
    "three for White, with the profile's chromatic adaptation to D50 undone); ToneCurves (for "
    "each channel, the light at a drive as a share of its full-drive light: Gamma where the curve "
    "is a power over the whole range, otherwise its values at 25, 50 and 75 % drive; FromTags is "
    "false when they were traced through the profile's lookup tables); DeltaE00FromSrgb "
    "(CIEDE2000 of each primary and of the white point against sRGB's; FarFromSrgb when any is "
    "above 5); ColourManaged (whether the pictures were transformed from sRGB to the profile, "
    "relative colorimetric intent, before they were shown; then ShownPictures gives for each "
    "picture the SHA-256 of the pixels shown beside that of the stored ones, both summed as for "
    "ReferencePicture). A profile describes the display only as well as the calibration that "
    "made it.";

constexpr std::string_view surroundDescription =
    "The colour of the window around the picture: Colour as sRGB (RRGGBB), Source (the "
    "--surround option, or the desktop's button-face colour when none was given), and Shown, "
    "what the display was driven with (the sRGB colour transformed to the display's profile when "
    "colours are managed, otherwise Colour itself).";

Json xyOf(const DisplayColourInfo::Xy &xy) {
    return {{"x", xy.x}, {"y", xy.y}};
}

// A power curve is one Gamma number; any other curve gives its three samples at[0], at[1] and
// at[2] as At25, At50 and At75.
Json curveOf(const DisplayColourInfo::Curve &curve) {
    if (curve.isPower)
        return {{"Gamma", curve.gamma}};
    return {{"At25", curve.at[0]}, {"At50", curve.at[1]}, {"At75", curve.at[2]}};
}

// The display's profile: its description, checksum and where it was found.
Json profileOf(const DisplayColourInfo &display) {
    // The checksum and its algorithm go in only when a checksum is known; otherwise the profile
    // has just Description and Source.
    Json profile = Json::object();
    profile["Description"] = display.profileDescription;
    if (!display.profileChecksum.empty()) {
        profile["ChecksumAlgorithm"] = "SHA-256";
        profile["Checksum"] = display.profileChecksum;
    }
    profile["Source"] = display.profileSource;
    return profile;
}

// Built only for the launch that creates the record. Later launches keep it as it is and put only
// Profile, ColourManaged and Surround in their own entries.
Json displayOf(const DisplayColourInfo &display) {
    const Json profile = profileOf(display);
    Json out = Json::object();
    out["Description"] = displayDescription;
    out["Profile"] = profile;
    out["Primaries"] = {{"Red", xyOf(display.red)},
                        {"Green", xyOf(display.green)},
                        {"Blue", xyOf(display.blue)},
                        {"White", xyOf(display.white)}};
    out["ToneCurves"] = {{"Red", curveOf(display.curves[0])},
                         {"Green", curveOf(display.curves[1])},
                         {"Blue", curveOf(display.curves[2])},
                         {"FromTags", display.curvesFromTags}};
    out["DeltaE00FromSrgb"] = {{"Red", display.deltaE00[0]},
                               {"Green", display.deltaE00[1]},
                               {"Blue", display.deltaE00[2]},
                               {"White", display.deltaE00[3]}};
    out["FarFromSrgb"] = display.farFromSrgb;
    out["ColourManaged"] = display.coloursManaged;
    // ShownPictures pairs each picture's stored and shown checksums only when colours were
    // managed; otherwise the key is absent.
    if (display.coloursManaged) {
        Json shown = Json::array();
        for (const auto &picture : display.shownPictures)
            shown.push_back({{"Picture", picture.holder},
                             {"StoredChecksum", picture.storedChecksum},
                             {"ShownChecksum", picture.shownChecksum}});
        out["ShownPictures"] = shown;
    }
    return out;
}

constexpr std::string_view timingDescription =
    "How the pictures reached the screen at the launch that created the record. Method: "
    "\"present\" when each picture was handed to the X server's Present extension for the "
    "display's next refresh, so that it shows whole, and onset is the server's time of the "
    "refresh that showed it (its PresentCompleteNotify, microseconds of this machine's "
    "monotonic clock) and response_time runs from there to the key event's own server timestamp "
    "(whole milliseconds); \"painted\" when the program painted the picture into its window "
    "itself (PaintedBecause says why), and onset is when it had painted it, response_time from "
    "there to when it handled the key: the screen shows the picture up to one refresh after the "
    "onset and the time a key takes to reach the program is in the response time. Rows whose "
    "frame is n/a were painted. Compositor: a compositing manager owned the screen, which shows "
    "a picture when it next composes the screen, up to one refresh after its onset. XWayland: "
    "the X server ran under a Wayland compositor, which decides when a picture shows, up to a "
    "refresh or more after its onset. Wayland: the program ran on Wayland itself and painted. "
    "RemoteDisplay: the X server's clock was not this machine's, so onsets and response times "
    "are the program's own. ScaleFactor: device pixels per pixel of the window; the pictures "
    "are presented by the server only at 1. The screen's refresh rate is measured from the X "
    "server's notifications of its refreshes at the launch. \"wp_presentation\" (Wayland): each "
    "picture was a commit of a surface of the pictures' own with the compositor's "
    "presentation-time feedback, and onset is the compositor's time of its presentation, "
    "carried from PresentationClock to this machine's monotonic clock; response_time runs to "
    "the key's compositor timestamp (whole milliseconds); frame is the display's retrace count "
    "where the compositor says so (vsync), else counted in whole refreshes of its "
    "RefreshIntervalMs from the previous picture's; late_frames counts on the display's grid "
    "with vsync, else the whole refreshes from the change's commit to its presentation (a "
    "compositor on a software timer starts its cycle afresh after an idle while). "
    "WaylandCompositor names the compositor, "
    "FeedbackFlagsSeen and FeedbackFlagsEvery the flags seen on any and on every change of a "
    "check at the launch, and DisplayLocked whether every one had vsync and hw_completion "
    "(times from the display itself rather than a software timer). ScreenName: the screen the "
    "window opened on, as the window system names it (--screen chooses it); FullScreen: the "
    "window filled it (--fullscreen), its layout unchanged in the middle and the rest in the "
    "surround colour. CompletionModes (present): how many presentations of a check at the "
    "launch, into a small window of its own, the X server completed in each mode of its "
    "PresentCompleteNotify (copy, flip: the picture's pixmap itself scanned out, skip, "
    "suboptimal copy, failed).";

// StimulusPresentation repeats the software name and version beside the operating system, refresh
// rate and resolution.
Json presentationOf(const PresentationInfo &presentation, const SidecarInfo &info) {
    Json out = Json::object();
    out["OperatingSystem"] = presentation.operatingSystem;
    out["SoftwareName"] = info.programName;
    out["SoftwareVersion"] = info.programVersion;
    if (presentation.refreshRateHz)
        out["ScreenRefreshRate"] = std::round(*presentation.refreshRateHz * 1000.0) / 1000.0;
    // Resolution is written only when both sides are positive, so an unknown size of 0 leaves the
    // key out.
    if (presentation.resolutionWidth > 0 && presentation.resolutionHeight > 0)
        out["ScreenResolution"] = {presentation.resolutionWidth, presentation.resolutionHeight};
    return out;
}

Json timingOf(const PresentationInfo &presentation) {
    Json out = Json::object();
    out["Description"] = timingDescription;
    out["Method"] = presentation.method;
    // Optional facts go in only when known: PaintedBecause, ScreenName and CompletionModes when
    // non-empty.
    if (!presentation.paintedBecause.empty())
        out["PaintedBecause"] = presentation.paintedBecause;
    out["Compositor"] = presentation.compositor;
    out["XWayland"] = presentation.xwayland;
    out["Wayland"] = presentation.waylandPlatform;
    out["RemoteDisplay"] = presentation.remoteDisplay;
    out["ScaleFactor"] = ratioNumber(presentation.scaleFactor);
    if (!presentation.screenName.empty())
        out["ScreenName"] = presentation.screenName;
    out["FullScreen"] = presentation.fullScreen;
    if (!presentation.completionModes.empty())
        out["CompletionModes"] = presentation.completionModes;
    // The Wayland block appears only when presentation.wayland holds a value; RefreshIntervalMs is
    // added only when known.
    if (const auto &wayland = presentation.wayland) {
        out["WaylandCompositor"] = wayland->compositor;
        out["PresentationClock"] = wayland->clock;
        out["FeedbackFlagsSeen"] = wayland->flagsSeen;
        out["FeedbackFlagsEvery"] = wayland->flagsAlways;
        out["DisplayLocked"] = wayland->displayLocked;
        if (wayland->refreshIntervalMs)
            out["RefreshIntervalMs"] = *wayland->refreshIntervalMs;
        out["CheckedChanges"] = {{"Presented", wayland->changesPresented},
                                 {"Discarded", wayland->changesDiscarded}};
    }
    return out;
}

// The entry of this launch in Launches; a field added here is a field of
// launchFields() too.
Json launchEntry(const SidecarInfo &info) {
    // Described true marks an entry made here; updatedSidecar() compares fields only against such
    // entries.
    Json entry = Json::object();
    entry["Described"] = true;
    entry["SoftwareName"] = info.programName;
    entry["SoftwareVersion"] = info.programVersion;
    entry["ReferencePicture"] = {{"ChecksumAlgorithm", info.referenceChecksumAlgorithm},
                                 {"Checksum", info.referenceChecksum}};
    // Colour management, profile and surround come from the display facts and are left out when
    // none were given.
    if (info.display) {
        const DisplayColourInfo &display = *info.display;
        entry["ColourManaged"] = display.coloursManaged;
        entry["Profile"] = profileOf(display);
        entry["Surround"] = {{"Colour", display.surroundColour},
                             {"Source", display.surroundSource},
                             {"Shown", display.surroundShown}};
    }
    if (!info.instructionsLanguage.empty())
        entry["InstructionsLanguage"] = info.instructionsLanguage;
    entry["Instructions"] = info.instructions;
    // HeldKeys is always written here, unlike at the top level, so a launch that counted repeats
    // as presses differs from one that ignored them.
    entry["HeldKeys"] = info.repeatsIgnored ? std::string(heldKeysText)
                                            : std::string("each auto-repeat answers as a press");
    // DevicePixelRatio goes through ratioNumber(), so a whole ratio is written as an integer, as
    // at the top level.
    Json screen = {{"Width", info.screenWidth},
                   {"Height", info.screenHeight},
                   {"DevicePixelRatio", ratioNumber(info.devicePixelRatio)}};
    // Without presentation facts the entry has no Timing or OperatingSystem, and Screen lacks
    // Resolution and RefreshRate.
    if (info.presentation) {
        Json timing = timingOf(*info.presentation);
        // The long Timing description is kept once at the top level; dropping it here keeps each
        // entry to the facts that may differ between launches.
        timing.erase("Description");
        entry["Timing"] = timing;
        const PresentationInfo &presentation = *info.presentation;
        if (presentation.resolutionWidth > 0 && presentation.resolutionHeight > 0)
            screen["Resolution"] = {presentation.resolutionWidth, presentation.resolutionHeight};
        // Rounded as in presentationOf(), so the top-level and per-launch rates agree to the same
        // three decimals.
        if (presentation.refreshRateHz)
            screen["RefreshRate"] = std::round(*presentation.refreshRateHz * 1000.0) / 1000.0;
        entry["OperatingSystem"] = presentation.operatingSystem;
    }
    entry["Screen"] = screen;
    return entry;
}

// Stands for a launch the record lists but no sidecar describes; updatedSidecar() never compares
// fields against it.
Json undescribed() {
    return {{"Described", false}};
}

// Launches: the earlier launches of the record in its order, as `known`
// describes them or undescribed, then those only `known` has, then this one.
Json launchesOf(const Json &known, const std::vector<std::string> &earlier,
                const SidecarInfo &info) {
    // Example: earlier A and B, known holding B and C, and this launch D give A undescribed, B as
    // known, C, and D last. A known entry for a listed launch that is not an object counts as
    // undescribed.
    Json launches = Json::object();
    for (const std::string &launch : earlier)
        if (launch != info.launch)
            launches[launch] =
                known.contains(launch) && known[launch].is_object() ? known[launch] : undescribed();
    // Launches only the old sidecar lists are kept, in its order, after those the record lists, so
    // no description is lost.
    for (const auto &[launch, entry] : known.items())
        if (!launches.contains(launch) && launch != info.launch)
            launches[launch] = entry;
    // This launch is skipped above and added last, so its entry is always the newest and replaces
    // any older entry under the same key.
    launches[info.launch] = launchEntry(info);
    return launches;
}

std::string dumped(const Json &sidecar) {
    try {
        // Indented two spaces, with a newline ending the last line.
        return sidecar.dump(2) + "\n";
    } catch (const Json::type_error &error) {
        // The texts come from Qt or from this program, always UTF-8; a caller
        // that passes other bytes gets no record rather than a sidecar no
        // JSON reader takes.
        throw RecordError(messageOf(Wording::SidecarNotUtf8, {error.what()}));
    }
}

} // namespace

const std::vector<std::string> &launchFields() {
    // This order is the order of SidecarUpdate::differing. Each name must be a key launchEntry()
    // may write; otherwise both sides compare as null and never differ.
    static const std::vector<std::string> fields{
        "SoftwareName", "SoftwareVersion", "ReferencePicture",     "ColourManaged",
        "Profile",      "Surround",        "InstructionsLanguage", "Instructions",
        "HeldKeys",     "Timing",          "OperatingSystem",      "Screen"};
    return fields;
}

namespace {

// A launch's field as compared with another's: a refresh rate is measured
// at each launch from a second of refreshes, which a busy machine puts a
// few tenths of a percent off; rates closer than that are the same mode of
// the screen.
bool sameCondition(const std::string &field, Json mine, Json theirs) {
    // Both values are copies, so erasing RefreshRate leaves the caller's entries intact. Example:
    // 60.0 against 59.8 differs by 0.2, within 0.005 × 60 = 0.3, and counts as the same; 60.0
    // against 59.6 differs by 0.4 and does not.
    constexpr double measuredWithin = 0.005;
    if (field == "Screen" && mine.is_object() && theirs.is_object() &&
        mine.contains("RefreshRate") && theirs.contains("RefreshRate") &&
        mine["RefreshRate"].is_number() && theirs["RefreshRate"].is_number()) {
        const double a = mine["RefreshRate"].get<double>();
        const double b = theirs["RefreshRate"].get<double>();
        if (std::abs(a - b) <= measuredWithin * std::max(std::abs(a), std::abs(b))) {
            mine.erase("RefreshRate");
            theirs.erase("RefreshRate");
        }
    }
    // Any other difference, including a key present on one side only, makes the field differ; a
    // field absent from both compares as null equal to null.
    return mine == theirs;
}

} // namespace

// Returns the new text and the differing fields; throws RecordError when old is not a JSON object.
SidecarUpdate updatedSidecar(std::string_view old, const std::string &path, const SidecarInfo &info,
                             const std::vector<std::string> &earlierLaunches) {
    // Parsing with exceptions off gives a discarded value on bad JSON. That is reported with the
    // path, as is valid JSON that is not an object.
    Json sidecar = Json::parse(old, nullptr, false);
    if (sidecar.is_discarded() || !sidecar.is_object())
        throw RecordError(messageOf(Wording::SidecarUnreadable,
                                    {path, sidecar.is_discarded() ? "not JSON" : "not an object"}));
    // A missing Launches, or one that is not an object, is treated as empty, so every earlier
    // launch is listed undescribed.
    const Json known = sidecar.contains("Launches") && sidecar["Launches"].is_object()
                           ? sidecar["Launches"]
                           : Json::object();
    const Json launches = launchesOf(known, earlierLaunches, info);
    // launchesOf() always adds this launch, so the lookup finds the entry launchEntry() made.
    const Json &now = launches[info.launch];
    SidecarUpdate update;
    // For each field, the first described earlier launch that differs adds the field once and ends
    // its search. Undescribed entries and this launch's own are skipped, so differing follows
    // launchFields() order without duplicates.
    for (const std::string &field : launchFields()) {
        for (const auto &[launch, entry] : launches.items()) {
            if (launch == info.launch || !entry.is_object() || !entry.contains("Described") ||
                entry["Described"] != true)
                continue;
            const Json mine = now.contains(field) ? now[field] : Json();
            const Json theirs = entry.contains(field) ? entry[field] : Json();
            if (!sameCondition(field, mine, theirs)) {
                update.differing.push_back(field);
                break;
            }
        }
    }
    // Only these three keys are replaced; every other field keeps the first launch's values, as
    // appendNote tells readers.
    sidecar["LaunchesDescription"] = launchesDescription;
    sidecar["Launches"] = launches;
    sidecar["Note"] = appendNote;
    // dumped() may throw RecordError for text that cannot be serialised, and then no update is
    // returned.
    update.json = dumped(sidecar);
    return update;
}

// Writes the task, instructions, column descriptions, software, reference picture, screen and
// launch time, then the optional display, surround, presentation and held-key facts, and last
// LaunchesDescription, Launches and Note, in that key order.
std::string sidecarJson(const SidecarInfo &info, const std::vector<std::string> &earlierLaunches) {
    Json sidecar = Json::object();
    sidecar["TaskName"] = "colourconstancy";
    sidecar["TaskDescription"] = taskDescription;
    sidecar["Instructions"] = info.instructions;
    if (!info.instructionsLanguage.empty())
        sidecar["InstructionsLanguage"] = info.instructionsLanguage;
    // Each column's description goes at the top level under the column's name.
    for (const Column &column : columns())
        sidecar[std::string(column.name)] = columnDescription(column);
    sidecar["SoftwareName"] = info.programName;
    sidecar["SoftwareVersion"] = info.programVersion;
    sidecar["ReferencePicture"] = {{"ChecksumAlgorithm", info.referenceChecksumAlgorithm},
                                   {"Checksum", info.referenceChecksum},
                                   {"ChecksumOf", info.referenceChecksumOf}};
    sidecar["Screen"] = {{"Width", info.screenWidth},
                         {"Height", info.screenHeight},
                         {"Units", "device-independent pixels"},
                         {"DevicePixelRatio", ratioNumber(info.devicePixelRatio)}};
    sidecar["LaunchTime"] = info.launch;
    // Display and Surround appear only when display facts were given; StimulusPresentation and
    // Timing appear only with presentation facts.
    if (info.display) {
        sidecar["Display"] = displayOf(*info.display);
        sidecar["Surround"] = {{"Description", surroundDescription},
                               {"Colour", info.display->surroundColour},
                               {"Source", info.display->surroundSource},
                               {"Shown", info.display->surroundShown}};
    }
    if (info.presentation) {
        sidecar["StimulusPresentation"] = presentationOf(*info.presentation, info);
        sidecar["Timing"] = timingOf(*info.presentation);
    }
    if (info.repeatsIgnored)
        sidecar["HeldKeys"] = heldKeysText;
    sidecar["LaunchesDescription"] = launchesDescription;
    // A new record has no old Launches, so every earlier launch the caller names is listed
    // undescribed, and this launch's entry comes last.
    sidecar["Launches"] = launchesOf(Json::object(), earlierLaunches, info);
    sidecar["Note"] = appendNote;
    return dumped(sidecar);
}

} // namespace ombrevast::record
