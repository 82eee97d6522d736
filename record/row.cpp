/*
 * Turns one Row into a tab-separated line of the record, and formats durations as seconds with
 * fixed decimals. formatRow passes each column in a fixed order to appendField, which writes n/a
 * for an empty value and puts spaces in place of control bytes. The line is then cut after the
 * requested number of columns.
 */
#include "record/row.h"

#include "stimuli/levels.h"

#include <charconv>
#include <cstdint>

namespace ombrevast::record {

namespace {

// Control characters would split or shift the columns; each becomes a space.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// Code points above 0x10ffff or in the surrogate range cannot be encoded and become U+FFFD; the
// rest take one to four bytes, by range.
void appendUtf8(std::string &out, char32_t c) {
    if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        c = 0xfffd;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

void appendField(std::string &line, std::string_view text) {
    // A tab goes before every field but the first. Because an empty text becomes n/a, no field is
    // ever empty and the line never starts with a tab.
    if (!line.empty())
        line += '\t';
    if (text.empty()) {
        line += notAvailable;
        return;
    }
    for (char c : text)
        line += isControl(static_cast<unsigned char>(c)) ? ' ' : c;
}

void appendInt(std::string &line, long long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    appendField(line, {buffer, static_cast<std::size_t>(end - buffer)});
}

std::string_view responseText(Response response) {
    switch (response) {
    case Response::Yes:
        return "Y";
    case Response::No:
        return "N";
    case Response::PassedOver:
        break;
    }
    return notAvailable;
}

std::string keyText(std::optional<char32_t> key) {
    std::string text;
    if (key)
        appendUtf8(text, isControl(*key) ? U' ' : *key);
    return text;
}

} // namespace

std::string formatSeconds(std::chrono::nanoseconds duration, int decimals) {
    decimals = decimals < 1 ? 1 : decimals > 9 ? 9 : decimals;
    // unit is nanoseconds per last decimal, perSecond those units per second. With 3 decimals,
    // unit is 1,000,000 and perSecond 1000, so 1,250,400,000 ns rounds to 1250 units, written
    // 1.250.
    std::uint64_t unit = 1;
    for (int i = decimals; i < 9; ++i)
        unit *= 10;
    std::uint64_t perSecond = 1;
    for (int i = 0; i < decimals; ++i)
        perSecond *= 10;
    const std::int64_t ns = duration.count();
    const bool negative = ns < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ns) : static_cast<std::uint64_t>(ns);
    // Adding half a unit rounds the magnitude half up; the sign is applied afterwards.
    const std::uint64_t units = (magnitude + unit / 2) / unit;
    // A minus appears only when something is left after rounding: -4,000,000 ns gives -0.004, but
    // -400,000 ns gives 0.000.
    std::string text = negative && units != 0 ? "-" : "";
    text += std::to_string(units / perSecond);
    text += '.';
    std::string fraction = std::to_string(units % perSecond);
    // The fraction is padded on the left to exactly decimals digits, so 4 becomes 004.
    text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += fraction;
    return text;
}

std::string formatRow(const Row &row, std::size_t columns) {
    std::string line;
    line.reserve(128);
    appendField(line, row.participant.empty() ? std::string() : "sub-" + row.participant);
    appendField(line, row.session);
    appendField(line, row.launch);
    appendInt(line, row.run);
    appendInt(line, row.position);
    appendInt(line, row.level);
    appendField(line, stimuli::pictureFileName(row.level));
    appendField(line, responseText(row.response));
    appendField(line, keyText(row.response == Response::PassedOver ? std::nullopt : row.key));
    appendField(line, row.onset ? formatSeconds(*row.onset, 6) : std::string());
    appendField(line, row.onset && row.responseTime && row.response != Response::PassedOver
                          ? formatSeconds(*row.responseTime)
                          : std::string());
    const auto count = [](std::optional<std::uint64_t> value) {
        return value ? std::to_string(*value) : std::string();
    };
    appendField(line, count(row.frame));
    appendField(line, count(row.lateFrames));
    // The earlier columns are the first ones: cut after the last wanted.
    std::size_t fields = 1;
    // fields counts the fields reached. With columns 3, the third tab makes it 4 and the line is
    // cut there, keeping three fields; 0 or 1 keeps only the first.
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '\t' && ++fields > columns) {
            line.resize(at);
            break;
        }
    }
    line += '\n';
    return line;
}

} // namespace ombrevast::record
