#pragma once

#include "fit/fitgroups.h"

#include <string>
#include <vector>

namespace ombrevast::fit {

// What the table of groups is made from: every group's fit, how they were
// split, and the rows the readers left out.
struct GroupTable {
    std::vector<GroupFit> fits;
    GroupBy by = GroupBy::Participant;
    SigmoidKind sigmoid = SigmoidKind::Norm;
    std::vector<Message> inputWarnings;
};

// The columns of the TSV table, in order.
const std::vector<std::string> &groupTableColumns();

// One line per group, tab-separated under a header of groupTableColumns():
// numbers in the C locale, n/a where there is none (a group that could not
// be fitted, a p value not simulated), warnings joined by " | ".
std::string formatGroupsTsv(const GroupTable &table);

// The readable table: thresholds and widths with their intervals, then the
// other parameters, deviance, trials and runs, then the runs cut short and
// every group's warnings, those as `say` words them.
std::string formatGroupsText(const GroupTable &table, const Wording &say = englishWording);

// One JSON object: the split, the sigmoid and a "groups" array, each group
// with its labels, counts, runs cut short, fit (as the pooled report's) and
// warnings, or "fitted": false and the reason.
std::string formatGroupsJson(const GroupTable &table);

// A group's warnings: its fit's, and the reason when it could not be
// fitted, as `say` words them.
std::vector<std::string> groupWarnings(const GroupFit &fit, const Wording &say = englishWording);

} // namespace ombrevast::fit
