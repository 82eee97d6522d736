#include "columns.h"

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

constexpr std::array<Column, 11> table{{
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
     "Seconds from the launch to the moment the program had finished painting the picture into "
     "its window: the return of the picture's first paint after it was set, read on a monotonic "
     "clock. Under X11, where the program keeps the pictures on the X server, it is the moment "
     "the request to show the server's copy had been sent; the server copies it next, before "
     "anything asked of it later. The window system's composition and the screen's refresh come "
     "after it, so the picture reaches the screen somewhat later (typically up to one refresh, "
     "about 17 ms at 60 Hz). n/a when the step ended before the picture had been painted.",
     {},
     "s"},
    {"response_time",
     "Response time",
     "Seconds, to the millisecond, from onset to the moment the program handled the key press "
     "(the key event reaching the window, on the same clock). The time the key took through the "
     "keyboard, the operating system and the window system is included and the screen's delay "
     "after onset is not taken off, so this is a little longer than the participant's own "
     "response time. n/a for a passed-over picture and when onset is n/a.",
     {},
     "s"},
}};

} // namespace

std::span<const Column> columns() {
    return table;
}

std::string headerLine() {
    std::string line;
    for (const Column &column : table) {
        if (!line.empty())
            line += '\t';
        line += column.name;
    }
    line += '\n';
    return line;
}

} // namespace ombrevast::record
