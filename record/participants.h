#pragma once

#include "record/message.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::record {

// A participant of the dataset: a folder sub-<label> in its root.
struct DatasetParticipant {
    std::string label;
    // It has session folders (ses-<label>), and folders of records without
    // a session (beh/ right under it).
    bool withSessions = false;
    bool withoutSessions = false;
};

// The participants in the dataset at `root` (open as a folder descriptor, or
// by its path), by label. A link named like a participant's or session's
// folder is none.
std::vector<DatasetParticipant> datasetParticipants(int root);
std::vector<DatasetParticipant> datasetParticipants(const std::string &root);

// participants.tsv with a row for each of `labels`.
struct ParticipantsTable {
    // The file's new text; equal to the old one when no row was missing.
    std::string text;
    // Empty, or that the old file was left as it is (text is then the old
    // one), and why; the file is named participants.tsv.
    Message problem;
    // Rows of the old file whose participant has no folder: kept, and told.
    std::vector<std::string> withoutFolder;
};

// The table from the old file's text (none when there is no file): its rows
// and columns as they are, a row with n/a in every other column added for
// each participant it lacks, blank lines and carriage returns dropped. A file
// whose first column is not participant_id, or a row of another number of
// fields than the header, is left as it is and named in `problem`.
ParticipantsTable participantsTable(std::optional<std::string_view> old,
                                    const std::vector<std::string> &labels);

// Brings participants.tsv in `root` (shown as `rootPath`) up to the participant folders there,
// rewritten atomically when a row is missing, and returns what the
// experimenter should know of the dataset: a participants.tsv that could not
// be brought up to date, rows without folders, and participants with
// sessions beside participants without. Empty when all is well.
std::vector<Message> updateParticipants(int root, const std::string &rootPath);

} // namespace ombrevast::record
