#pragma once

#include <string>
#include <vector>

namespace ombrevast::record {

// The program that writes the dataset, for dataset_description.json.
struct DatasetProgram {
    std::string name;
    std::string version;
};

// The BIDS version the dataset's files follow.
inline constexpr const char *bidsVersion = "1.9.0";

// Where a record of a participant and session lies in the records folder
// (a BIDS dataset): sub-<p>/[ses-<s>/]beh/, or, for a record begun by
// version 1.0 of the program, the folder itself.
struct RecordPlace {
    std::string folder;
    // Without the extension.
    std::string stem;
    // The record lies flat in the records folder, as version 1.0 wrote it.
    bool flat = false;
};

// The place of the record of `participant` and `session` (empty for none):
// the one version 1.0 began flat in `root` if there is one, else its place
// in the dataset. Labels must be valid.
RecordPlace recordPlace(const std::string &root, const std::string &participant,
                        const std::string &session);

// Writes the dataset's own files that are missing from `root`:
// dataset_description.json, README, participants.json, and a .bidsignore
// that lists the fragments files (added to one that does not). A file that
// is there already is never changed, .bidsignore apart. Returns the paths of
// the files it created, for a start that fails later to take away again.
// Throws RecordError naming the file and the reason, having taken away what
// it created.
std::vector<std::string> writeDatasetFiles(const std::string &root, const DatasetProgram &program);

} // namespace ombrevast::record
