#pragma once

#include "record/message.h"

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace ombrevast::record {

// The task label in every file name, as BIDS names tasks.
inline constexpr std::string_view taskLabel = "colourconstancy";

// The longest ending put after a record's stem in a file name: the file the
// unfinished lines a power cut left are moved to. (The atomic writer's
// temporary sidecar, "." stem ".json.XXXXXX", adds 13.)
inline constexpr std::string_view fragmentsSuffix = "_fragments.txt";

// The longest participant or session label. Checked before any file is
// touched, so that no file name of a record (sub-, ses-, the task and the
// longest ending around both labels) is longer than the system allows.
inline constexpr std::size_t maxLabelLength = 100;
static_assert(std::string_view("sub-_ses-_task-_beh").size() + taskLabel.size() +
                      2 * maxLabelLength + fragmentsSuffix.size() <=
                  NAME_MAX,
              "a record's file name must stay within NAME_MAX");

// A BIDS label: one or more ASCII letters and digits, nothing else, at most
// maxLabelLength of them.
bool isValidLabel(std::string_view label);

// Empty when `label` is a valid label; otherwise a message that names
// `field` (an option such as "--participant", or the BIDS entity
// "participant"; shown as it is in every language) and says what is wrong
// with the value.
Message labelProblem(std::string_view field, std::string_view label);

// "sub-<participant>[_ses-<session>]_task-colourconstancy_beh" without an
// extension; an empty session leaves the ses- part out. The labels must be
// valid.
std::string recordStem(std::string_view participant, std::string_view session);

} // namespace ombrevast::record
