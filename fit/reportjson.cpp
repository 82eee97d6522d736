#include "fit/reportjson.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ombrevast::fit {

namespace {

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

// Texts are escaped by the library, and text that is not UTF-8 (a label
// from a record, say) is replaced, not thrown at the reader.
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

} // namespace

Json jsonNumber(double value) {
    return std::isfinite(value) ? Json(value) : Json();
}

std::string plainNumber(double value) {
    std::string out;
    writeNumber(out, value);
    return out;
}

std::string layoutJson(const Json &document) {
    std::string out;
    writeJson(out, document, 0);
    return out + "\n";
}

void addFitMembers(Json &object, const FitResult &result) {
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterEstimate &p = result.parameters[d];
        Json parameter = Json::object();
        parameter["estimate"] = jsonNumber(p.estimate);
        static const char *const names[] = {"ci68", "ci90", "ci95"};
        for (std::size_t c = 0; c < p.intervals.size(); ++c)
            parameter[names[c]] = {jsonNumber(p.intervals[c].first),
                                   jsonNumber(p.intervals[c].second)};
        parameter["interval"] = intervalKindName(p.kind);
        object[parameterName(d)] = parameter;
    }
    object["deviance"] = jsonNumber(result.deviance);
    object["deviance_p"] = result.simulations > 0 ? jsonNumber(result.devianceP) : Json();
    object["simulations"] = result.simulations;
}

Json runsJson(const std::vector<RunInfo> &runs) {
    Json list = Json::array();
    for (const RunInfo &run : runs)
        list.push_back({{"participant_id", run.key.participant},
                        {"session", run.key.session},
                        {"launch", run.key.launch},
                        {"run", run.key.run},
                        {"positions", run.positions},
                        {"file", run.file}});
    return list;
}

} // namespace ombrevast::fit
