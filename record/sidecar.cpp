#include "sidecar.h"

#include "columns.h"
#include "recorderror.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ombrevast::record {

namespace {

constexpr std::string_view taskDescription =
    "Colour constancy. A photograph of cyan strawberries is mixed with pure red at 13 strengths "
    "(level = percent of the photograph, 0 to 60 in steps of 5) and each mix is shown once per "
    "run, in a new random order every run (method of constant stimuli). For each picture the "
    "participant presses Y if the strawberries still look cyan and N if they do not.";

// Later launches append to the same file and leave this sidecar as it is.
constexpr std::string_view appendNote =
    "This file is written once, when the record file is created. Later launches for the same "
    "participant and session append their rows to the record file (their launch column tells "
    "them apart) and leave this file unchanged, so SoftwareVersion, ReferencePicture, Screen and "
    "LaunchTime describe the first launch. Use another session label when the program, the "
    "reference picture or the screen changes. A line of the record with fewer than 11 fields, or "
    "whose response_time is neither n/a nor a number with three decimals, is what a power cut "
    "left of a row being written; the program keeps such a line as it was and starts its own "
    "rows on the next line.";

using Json = nlohmann::ordered_json;

// A whole ratio as an integer, 1 as the sidecar has always written it rather
// than the library's 1.0; any other is written in a form that reads back the
// same double (1.25, 1.0416666666666667).
Json ratioNumber(double ratio) {
    if (std::isfinite(ratio) && std::trunc(ratio) == ratio && std::abs(ratio) < 1e9)
        return static_cast<int>(ratio);
    return ratio;
}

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

} // namespace

std::string sidecarJson(const SidecarInfo &info) {
    Json sidecar = Json::object();
    sidecar["TaskName"] = "colourconstancy";
    sidecar["TaskDescription"] = taskDescription;
    sidecar["Instructions"] = info.instructions;
    if (!info.instructionsLanguage.empty())
        sidecar["InstructionsLanguage"] = info.instructionsLanguage;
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
    sidecar["Note"] = appendNote;
    try {
        return sidecar.dump(2) + "\n";
    } catch (const Json::type_error &error) {
        // The texts come from Qt or from this program, always UTF-8; a caller
        // that passes other bytes gets no record rather than a sidecar no
        // JSON reader takes.
        throw RecordError(std::string("the sidecar's texts are not all UTF-8: ") + error.what());
    }
}

} // namespace ombrevast::record
