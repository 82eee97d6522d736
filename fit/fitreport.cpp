#include "fitreport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace ombrevast::fit {

namespace {

std::string number(const char *format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string shortNumber(double value) {
    return number("%.4g", value);
}

// The report as a JSON document, its members in the order they are set.
using Json = nlohmann::ordered_json;

// Null for what is not finite (a p value that was not computed).
Json jsonNumber(double value) {
    return std::isfinite(value) ? Json(value) : Json();
}

// Ten significant digits, more than a fit's precision and few enough to read.
// The library's writer would print what a double needs to read back exactly
// (0.6531132723999999 for 0.6531132724), so numbers are written here, with
// std::to_chars: it ignores the locale, whose decimal comma (the application
// object sets the user's locale) would break the JSON.
void writeNumber(std::string &out, double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    out.append(buffer, result.ptr);
}

// The report's layout, easy to read in a terminal: an object or array that
// holds objects puts each member on a line of its own, two spaces in a
// level; anything else is written on one line. Texts are escaped by the
// library, and text that is not UTF-8 (none the fit makes) is replaced, not
// thrown at the reader.
void writeJson(std::string &out, const Json &value, int depth) {
    if (value.is_number_float()) {
        writeNumber(out, value.get<double>());
        return;
    }
    if (!value.is_structured()) {
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const bool multiline =
        std::any_of(value.begin(), value.end(), [](const Json &item) { return item.is_object(); });
    const std::string indent = multiline ? "\n" + std::string(2 * (depth + 1), ' ') : "";
    out += value.is_object() ? '{' : '[';
    for (auto item = value.begin(); item != value.end(); ++item) {
        if (item != value.begin())
            out += multiline ? "," : ", ";
        out += indent;
        if (value.is_object()) {
            writeJson(out, Json(item.key()), depth + 1);
            out += ": ";
        }
        writeJson(out, *item, depth + 1);
    }
    if (multiline)
        out += "\n" + std::string(2 * depth, ' ');
    out += value.is_object() ? '}' : ']';
}

std::string padded(const std::string &text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string sourceText(const FitResult &result, const ReportSource &source) {
    int trials = 0;
    for (const LevelCount &c : result.counts)
        trials += c.n;
    std::string text =
        std::to_string(result.counts.size()) + " levels, " + std::to_string(trials) + " trials";
    if (source.runs > 0)
        text += " from " + std::to_string(source.runs) + (source.runs == 1 ? " run" : " runs") +
                " of " + std::to_string(source.participants) +
                (source.participants == 1 ? " participant" : " participants");
    if (source.summaryFiles > 0)
        text += source.runs > 0 ? " and a summary table" : " from a summary table";
    return text;
}

} // namespace

std::string formatTable(const FitResult &result, const ReportSource &source) {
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

    out << "\n  parameter " << padded("estimate", 11);
    for (double level : kCredibleLevels)
        out << padded(number("%.0f", 100 * level) + " % interval", 23);
    out << "\n";
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterEstimate &p = result.parameters[d];
        out << "  " << parameterName(d) << std::string(10 - parameterName(d).size(), ' ')
            << padded(shortNumber(p.estimate), 11);
        for (const auto &[low, high] : p.intervals)
            out << "  " << padded(shortNumber(low), 9) << " to" << padded(shortNumber(high), 9);
        out << "\n";
    }
    out << "\n  deviance " << number("%.2f", result.deviance);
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
    for (const std::string &warning : result.warnings)
        out << "\nwarning: " << warning << "\n";
    return out.str();
}

std::string formatJson(const FitResult &result, const ReportSource &source) {
    Json report = Json::object();
    report["sigmoid"] = sigmoidName(result.sigmoid);
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterEstimate &p = result.parameters[d];
        Json parameter = Json::object();
        parameter["estimate"] = jsonNumber(p.estimate);
        static const char *const names[] = {"ci68", "ci90", "ci95"};
        for (std::size_t c = 0; c < p.intervals.size(); ++c)
            parameter[names[c]] = {jsonNumber(p.intervals[c].first),
                                   jsonNumber(p.intervals[c].second)};
        report[parameterName(d)] = parameter;
    }
    report["deviance"] = jsonNumber(result.deviance);
    report["deviance_p"] = result.simulations > 0 ? jsonNumber(result.devianceP) : Json();
    report["simulations"] = result.simulations;
    report["runs"] = source.runs;
    Json levels = Json::array();
    for (const LevelCount &c : result.counts)
        levels.push_back({{"level", jsonNumber(c.level)}, {"n", c.n}, {"yes", c.yes}});
    report["levels"] = levels;
    report["warnings"] = result.warnings;

    std::string out;
    writeJson(out, report, 0);
    return out + "\n";
}

} // namespace ombrevast::fit
