/*
 * Turns one fit's result and the facts of where its data came from into a plain-text table or a
 * JSON report. formatTable writes a title naming the sigmoid along with the level, trial and run
 * counts. It then writes the counts at each level, the parameter estimates with one interval per
 * credible level, the deviance, short definitions, the runs cut short and the warnings, each
 * worded through say. formatJson puts the same result and run facts into a Json object with the
 * reportjson helpers and lays it out as text.
 */
#include "fit/fitreport.h"

#include "fit/reportjson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace ombrevast::fit {

namespace {

std::string number(const char *format, double value) {
    char buffer[64];
    // snprintf truncates at the 64-byte buffer rather than writing past it.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string shortNumber(double value) {
    return number("%.4g", value);
}

std::string padded(const std::string &text, std::size_t width) {
    // Left-pads to width so numbers right-align; text already as wide or wider is returned whole
    // and pushes the later columns right.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string joinedNames(const std::vector<std::string> &names) {
    std::string out;
    for (const std::string &name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::string sourceText(const FitResult &result, const ReportSource &source) {
    int trials = 0;
    for (const LevelCount &c : result.counts)
        trials += c.n;
    // Example: 13 levels, 26 trials, 2 runs and 1 participant give "13 levels, 26 trials from 2
    // runs of 1 participant".
    std::string text = std::to_string(result.counts.size()) + " levels, " + std::to_string(trials) +
                       (trials == 1 ? " trial" : " trials");
    if (source.runs > 0)
        text += " from " + std::to_string(source.runs) + (source.runs == 1 ? " run" : " runs") +
                " of " + std::to_string(source.participants) +
                (source.participants == 1 ? " participant" : " participants");
    // The summary table is named in the singular whatever the count of summary files.
    if (source.summaryFiles > 0)
        text += source.runs > 0 ? " and a summary table" : " from a summary table";
    return text;
}

} // namespace

std::string describeCutShort(const RunInfo &run) {
    std::string text = run.key.participant;
    // Empty and "n/a" sessions are left out, giving for instance "sub-01, run 2: 9 of 13 positions
    // (launch ...)".
    if (!run.key.session.empty() && run.key.session != "n/a")
        text += ", session " + run.key.session;
    return text + ", run " + std::to_string(run.key.run) + ": " + std::to_string(run.positions) +
           " of " + std::to_string(kPositionsPerRun) + " positions (launch " + run.key.launch + ")";
}

std::string formatTable(const FitResult &result, const ReportSource &source, const Wording &say) {
    std::ostringstream out;
    out << "Psychometric fit: "
        << sigmoidTitle(result.sigmoid) +
               (result.sigmoid == SigmoidKind::Weibull ? " (a Gumbel on log levels)" : "")
        << ", " << sourceText(result, source) << "\n\n";
    out << "     level       n     yes  proportion Y\n";
    for (const LevelCount &c : result.counts)
        out << padded(shortNumber(c.level), 10) << padded(std::to_string(c.n), 8)
            << padded(std::to_string(c.yes), 8)
            << padded(number("%.3f", static_cast<double>(c.yes) / c.n), 14) << "\n";

    // Each number right-aligned in a column as wide as the widest "%.4g"
    // usually is (-1.234e-30), with " to " between the ends of an interval.
    constexpr std::size_t kNumber = 10;
    out << "\n  parameter " << padded("estimate", kNumber);
    // One column per credible level, each as wide as two numbers, " to " and a two-space gap: 2 ×
    // 10 + 6 = 26 characters.
    for (double level : kCredibleLevels)
        out << padded(number("%.0f", 100 * level) + " % interval", 2 * kNumber + 6);
    out << "\n";
    std::vector<std::string> oneSided;
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterEstimate &p = result.parameters[d];
        // Parameter names are padded on the right to a 10-character column.
        out << "  " << parameterName(d) << std::string(10 - parameterName(d).size(), ' ')
            << padded(shortNumber(p.estimate), kNumber);
        for (const auto &[low, high] : p.intervals)
            out << "  " << padded(shortNumber(low), kNumber) << " to "
                << padded(shortNumber(high), kNumber);
        out << "\n";
        // Parameters whose interval is not central are collected so they are named once below the
        // table.
        if (p.kind != IntervalKind::Central)
            oneSided.push_back(parameterName(d));
    }
    if (!oneSided.empty())
        out << "\n  one-sided intervals, from the end of the range that the posterior piles "
               "against: "
            << joinedNames(oneSided) << "\n";
    out << "\n  deviance " << number("%.2f", result.deviance);
    // The p-value appears only when simulated data sets were drawn; otherwise only the deviance is
    // shown.
    if (result.simulations > 0)
        out << ", p = " << number("%.3f", result.devianceP) << " (from " << result.simulations
            << " simulated data sets)";
    out << "\n\n";
    out << "  threshold: the level where the curve is halfway between its guess and lapse "
           "asymptotes\n";
    out << "  width: from 5 % to 95 % of that rise"
        << (result.sigmoid == SigmoidKind::Weibull ? ", in natural-log units of the level"
                                                   : ", in level units")
        << "\n";
    out << "  lapse, guess: the rates of N at the highest and of Y at the lowest levels\n";
    out << "  eta: overdispersion, 0 when the answers vary only by chance\n";
    if (!source.cutShort.empty()) {
        out << "\nruns cut short (fewer than " << kPositionsPerRun << " positions recorded):\n";
        for (const RunInfo &run : source.cutShort)
            out << "  " << describeCutShort(run) << "\n";
    }
    // Input warnings (rows left out while reading) come before the fit's own warnings, and each is
    // worded through say.
    for (const Message &warning : source.inputWarnings)
        out << "\n" << warningLine(say(warning), say) << "\n";
    for (const Message &warning : result.warnings)
        out << "\n" << warningLine(say(warning), say) << "\n";
    return out.str();
}

std::string formatJson(const FitResult &result, const ReportSource &source) {
    Json report = Json::object();
    report["sigmoid"] = sigmoidName(result.sigmoid);
    addFitMembers(report, result);
    report["runs"] = source.runs;
    Json levels = Json::array();
    for (const LevelCount &c : result.counts)
        levels.push_back({{"level", jsonNumber(c.level)}, {"n", c.n}, {"yes", c.yes}});
    report["levels"] = levels;
    report["warnings"] = english(result.warnings);
    report["runs_cut_short"] = runsJson(source.cutShort);
    report["input_warnings"] = english(source.inputWarnings);
    return layoutJson(report);
}

} // namespace ombrevast::fit
