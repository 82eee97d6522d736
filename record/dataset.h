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
// the one version 1.0 began flat in the records folder (open as `root`, its
// path `rootPath`) if there is one, else its place in the dataset. Labels
// must be valid.
RecordPlace recordPlace(int root, const std::string &rootPath, const std::string &participant,
                        const std::string &session);

// The folders from the records folder to the record's, one name each: none
// for a flat record, else sub-<p>, [ses-<s>,] beh.
std::vector<std::string> placeFolders(const RecordPlace &place, const std::string &participant,
                                      const std::string &session);

// Refuses a link, FIFO, device or folder where the record, its sidecar or
// its fragments file belongs in the record's folder (open as `folder`).
// Throws RecordError naming it.
void checkRecordEntries(int folder, const std::string &folderPath, const std::string &stem);

// Refuses, before anything is written, a link, FIFO, device or folder where
// one of the dataset's own files belongs in the records folder, or anything
// but a folder where a participant's or session's folder belongs. Throws
// RecordError naming it.
void checkDatasetEntries(int root, const std::string &rootPath, const std::string &participant,
                         const std::string &session);

// Writes the dataset's own files that are missing from `root`:
// dataset_description.json, README, participants.json, and a .bidsignore
// that lists the fragments files (added to one that does not). A file that
// is there already is never changed, .bidsignore apart. Returns the paths of
// the names of the files it created, for a start that fails later to take
// away again.
// Throws RecordError naming the file and the reason, having taken away what
// it created.
std::vector<std::string> writeDatasetFiles(int root, const std::string &rootPath,
                                           const DatasetProgram &program);

// Takes away the files writeDatasetFiles() created (their names in `root`).
void removeDatasetFiles(int root, const std::vector<std::string> &names);

} // namespace ombrevast::record
