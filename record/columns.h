#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace ombrevast::record {

// One column of the record: its name in the header and how the sidecar
// describes it. The table of these is the one place both are made from.
struct Column {
    std::string_view name;
    std::string_view longName;
    std::string_view description;
    // Value and meaning, for a column of a few fixed values; empty otherwise.
    std::span<const std::pair<std::string_view, std::string_view>> levels;
    // Empty for a column without units.
    std::string_view units;
};

// Every column, in the order of the file.
std::span<const Column> columns();

// How many columns the records of earlier versions have: the first ones, up
// to response_time. Such a record goes on in its own columns.
inline constexpr std::size_t kEarlierColumnCount = 11;

// The header line, with its newline: the names of the first `count` columns
// (all of them by default) separated by tabs.
std::string headerLine(std::size_t count = static_cast<std::size_t>(-1));

} // namespace ombrevast::record
