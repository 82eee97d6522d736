#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrevast::record {

// The answer of one step.
enum class Response { Yes, No, PassedOver };

// One step of a run that ended with an answer or a pass-over: one line of
// the record.
struct Row {
    std::string participant; // the label, without sub-
    std::string session;     // the label, without ses-; empty for none
    std::string launch;      // ISO 8601, see launchtime.h
    int run = 0;             // 1, 2, ... within the record, across launches
    int position = 0;        // 1..13
    int level = 0;           // 0..60, percent of the photograph
    Response response = Response::PassedOver;
    // The character typed; none for a pass-over.
    std::optional<char32_t> key;
    // From the launch to the picture's appearance (written to the
    // microsecond); none when it is not known.
    std::optional<std::chrono::nanoseconds> onset;
    // From the appearance to the key (to the millisecond); none for a
    // pass-over or without onset.
    std::optional<std::chrono::nanoseconds> responseTime;
    // The refresh count at which the picture appeared, and how many
    // refreshes after the one aimed at; none where not presented.
    std::optional<std::uint64_t> frame;
    std::optional<std::uint64_t> lateFrames;
};

// The missing value, as BIDS writes it.
inline constexpr std::string_view notAvailable = "n/a";

// Seconds with exactly `decimals` decimals (1 to 9), rounded to the nearest
// unit of the last ("1.250", "-0.004"); independent of the C locale.
std::string formatSeconds(std::chrono::nanoseconds duration, int decimals = 3);

// The row as one line of the file, tab-separated, with its newline. No field
// ever holds a tab, a line break or another control character; an empty
// field is written n/a.
// Only the first `columns` columns, for a record of an earlier version.
std::string formatRow(const Row &row, std::size_t columns = static_cast<std::size_t>(-1));

} // namespace ombrevast::record
