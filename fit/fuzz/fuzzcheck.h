#pragma once

// What every input the fit's readers take must give, for both fuzzers: a
// count for each answer, with its run; runs whose positions hold their
// trials; groups that can be made and tables of them that can be written.

#include "fit/fitgroups.h"
#include "fit/fitinput.h"
#include "fit/grouptable.h"

#include <cstdlib>
#include <stdexcept>

namespace ombrevast::fit {

inline void checkInput(const FitInput &input) {
    if (input.counts.size() != input.runOf.size())
        std::abort();
    for (std::size_t i = 0; i < input.counts.size(); ++i) {
        const LevelCount &c = input.counts[i];
        if (c.yes < 0 || c.n < c.yes || input.runOf[i] >= static_cast<int>(input.runs.size()))
            std::abort();
    }
    for (const RunInfo &run : input.runs) {
        if (run.positions < run.trials || run.trials < 0)
            std::abort();
    }
    for (const GroupBy by : {GroupBy::None, GroupBy::Participant, GroupBy::ParticipantSession}) {
        std::vector<FitGroup> groups;
        try {
            groups = groupInput(input, by);
        } catch (const std::invalid_argument &) {
            if (by == GroupBy::None || input.summaryFiles == 0)
                std::abort();
            continue;
        }
        // The tables of groups that were not fitted: labels of any bytes
        // must come out as text.
        GroupTable table;
        table.by = by == GroupBy::None ? GroupBy::Participant : by;
        table.inputWarnings = input.warnings;
        for (FitGroup &group : groups) {
            GroupFit fit;
            fit.group = std::move(group);
            fit.failure = Message{"not fitted by the fuzzer", {}};
            table.fits.push_back(std::move(fit));
        }
        formatGroupsTsv(table);
        formatGroupsText(table);
        formatGroupsJson(table);
    }
}

} // namespace ombrevast::fit
