#pragma once

#include "fit/fitinput.h"
#include "fit/fitter.h"

#include <string>
#include <vector>

namespace ombrevast::fit {

// What the run read, for the report's heading.
struct ReportSource {
    int runs = 0;         // runs from lab records
    int participants = 0; // participants in them
    int summaryFiles = 0;
    std::vector<RunInfo> cutShort;      // runs with fewer positions than a run has
    std::vector<Message> inputWarnings; // rows left out, with their files and lines
};

// A run cut short in words: "sub-01, session 2, run 3: 7 of 13 positions
// (launch 2026-12-16T14:03:22.125+09:00)".
std::string describeCutShort(const RunInfo &run);

// The readable report: the counts per level, then each parameter with its
// intervals, the deviance and any warnings, those as `say` words them.
std::string formatTable(const FitResult &result, const ReportSource &source,
                        const Wording &say = englishWording);

// The same as one JSON object.
std::string formatJson(const FitResult &result, const ReportSource &source);

} // namespace ombrevast::fit
