#include "record/columns.h"

#include <algorithm>
#include <array>

namespace ombrevast::record {

namespace {

using Level = std::pair<std::string_view, std::string_view>;

constexpr std::array<Level, 3> responseLevels{{
    {"Y", "the strawberries looked cyan (the Y key)"},
    {"N", "the strawberries did not look cyan (the N key)"},
    {"n/a", "no answer: the picture was passed over with the start button (click, Enter or "
            "Space)"},
}};

constexpr std::array<Level, 5> keyLevels{{
    {"Y", "capital Y"},
    {"y", "small y"},
    {"N", "capital N"},
    {"n", "small n"},
    {"n/a", "no key: the picture was passed over with the start button"},
}};

constexpr std::array<Column, 13> table{{
    {"participant_id",
     "Participant",
     "The participant, as sub- followed by the participant label given at start.",
     {},
     {}},
    {"session", "Session", "The session label given at start, or n/a when none was given.", {}, {}},
    {"launch",
     "Launch time",
     "When the program was started for these rows: local date and time in ISO 8601 with "
     "milliseconds and the offset from UTC. Rows with the same value come from one launch.",
     {},
     {}},
    {"run",
     "Run",
     "The run of this participant and session: 1 for the first run in this file, then 2, 3, "
     "..., counted on across launches (a launch goes on after the highest run in the file, "
     "also after a crash), so that each number names one run. Rows written by version 1.0 of "
     "the program counted from 1 in each launch; their launch column tells those runs apart.",
     {},
     {}},
    {"position",
     "Position in the run",
     "Where in the run's random order the picture was shown, 1 to 13.",
     {},
     {}},
    {"level",
     "Stimulus level",
     "The share of the photograph in its mix with pure red, in percent: 0 (nothing but red) to "
     "60 in steps of 5. The mix is made in linear light.",
     {},
     "percent"},
    {"stim_file",
     "Stimulus picture",
     "The name of the picture shown, Image<level in two digits>.bmp, as the program's pictures "
     "are named.",
     {},
     {}},
    {"response", "Response", "The answer given to the picture.", responseLevels, {}},
    {"key",
     "Key",
     "The character the participant typed for the answer, as typed (capital or small).",
     keyLevels,
     {}},
    {"onset",
     "Onset",
     "Seconds, to the microsecond, from the launch (when the window was first shown) to the "
     "picture's appearance. Under X11 with the Present extension it is the X server's own time "
     "of the refresh at which the picture appeared (its PresentCompleteNotify), on this "
     "machine's monotonic clock; a compositing manager, XWayland or Wayland may show it up to "
     "one refresh later (the sidecar's Timing says which applied). Elsewhere (no "
     "Present, a scaled desktop, a remote display) it is the moment the program had painted the "
     "picture, or sent the request to show the server's copy; the screen shows it up to one "
     "refresh later. n/a when the step ended before the picture had been painted, and for a "
     "picture another one replaced before any refresh showed it (never seen).",
     {},
     "s"},
    {"response_time",
     "Response time",
     "Seconds, to the millisecond, from onset to the key press. With the X server's onset it "
     "runs to the key event's own timestamp (when the X server took the key, in whole "
     "milliseconds of the same clock), so the program's own delays are not in it; the time "
     "through the keyboard and the operating system is. Elsewhere it runs to the moment the "
     "program handled the key. n/a for a passed-over picture and when onset is n/a.",
     {},
     "s"},
    {"frame",
     "Refresh count",
     "The display's refresh count (the X server's MSC) at which the picture appeared. n/a "
     "where the picture was not presented through the Present extension, and for a picture "
     "never seen.",
     {},
     {}},
    {"late_frames",
     "Late frames",
     "How many refreshes after the one the program aimed at the picture appeared: 0 when on "
     "time. n/a where frame is n/a.",
     {},
     {}},
}};

} // namespace

std::span<const Column> columns() {
    return table;
}

std::string headerLine(std::size_t count) {
    std::string line;
    for (const Column &column : std::span(table).first(std::min(count, table.size()))) {
        if (!line.empty())
            line += '\t';
        line += column.name;
    }
    line += '\n';
    return line;
}

} // namespace ombrevast::record
