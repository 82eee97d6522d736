#pragma once

#include "record/launchtime.h"
#include "record/message.h"
#include "record/recorder.h"
#include "record/sidecar.h"

#include <memory>
#include <string>
#include <vector>

namespace ombrevast::record {

struct RecordingSetup {
    std::string participant;
    std::string session; // empty for none
    // The records folder: the root of a BIDS dataset.
    std::string folder;
    // For the sidecar of a new record; its launch is set from `launch`.
    SidecarInfo sidecar;
};

// The record of one launch, ready for rows.
struct Recording {
    std::unique_ptr<Recorder> recorder;
    std::string tsvPath;
    std::string jsonPath;
    RecordFile::Found found = RecordFile::Found::Created;
    // The highest run already in the record: the launch goes on from the next.
    int lastRun = 0;
    // Rows of an earlier launch's rescue file added to the record.
    std::size_t recovered = 0;
    // What the start found and repaired, and what differs from the
    // record's earlier launches, for the experimenter.
    std::vector<Message> notices;
};

// Checks the labels, makes the record's folder in the dataset if missing
// (or finds the record version 1.0 began flat in the records folder), opens
// the record file (or creates it with its header), writes the sidecar and
// the dataset's own files where they are missing, moves an unfinished last
// line out of the record, brings participants.tsv up to date, and starts the
// recorder. All or nothing up to participants.tsv: throws RecordError naming
// the label, the path and the reason, and then leaves no folder or file it
// made. A participants.tsv that cannot be brought up to date is told in the
// notice.
Recording openRecording(const RecordingSetup &setup, const Launch &launch,
                        Recorder::Listener listener = {});

// What a launch with `setup` would have other than the described earlier
// launches of its record (the notice openRecording gives then), naming the
// fields of Launches that differ; empty when nothing differs, or there is no
// record or sidecar to compare with yet. Reads only: for the start dialog to
// say before the record opens.
Message conditionsChanged(const RecordingSetup &setup, const Launch &launch);

} // namespace ombrevast::record
