#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::fit {

// A text table's lines one at a time, numbered from 1 as in the file,
// without a leading UTF-8 byte-order mark or the carriage return that ends
// each line of a file written on Windows; blank lines are passed over.
class LineReader {
public:
    explicit LineReader(std::istream &in)
        : m_in(in) {}

    // Moves to the next line that is not blank; false at the end.
    bool next();
    std::string_view text() const { return m_text; }
    int number() const { return m_number; }

private:
    std::istream &m_in;
    std::string m_text;
    int m_number = 0;
};

// The fields of a line split at each delimiter, with surrounding spaces
// taken off, into `fields` (which keeps its storage from line to line).
void splitFields(std::string_view line, char delimiter, std::vector<std::string_view> &fields);

// A finite number written in full, or nothing.
std::optional<double> parseNumber(std::string_view text);
// A whole number that fits an int, or nothing.
std::optional<int> parseInteger(std::string_view text);

} // namespace ombrevast::fit
