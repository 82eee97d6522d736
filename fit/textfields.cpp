#include "fit/textfields.h"

#include <charconv>
#include <cmath>

namespace ombrevast::fit {

bool LineReader::next() {
    while (std::getline(m_in, m_text)) {
        ++m_number;
        if (m_number == 1 && m_text.rfind("\xEF\xBB\xBF", 0) == 0)
            m_text.erase(0, 3);
        if (!m_text.empty() && m_text.back() == '\r')
            m_text.pop_back();
        if (m_text.find_first_not_of(" \t") != std::string::npos)
            return true;
    }
    return false;
}

static std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

void splitFields(std::string_view line, char delimiter, std::vector<std::string_view> &fields) {
    // One pass over the characters: a search per field would cost a call
    // apiece, which shows on records of a million rows.
    fields.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == delimiter) {
            fields.push_back(trimmed(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    fields.push_back(trimmed(line.substr(start)));
}

namespace {

// The whole text as one T, an optional leading + allowed, or nothing.
template <typename T> std::optional<T> parseWhole(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    const auto value = parseWhole<double>(text);
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(std::string_view text) {
    return parseWhole<int>(text);
}

} // namespace ombrevast::fit
