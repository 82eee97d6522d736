#pragma once

#include <string>

namespace ombrevast::record {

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
    // The language they are shown in (e.g. "ja", "en"); empty: not said.
    std::string instructionsLanguage;
};

// The JSON sidecar: the task, every column (LongName, Description, Levels,
// Units) and the launch that created the record. UTF-8, ends in a newline.
// Throws RecordError when a text of `info` is not UTF-8.
std::string sidecarJson(const SidecarInfo &info);

} // namespace ombrevast::record
