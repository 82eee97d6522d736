#pragma once

#include "fit/levelcount.h"
#include "fit/message.h"

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ombrevast::fit {

// Which parts of the lab edition's records to fit. An empty set takes all.
struct RecordFilter {
    std::set<std::string> participants;
    std::set<std::string> sessions;
    std::set<std::string> launches;
    std::set<int> runs;

    bool empty() const {
        return participants.empty() && sessions.empty() && launches.empty() && runs.empty();
    }
};

// A run of the lab edition: one pass through the thirteen levels.
struct RunKey {
    std::string participant;
    std::string session;
    std::string launch;
    int run = 0;

    auto operator<=>(const RunKey &) const = default;
};

// The positions of a whole run: one per level of the experiment.
constexpr int kPositionsPerRun = 13;

// One run as read from a record.
struct RunInfo {
    RunKey key;
    std::string file;
    int positions = 0; // rows read, answered or passed over
    int trials = 0;    // answered rows

    // A run with fewer positions recorded than a run has: the program was
    // closed or killed, or the power failed, before its end.
    bool cutShort() const { return positions < kPositionsPerRun; }
};

// What one or more input files hold.
struct FitInput {
    std::vector<LevelCount> counts; // as read, one entry per row or trial
    // For each entry of counts, the index in `runs` of its run, or -1 for a
    // row of a summary table.
    std::vector<int> runOf;
    std::vector<RunInfo> runs; // in the order first read
    std::map<RunKey, int> runIndex;
    std::set<std::string> participants;
    // Rows left out, each naming its file and line.
    std::vector<Message> warnings;
    int summaryFiles = 0;
    int recordFiles = 0;
};

// Reads a summary table (columns level, yes, n, named in any case; tab-,
// semicolon- or comma-separated) or a lab record (tab-separated, one line
// per step), telling them apart by the header, and adds what it holds to
// `into`. `name` is used in messages. A record's row with fewer fields than
// its header (what a power cut leaves) is left out with a warning; any other
// fault throws InputError naming the file and line.
void readFitInput(std::istream &in, const std::string &name, const RecordFilter &filter,
                  FitInput &into);

} // namespace ombrevast::fit
