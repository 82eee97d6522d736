/*
 * Formats a table of per-group psychometric fits three ways: tab-separated rows, an aligned
 * readable text report, and a JSON report. Each formatter walks table.fits in order, and a group
 * without a fit result still gets its row or entry, with placeholders for the missing numbers.
 * groupWarnings is the one source of warning text for all three: an unfitted group's failure
 * becomes one of its warnings. groupTableColumns gives the TSV header, and formatGroupsTsv must
 * push its cells in that same order. Text alignment rests on padded and leftPadded with fixed
 * column widths.
 */
#include "fit/grouptable.h"

#include "fit/fitreport.h"
#include "fit/reportjson.h"

#include <cstdio>
#include <sstream>

namespace ombrevast::fit {

namespace {

// The placeholder used wherever a value is absent: an unfitted group's numbers, a p-value with no
// simulations, an empty participant or session, and a group with no cut-short runs or no warnings.
constexpr const char *kMissing = "n/a";

// The readable table's numbers, four significant digits in the user's locale.
std::string shortNumber(double value) {
    char buffer[64];
    // With %.4g, 0.012345 becomes "0.01235" and 123456 becomes "1.235e+05". The output is never
    // near 64 characters.
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

// Right-aligned in `width`, with at least one space before it.
std::string padded(const std::string &text, std::size_t width) {
    // With "1.5" and width 11, the text gets 8 leading spaces. Text of 10 or more characters in
    // width 11 gets just one space, so an overlong value pushes the later columns right rather
    // than being cut.
    return text.size() + 1 >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// Text longer than the width comes back whole. formatGroupsText sizes labelWidth to the longest
// label, so labels always fit.
std::string leftPadded(const std::string &text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string joined(const std::vector<std::string> &items, const std::string &separator) {
    // A separator is added only once out holds something, so an empty list gives an empty string.
    std::string out;
    for (const std::string &item : items) {
        if (!out.empty())
            out += separator;
        out += item;
    }
    return out;
}

// A TSV field: tabs and line breaks, which a label could hold, become spaces.
std::string field(std::string text) {
    // Only tabs and line breaks are touched, since those alone would split a TSV cell or row.
    // Every other character passes through.
    for (char &c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Both ends right-aligned in columns of their own, so that the intervals'
// ends line up from row to row, with " to " between them.
constexpr std::size_t kIntervalEnd = 10;
// Twice the end width plus the 4 characters of " to " gives 24. The 2 extra columns leave spaces
// between neighbouring intervals.
constexpr std::size_t kIntervalWidth = 2 * kIntervalEnd + 6;

std::string interval(const std::pair<double, double> &range) {
    // For (0.5, 2), this gives nine spaces, then "0.5 to ", nine more spaces, then "2".
    return padded(shortNumber(range.first), kIntervalEnd) + " to " +
           padded(shortNumber(range.second), kIntervalEnd);
}

// Gives an empty string when the group has no cut-short runs; callers replace that with kMissing.
std::string runsCutShortField(const FitGroup &group) {
    std::vector<std::string> names;
    for (const RunInfo &run : group.cutShort)
        names.push_back(describeCutShort(run));
    return joined(names, "; ");
}

} // namespace

std::vector<std::string> groupWarnings(const GroupFit &fit, const Wording &say) {
    // An unfitted group yields exactly one warning, which wraps the worded failure. A fitted group
    // yields its result's warnings, possibly none.
    if (!fit.result)
        return {say(Message::of("not fitted: %1", {say(fit.failure)}))};
    std::vector<std::string> warnings;
    for (const Message &warning : fit.result->warnings)
        warnings.push_back(say(warning));
    return warnings;
}

const std::vector<std::string> &groupTableColumns() {
    // These are 23 columns, built once. "runs_cut_short" holds the count of such runs, and
    // "cut_short_runs" holds their descriptions.
    static const std::vector<std::string> columns{
        "group",
        "participant_id",
        "session",
        "trials",
        "runs",
        "runs_cut_short",
        "threshold",
        "threshold_ci68_low",
        "threshold_ci68_high",
        "threshold_ci95_low",
        "threshold_ci95_high",
        "width",
        "width_ci68_low",
        "width_ci68_high",
        "width_ci95_low",
        "width_ci95_high",
        "guess",
        "lapse",
        "eta",
        "deviance",
        "deviance_p",
        "cut_short_runs",
        "warnings",
    };
    return columns;
}

std::string formatGroupsTsv(const GroupTable &table) {
    std::string out = joined(groupTableColumns(), "\t") + "\n";
    for (const GroupFit &fit : table.fits) {
        const FitGroup &g = fit.group;
        std::vector<std::string> row{field(g.label()),
                                     field(g.participant.empty() ? kMissing : g.participant),
                                     field(g.session.empty() ? kMissing : g.session),
                                     std::to_string(g.trials()),
                                     std::to_string(g.runs),
                                     std::to_string(g.cutShort.size())};
        // For an unfitted group every numeric cell is kMissing. The default ParameterEstimate and
        // the 0 placeholders below are therefore never printed.
        const auto number = [&fit](double value) {
            return fit.result ? plainNumber(value) : std::string(kMissing);
        };
        for (int d : {Threshold, Width}) {
            const ParameterEstimate p =
                fit.result ? fit.result->parameters[d] : ParameterEstimate{};
            row.push_back(number(p.estimate));
            // Per the column names, intervals[0] is the 68 % interval and ci95() the 95 % one.
            // Each is pushed as low then high, giving five cells per parameter.
            for (const auto &range : {p.intervals[0], p.ci95()}) {
                row.push_back(number(range.first));
                row.push_back(number(range.second));
            }
        }
        for (int d : {Guess, Lapse, Eta})
            row.push_back(number(fit.result ? fit.result->parameters[d].estimate : 0));
        row.push_back(number(fit.result ? fit.result->deviance : 0));
        // The deviance p-value is shown only when simulations were run. A fitted group with zero
        // simulations still shows n/a here.
        row.push_back(fit.result && fit.result->simulations > 0 ? plainNumber(fit.result->devianceP)
                                                                : std::string(kMissing));
        const std::string cutShort = runsCutShortField(g);
        row.push_back(cutShort.empty() ? kMissing : field(cutShort));
        const std::vector<std::string> warnings = groupWarnings(fit);
        // All warnings share one cell, joined with " | ". field then strips any tabs or line
        // breaks they carry.
        row.push_back(warnings.empty() ? kMissing : field(joined(warnings, " | ")));
        out += joined(row, "\t") + "\n";
    }
    return out;
}

namespace {

// The threshold and width of each group, with their intervals.
void writeEstimates(std::ostream &out, const GroupTable &table, std::size_t labelWidth) {
    // Single numbers get width 11 and intervals kIntervalWidth. The header mirrors the row order,
    // with threshold showing both intervals and width only its 95 % one.
    out << leftPadded("group", labelWidth) << padded("threshold", 11)
        << padded("68 % interval", kIntervalWidth) << padded("95 % interval", kIntervalWidth)
        << padded("width", 11) << padded("95 % interval", kIntervalWidth) << "\n";
    for (const GroupFit &fit : table.fits) {
        out << leftPadded(fit.group.label(), labelWidth);
        // An unfitted group's row holds only "not fitted"; its remaining columns stay empty.
        if (!fit.result) {
            out << padded("not fitted", 11) << "\n";
            continue;
        }
        const ParameterEstimate &t = fit.result->parameters[Threshold];
        const ParameterEstimate &w = fit.result->parameters[Width];
        out << padded(shortNumber(t.estimate), 11)
            << padded(interval(t.intervals[0]), kIntervalWidth)
            << padded(interval(t.ci95()), kIntervalWidth) << padded(shortNumber(w.estimate), 11)
            << padded(interval(w.ci95()), kIntervalWidth) << "\n";
    }
}

// The other parameters of each group and what its fit rests on.
void writeDetails(std::ostream &out, const GroupTable &table, std::size_t labelWidth) {
    out << "\n"
        << leftPadded("group", labelWidth) << padded("guess", 11) << padded("lapse", 11)
        << padded("eta", 11) << padded("deviance", 11) << padded("p", 11) << padded("trials", 8)
        << padded("runs", 6) << padded("cut short", 11) << padded("warnings", 11) << "\n";
    for (const GroupFit &fit : table.fits) {
        out << leftPadded(fit.group.label(), labelWidth);
        // The five fit-derived columns come from the result or are all kMissing. The counts that
        // follow come from the group, so they appear even for unfitted groups.
        if (fit.result) {
            const FitResult &r = *fit.result;
            out << padded(shortNumber(r.parameters[Guess].estimate), 11)
                << padded(shortNumber(r.parameters[Lapse].estimate), 11)
                << padded(shortNumber(r.parameters[Eta].estimate), 11)
                << padded(shortNumber(r.deviance), 11)
                << padded(r.simulations > 0 ? shortNumber(r.devianceP) : kMissing, 11);
        } else {
            out << padded(kMissing, 11) << padded(kMissing, 11) << padded(kMissing, 11)
                << padded(kMissing, 11) << padded(kMissing, 11);
        }
        out << padded(std::to_string(fit.group.trials()), 8)
            << padded(std::to_string(fit.group.runs), 6)
            << padded(std::to_string(fit.group.cutShort.size()), 11)
            << padded(std::to_string(groupWarnings(fit).size()), 10) << "\n";
    }
}

void writeCutShortAndWarnings(std::ostream &out, const GroupTable &table, const Wording &say) {
    // The cut-short section, with its heading, appears only if at least one group has such runs.
    bool anyCutShort = false;
    for (const GroupFit &fit : table.fits)
        anyCutShort = anyCutShort || !fit.group.cutShort.empty();
    if (anyCutShort) {
        out << "\nruns cut short (fewer than " << kPositionsPerRun << " positions recorded):\n";
        for (const GroupFit &fit : table.fits) {
            for (const RunInfo &run : fit.group.cutShort)
                out << "  " << describeCutShort(run) << "\n";
        }
    }
    // Input warnings come first, then each group's warnings prefixed with its label. Every warning
    // is set off by a blank line.
    for (const Message &warning : table.inputWarnings)
        out << "\n" << warningLine(say(warning), say) << "\n";
    for (const GroupFit &fit : table.fits) {
        for (const std::string &warning : groupWarnings(fit, say))
            out << "\n" << warningLine(fit.group.label() + ": " + warning, say) << "\n";
    }
}

} // namespace

std::string formatGroupsText(const GroupTable &table, const Wording &say) {
    std::ostringstream out;
    int trials = 0;
    int runs = 0;
    // The label width starts at 5, the length of the "group" header, and grows to the longest
    // label.
    std::size_t labelWidth = 5;
    for (const GroupFit &fit : table.fits) {
        trials += fit.group.trials();
        runs += fit.group.runs;
        labelWidth = std::max(labelWidth, fit.group.label().size());
    }
    out << "Psychometric fits by "
        << (table.by == GroupBy::ParticipantSession ? "participant and session" : "participant")
        << ": " << sigmoidTitle(table.sigmoid) << ", " << table.fits.size()
        << (table.fits.size() == 1 ? " group, " : " groups, ") << trials << " trials from " << runs
        << (runs == 1 ? " run" : " runs") << "\n\n";

    // The sections must follow this order: estimates, then details, then cut-short runs and
    // warnings. Each later section begins with its own blank line.
    writeEstimates(out, table, labelWidth);
    writeDetails(out, table, labelWidth);
    writeCutShortAndWarnings(out, table, say);
    return out.str();
}

std::string formatGroupsJson(const GroupTable &table) {
    Json report = Json::object();
    report["by"] = groupByName(table.by);
    report["sigmoid"] = sigmoidName(table.sigmoid);
    report["input_warnings"] = english(table.inputWarnings);
    Json groups = Json::array();
    for (const GroupFit &fit : table.fits) {
        const FitGroup &g = fit.group;
        Json group = Json::object();
        group["group"] = g.label();
        group["participant_id"] = g.participant;
        // The session key is present only when groups are split by session.
        if (table.by == GroupBy::ParticipantSession)
            group["session"] = g.session;
        group["trials"] = g.trials();
        group["runs"] = g.runs;
        group["runs_cut_short"] = runsJson(g.cutShort);
        group["fitted"] = fit.result.has_value();
        // A fitted group carries its fit members and per-level n and yes counts. An unfitted one
        // carries its failure in English under "error" instead.
        if (fit.result) {
            addFitMembers(group, *fit.result);
            Json levels = Json::array();
            for (const LevelCount &c : fit.result->counts)
                levels.push_back({{"level", jsonNumber(c.level)}, {"n", c.n}, {"yes", c.yes}});
            group["levels"] = levels;
        } else {
            group["error"] = fit.failure.english();
        }
        group["warnings"] = groupWarnings(fit);
        groups.push_back(group);
    }
    report["groups"] = groups;
    return layoutJson(report);
}

} // namespace ombrevast::fit
