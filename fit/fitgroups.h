#pragma once

#include "fit/fitinput.h"
#include "fit/fitter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrevast::fit {

// How the answers are split into fits.
enum class GroupBy {
    None,               // one fit of everything, pooled by level
    Participant,        // one fit per participant
    ParticipantSession, // one fit per participant and session
};

// "participant" or "participant,session" (spaces and case aside); nothing
// for anything else.
std::optional<GroupBy> groupByFromName(const std::string &name);
std::string groupByName(GroupBy by);

// The answers of one fit and where they came from.
struct FitGroup {
    std::string participant; // as in the records; empty when pooled
    std::string session;     // as in the records ("n/a": none); empty unless by session
    std::vector<LevelCount> pooled;
    int runs = 0; // runs with answers
    int participants = 0;
    int summaryFiles = 0;
    std::vector<RunInfo> cutShort; // in the order read

    int trials() const;
    // "sub-01", "sub-01, session 2", or "all" for the pooled fit.
    std::string label() const;
};

// The groups of `input`, in the order of their participants' and sessions'
// labels. Throws FitError (a std::invalid_argument) when a split is asked for and a
// summary table (which names no participant) was read.
std::vector<FitGroup> groupInput(const FitInput &input, GroupBy by);

// One group's fit, or why it has none.
struct GroupFit {
    FitGroup group;
    std::optional<FitResult> result;
    Message failure; // set when there is no result
};

// Called on the calling thread as the fits go on: groups done, groups in
// all, and seconds since the start.
using FitProgress = std::function<void(int done, int total, double seconds)>;

// Fits each group on its own, as many at a time as there are threads (0: one
// per processor); a group that cannot be fitted (answers at one level only)
// gets its reason instead. The results are the same whatever the number of
// threads: each fit is seeded alike. `progress` is called every quarter of a
// second and whenever a group is done, the last time with all of them done.
std::vector<GroupFit> fitGroups(const std::vector<FitGroup> &groups, const FitOptions &options,
                                int threads = 0, const FitProgress &progress = {});

} // namespace ombrevast::fit
