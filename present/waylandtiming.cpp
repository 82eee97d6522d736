#include "present/waylandtiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ombrevast::present {

std::vector<std::string> feedbackFlagList(std::uint32_t flags) {
    static constexpr struct {
        std::uint32_t flag;
        const char *name;
    } kNames[] = {{kFeedbackVsync, "vsync"},
                  {kFeedbackHwClock, "hw_clock"},
                  {kFeedbackHwCompletion, "hw_completion"},
                  {kFeedbackZeroCopy, "zero_copy"}};
    std::vector<std::string> names;
    for (const auto &[flag, name] : kNames)
        if (flags & flag)
            names.emplace_back(name);
    return names;
}

std::string feedbackFlagNames(std::uint32_t flags) {
    std::string joined;
    for (const std::string &name : feedbackFlagList(flags))
        joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

std::string clockName(clockid_t clock) {
    switch (clock) {
    case CLOCK_REALTIME:
        return "CLOCK_REALTIME";
    case CLOCK_MONOTONIC:
        return "CLOCK_MONOTONIC";
    case CLOCK_MONOTONIC_RAW:
        return "CLOCK_MONOTONIC_RAW";
    case CLOCK_BOOTTIME:
        return "CLOCK_BOOTTIME";
    default:
        return "clock " + std::to_string(clock);
    }
}

std::int64_t ClockConversion::read(clockid_t clock) {
    timespec now{};
    if (::clock_gettime(clock, &now) != 0)
        return 0;
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t ClockConversion::compositorNow() const {
    return read(m_clock);
}

std::int64_t ClockConversion::toProgram(std::int64_t compositorNs) const {
    if (m_clock == CLOCK_MONOTONIC)
        return compositorNs;
    std::int64_t narrowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t offset = 0;
    for (int i = 0; i < 5; ++i) {
        const std::int64_t before = read(CLOCK_MONOTONIC);
        const std::int64_t theirs = read(m_clock);
        const std::int64_t after = read(CLOCK_MONOTONIC);
        if (after - before < narrowest) {
            narrowest = after - before;
            offset = before + (after - before) / 2 - theirs;
        }
    }
    return compositorNs + offset;
}

WaylandOnset WaylandTimeline::add(const WaylandFeedback &feedback) {
    WaylandOnset onset;
    onset.flags = feedback.flags;
    if (!feedback.presented) {
        ++m_discarded;
        return onset;
    }
    onset.shown = true;
    onset.presentedNs = feedback.presentedNs;
    ++m_presented;
    m_flagsAny |= feedback.flags;
    m_flagsAll &= feedback.flags;
    const std::uint32_t locked = kFeedbackVsync | kFeedbackHwCompletion;
    if ((feedback.flags & locked) != locked)
        m_lockedSoFar = false;
    if (feedback.refreshNs)
        m_refreshNs = feedback.refreshNs;
    const std::optional<double> refresh =
        feedback.refreshNs ? std::optional<double>(feedback.refreshNs) : std::nullopt;

    if ((feedback.flags & kFeedbackVsync) && feedback.seq) {
        onset.frame = feedback.seq;
    } else if (refresh) {
        if (m_lastNs && m_lastFrame) {
            const double refreshes =
                std::round(static_cast<double>(feedback.presentedNs - *m_lastNs) / *refresh);
            onset.frame = *m_lastFrame + static_cast<std::uint64_t>(std::max(0.0, refreshes));
        } else {
            onset.frame = 1;
        }
    }
    if (refresh) {
        const double committed = static_cast<double>(feedback.committedNs);
        const double at = static_cast<double>(feedback.presentedNs);
        double late = 0;
        if (m_lastNs && (feedback.flags & kFeedbackVsync)) {
            // The display's retrace keeps its grid while the compositor
            // waits: the first refresh to begin after the commit, on the
            // grid of the previous picture's; the late ones after it
            // rounded, so that the stamps' scatter costs nothing.
            const double last = static_cast<double>(*m_lastNs);
            const double first =
                last + std::max(1.0, std::ceil((committed - last) / *refresh)) * *refresh;
            late = std::round((at - first) / *refresh);
        } else {
            // No grid to go by: a compositor on a software timer (headless
            // mutter, weston) starts its cycle afresh at any moment after an
            // idle while. Its first refresh after the commit lies within a
            // refresh of it, so the whole refreshes between are the late
            // ones.
            late = std::floor((at - committed) / *refresh);
        }
        onset.lateFrames = static_cast<std::uint64_t>(std::max(0.0, late));
    }
    m_lastNs = feedback.presentedNs;
    m_lastFrame = onset.frame;
    return onset;
}

std::optional<std::int64_t> keyTimeNs(std::uint32_t keyMs, std::int64_t compositorNowNs) {
    if (compositorNowNs <= 0)
        return std::nullopt;
    const auto nowMs = static_cast<std::uint64_t>(compositorNowNs / 1'000'000);
    // The stamp's low 32 bits, unwrapped to the latest moment not after now
    // (with a millisecond for the truncation of both).
    const std::uint64_t ahead = nowMs + 1;
    const std::uint64_t full = ahead - ((ahead - keyMs) & 0xffffffffu);
    if (ahead - full > 60'000)
        return std::nullopt;
    return static_cast<std::int64_t>(full) * 1'000'000;
}

} // namespace ombrevast::present
