#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace ombrevast::present {

// The flags of a wp_presentation_feedback's presented event, as the
// presentation-time protocol numbers them.
enum FeedbackFlag : std::uint32_t {
    kFeedbackVsync = 0x1,
    kFeedbackHwClock = 0x2,
    kFeedbackHwCompletion = 0x4,
    kFeedbackZeroCopy = 0x8,
};

// The flags' names as the protocol has them, lower case ("vsync",
// "hw_completion"), in the order of their values.
std::vector<std::string> feedbackFlagList(std::uint32_t flags);
// The same separated by ", "; "none" for none.
std::string feedbackFlagNames(std::uint32_t flags);
// A clock's name as <time.h> spells it ("CLOCK_MONOTONIC"), or its number.
std::string clockName(clockid_t clock);

// What the compositor said of one commit of the stimulus surface.
struct WaylandFeedback {
    // The commit's number, from the program.
    std::uint32_t serial = 0;
    // False: discarded, replaced before any refresh showed it.
    bool presented = false;
    // When it turned into light, in nanoseconds of the compositor's clock.
    std::int64_t presentedNs = 0;
    // The compositor's prediction of the next refresh after it, in
    // nanoseconds; 0 when it has none.
    std::uint32_t refreshNs = 0;
    // The output's vertical retrace counter; 0 when it has none.
    std::uint64_t seq = 0;
    std::uint32_t flags = 0;
    // When the program committed it, in nanoseconds of the compositor's clock.
    std::int64_t committedNs = 0;
};

// Reads a compositor's clock and carries its times to the program's own
// (CLOCK_MONOTONIC, which std::chrono::steady_clock reads). The same clock
// needs nothing; another is set beside the program's by reading both, the
// compositor's bracketed by two readings of the program's, the narrowest of
// a few brackets, at each conversion: a time from a few milliseconds ago
// moves by no more than the clocks' drift over that while.
class ClockConversion {
public:
    explicit ClockConversion(clockid_t compositorClock)
        : m_clock(compositorClock) {}

    clockid_t clock() const { return m_clock; }
    // Nanoseconds of the compositor's clock now.
    std::int64_t compositorNow() const;
    // A time of the compositor's clock in nanoseconds of the program's.
    std::int64_t toProgram(std::int64_t compositorNs) const;

    static std::int64_t read(clockid_t clock);

private:
    clockid_t m_clock;
};

// What one commit became, for its row.
struct WaylandOnset {
    bool shown = false;
    // Nanoseconds of the compositor's clock.
    std::int64_t presentedNs = 0;
    // The display's refresh count: the compositor's retrace counter where it
    // says the picture was locked to the display's retrace (VSYNC); else
    // counted from the previous picture's in whole refreshes of its
    // `refresh` (headless mutter's `seq` counts the surface's own presented
    // commits, 1, 2, 3..., not refreshes). Empty when neither can be known.
    std::optional<std::uint64_t> frame;
    // The refreshes that went by after the first one to begin after the
    // commit, before the one that showed the picture: on the display's grid
    // (the previous picture's) where the compositor says the picture was
    // locked to its retrace (VSYNC); else, and for the first picture, the
    // whole refreshes from the commit to the presentation (a software-timed
    // compositor keeps no grid while it idles). Empty without a refresh
    // time.
    std::optional<std::uint64_t> lateFrames;
    std::uint32_t flags = 0;
};

// The feedback of one launch's stimulus, in the order of its commits: each
// one's frame and late frames, and what the launch's feedback says as a
// whole.
class WaylandTimeline {
public:
    WaylandOnset add(const WaylandFeedback &feedback);

    // Onsets count as locked to the display when every presented feedback
    // had VSYNC and HW_COMPLETION set; not before any was presented.
    bool displayLocked() const { return m_presented > 0 && m_lockedSoFar; }
    // Every flag seen on any presented feedback, and those set on all.
    std::uint32_t flagsSeen() const { return m_flagsAny; }
    std::uint32_t flagsAlways() const { return m_presented ? m_flagsAll : 0; }
    std::uint32_t presented() const { return m_presented; }
    std::uint32_t discarded() const { return m_discarded; }
    // The latest refresh time the compositor gave, in nanoseconds.
    std::optional<std::uint32_t> refreshNs() const { return m_refreshNs; }

private:
    std::uint32_t m_presented = 0;
    std::uint32_t m_discarded = 0;
    bool m_lockedSoFar = true;
    std::uint32_t m_flagsAny = 0;
    std::uint32_t m_flagsAll = ~0u;
    std::optional<std::uint32_t> m_refreshNs;
    // The previous presented picture's time and frame.
    std::optional<std::int64_t> m_lastNs;
    std::optional<std::uint64_t> m_lastFrame;
};

// A key's time as the compositor stamps it (32-bit milliseconds of its
// presentation clock, as mutter and weston give it) in full, against the
// compositor's clock now; empty when it does not lie in the last minute, that
// is when the compositor's key times are not its presentation clock's.
std::optional<std::int64_t> keyTimeNs(std::uint32_t keyMs, std::int64_t compositorNowNs);

} // namespace ombrevast::present
