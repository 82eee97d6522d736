#pragma once

#include "record/recorder.h"

#include <string>

namespace ombrevast::lab {

// Exit statuses of a launch that ended with answers not in the record.
inline constexpr int kExitRescued = 3;   // they wait in a rescue file
inline constexpr int kExitUnrescued = 4; // no rescue file either: on standard error

// Tells the experimenter, at close, of the answers that never reached the
// record at `recordPath`: standard error names the rescue file that holds
// them (or, with none, gives them as TSV rows), and a box the experimenter
// must dismiss says the same. Returns the exit status.
int reportUnwritten(const record::RecordClosing &closing, const std::string &recordPath);

} // namespace ombrevast::lab
