// The Wayland presentation feedback turned into rows' frames and late frames,
// the display-locked rule, key times and the compositor's clock carried to
// the program's, driven by scripted feedback.
#include "present/waylandtiming.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ombrevast::present;

namespace {

constexpr std::uint32_t kRefresh = 16'666'667; // 60 Hz
constexpr std::uint32_t kLocked = kFeedbackVsync | kFeedbackHwCompletion;

WaylandFeedback presented(std::int64_t committedNs, std::int64_t atNs, std::uint32_t flags,
                          std::uint64_t seq = 0, std::uint32_t refresh = kRefresh) {
    WaylandFeedback f;
    f.presented = true;
    f.committedNs = committedNs;
    f.presentedNs = atNs;
    f.flags = flags;
    f.seq = seq;
    f.refreshNs = refresh;
    return f;
}

WaylandFeedback discarded() {
    return WaylandFeedback{};
}

} // namespace

struct RuleCase {
    const char *name;
    std::vector<WaylandFeedback> feedback;
    bool locked;
};

class DisplayLockedRule : public testing::TestWithParam<RuleCase> {};

TEST_P(DisplayLockedRule, EveryPresentedFeedbackNeedsVsyncAndHwCompletion) {
    WaylandTimeline timeline;
    for (const WaylandFeedback &f : GetParam().feedback)
        timeline.add(f);
    EXPECT_EQ(timeline.displayLocked(), GetParam().locked);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptedFeedback, DisplayLockedRule,
    testing::Values(
        RuleCase{"NothingPresented", {}, false},
        RuleCase{"OnlyDiscarded", {discarded(), discarded()}, false},
        RuleCase{"AllLocked", {presented(0, 1, kLocked, 1), presented(0, 2, kLocked, 2)}, true},
        RuleCase{"AllLockedWithHwClockAndZeroCopy",
                 {presented(0, 1, kLocked | kFeedbackHwClock | kFeedbackZeroCopy, 5)},
                 true},
        // A discarded commit says nothing of the display.
        RuleCase{"LockedBesideDiscarded", {presented(0, 1, kLocked, 1), discarded()}, true},
        // Headless mutter: HW_COMPLETION alone.
        RuleCase{
            "HwCompletionAlone",
            {presented(0, 1, kFeedbackHwCompletion, 1), presented(0, 2, kFeedbackHwCompletion, 2)},
            false},
        // Weston headless: no flags.
        RuleCase{"NoFlags", {presented(0, 1, 0)}, false},
        RuleCase{"VsyncAlone", {presented(0, 1, kFeedbackVsync, 1)}, false},
        // One feedback of many without VSYNC is enough to lose it.
        RuleCase{"OneOfManyNotLocked",
                 {presented(0, 1, kLocked, 1), presented(0, 2, kFeedbackHwCompletion, 2),
                  presented(0, 3, kLocked, 3)},
                 false}),
    [](const testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

TEST(WaylandTimeline, FlagsSeenAndAlways) {
    WaylandTimeline timeline;
    timeline.add(presented(0, 1, kLocked | kFeedbackZeroCopy, 1));
    timeline.add(discarded());
    timeline.add(presented(0, 2, kLocked, 2));
    EXPECT_EQ(timeline.flagsSeen(), kLocked | kFeedbackZeroCopy);
    EXPECT_EQ(timeline.flagsAlways(), kLocked);
    EXPECT_EQ(timeline.presented(), 2u);
    EXPECT_EQ(timeline.discarded(), 1u);
    EXPECT_EQ(feedbackFlagNames(timeline.flagsSeen()), "vsync, hw_completion, zero_copy");
    EXPECT_EQ(feedbackFlagNames(0), "none");
}

// A display's retrace counter is the frame where the compositor says the
// picture was locked to it; a software-timed compositor's seq (headless
// mutter counts the frames it drew) is not, and the frames are counted from
// the refresh instead.
TEST(WaylandTimeline, FrameIsSeqOnlyWhenLockedToTheRetrace) {
    WaylandTimeline locked;
    const WaylandOnset a = locked.add(presented(0, 1'000'000'000, kLocked, 600));
    const WaylandOnset b = locked.add(presented(0, 1'000'000'000 + 21 * kRefresh, kLocked, 621));
    EXPECT_EQ(a.frame, 600u);
    EXPECT_EQ(b.frame, 621u);

    // Twenty-one refreshes apart, but mutter drew only three frames between.
    WaylandTimeline timed;
    const std::int64_t t0 = 5'000'000'000;
    const WaylandOnset c = timed.add(presented(t0, t0 + 4'000'000, kFeedbackHwCompletion, 40));
    // Stamped 1.4 ms late by the compositor's timer: still 21 refreshes.
    const WaylandOnset d = timed.add(presented(
        t0, t0 + 4'000'000 + 21 * std::int64_t(kRefresh) + 1'400'000, kFeedbackHwCompletion, 43));
    ASSERT_TRUE(c.frame && d.frame);
    EXPECT_EQ(*d.frame - *c.frame, 21u);
}

TEST(WaylandTimeline, NoRefreshNoFrame) {
    WaylandTimeline timeline;
    const WaylandOnset onset = timeline.add(presented(0, 1'000'000, 0, 0, 0));
    EXPECT_TRUE(onset.shown);
    EXPECT_FALSE(onset.frame);
    EXPECT_FALSE(onset.lateFrames);
}

TEST(WaylandTimeline, DiscardedIsNotShown) {
    WaylandTimeline timeline;
    const WaylandOnset onset = timeline.add(discarded());
    EXPECT_FALSE(onset.shown);
    EXPECT_FALSE(onset.frame);
    EXPECT_FALSE(onset.lateFrames);
}

struct LateCase {
    const char *name;
    // Whether a picture presented at refresh 0 went before, whose grid
    // places this one where the display keeps it; else it is the launch's
    // first.
    bool afterPicture;
    // The feedback's flags: VSYNC (the display's grid) or HW_COMPLETION
    // alone (headless mutter's software timer, no grid while it idles).
    std::uint32_t flags;
    // The commit's time and when it was presented, in refreshes after
    // refresh 0 began.
    double commitAfter;
    double presentedAfter;
    std::uint64_t late;
};

class LateFrames : public testing::TestWithParam<LateCase> {};

// On a display's grid of refreshes at k * R a commit during refresh k is
// first reachable at refresh k + 1: a later picture locked to the retrace
// counts on the previous picture's grid, whose stamps may stray by a
// fraction of a millisecond either way. The launch's first picture, and any
// from a compositor on a software timer, which starts its cycle afresh after
// an idle while, count whole refreshes from the commit.
TEST_P(LateFrames, WholeRefreshesAfterTheFirstToBeginAfterTheCommit) {
    const double r = kRefresh;
    const std::int64_t base = 10'000'000'000;
    WaylandTimeline timeline;
    const LateCase &c = GetParam();
    if (c.afterPicture)
        timeline.add(presented(base - 2 * kRefresh, base, c.flags, 0));
    const WaylandOnset onset =
        timeline.add(presented(base + std::int64_t(c.commitAfter * r),
                               base + std::int64_t(c.presentedAfter * r), c.flags, 0));
    ASSERT_TRUE(onset.lateFrames && onset.frame);
    EXPECT_EQ(*onset.lateFrames, c.late);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, LateFrames,
    testing::Values(LateCase{"FirstEarlyInTheRefreshOnTime", false, kLocked, 0.05, 1.0, 0},
                    LateCase{"FirstLateInTheRefreshOnTime", false, kLocked, 0.95, 1.0, 0},
                    LateCase{"FirstOneLate", false, kLocked, 0.5, 2.0, 1},
                    LateCase{"FirstJustMissedIsOneLate", false, kLocked, 0.95, 2.0, 1},
                    LateCase{"FirstThreeLate", false, kLocked, 0.2, 4.0, 3},
                    LateCase{"FirstStampedEarlyOnTime", false, kLocked, 0.05, 0.98, 0},
                    LateCase{"FirstStampedEarlyOneLate", false, kLocked, 0.05, 1.98, 1},
                    LateCase{"OnTime", true, kLocked, 20.5, 21.0, 0},
                    LateCase{"OnTimeStampedLate", true, kLocked, 20.05, 21.09, 0},
                    LateCase{"OnTimeStampedEarly", true, kLocked, 20.3, 20.94, 0},
                    LateCase{"OneLateStampedLate", true, kLocked, 20.95, 22.1, 1},
                    LateCase{"TwoLate", true, kLocked, 20.2, 23.0, 2},
                    // Headless mutter after an idle while: its cycle restarted off the
                    // previous picture's grid, 0.6 of a refresh after the commit, is
                    // the first it could take (the grid would make it one late).
                    LateCase{"SoftwareTimerRestartedOnTime", true, kFeedbackHwCompletion, 20.95,
                             21.55, 0},
                    LateCase{"SoftwareTimerOnTime", true, kFeedbackHwCompletion, 20.05, 21.0, 0},
                    LateCase{"SoftwareTimerOneLate", true, kFeedbackHwCompletion, 20.3, 21.5, 1},
                    // A compositor that drew for seven refreshes' time (software
                    // rendering on a busy machine).
                    LateCase{"SoftwareTimerStalled", true, kFeedbackHwCompletion, 20.0, 27.7, 7},
                    LateCase{"NoFlagsFirstOnTime", false, 0, 0.5, 1.4, 0}),
    [](const testing::TestParamInfo<LateCase> &info) { return std::string(info.param.name); });

TEST(KeyTime, UnwrappedAgainstTheCompositorsClock) {
    const std::int64_t now = 7'000'123'456'789; // 7000 s
    // 250 ms ago.
    EXPECT_EQ(keyTimeNs(static_cast<std::uint32_t>(6'999'873), now), 6'999'873'000'000);
    // The same millisecond as now.
    EXPECT_EQ(keyTimeNs(static_cast<std::uint32_t>(7'000'123), now), 7'000'123'000'000);
    // Across the 32-bit wrap: now just past 2^32 ms.
    const std::int64_t past = (std::int64_t(1) << 32) * 1'000'000 + 5'000'000'000;
    const auto wrapped = static_cast<std::uint32_t>((std::int64_t(1) << 32) - 1000);
    EXPECT_EQ(keyTimeNs(wrapped, past), ((std::int64_t(1) << 32) - 1000) * 1'000'000);
    // Another clock's stamp (days away, or ahead of now): not usable.
    EXPECT_FALSE(keyTimeNs(static_cast<std::uint32_t>(1'000), now));
    EXPECT_FALSE(keyTimeNs(static_cast<std::uint32_t>(7'000'200), now));
}

// The conversion's truth is the kernel's: a time of the other clock read
// between two readings of the program's must land between them.
TEST(ClockConversion, AnotherClockLandsBetweenTheProgramsReadings) {
    for (const clockid_t clock : {CLOCK_MONOTONIC_RAW, CLOCK_REALTIME, CLOCK_BOOTTIME}) {
        const ClockConversion conversion(clock);
        const std::int64_t before = ClockConversion::read(CLOCK_MONOTONIC);
        const std::int64_t theirs = conversion.compositorNow();
        const std::int64_t after = ClockConversion::read(CLOCK_MONOTONIC);
        const std::int64_t converted = conversion.toProgram(theirs);
        // The bracket's width plus the conversion's own bracket.
        const std::int64_t slack = 200'000;
        EXPECT_GE(converted, before - slack) << clockName(clock);
        EXPECT_LE(converted, after + slack) << clockName(clock);
    }
    EXPECT_EQ(ClockConversion(CLOCK_MONOTONIC).toProgram(42), 42);
    EXPECT_EQ(clockName(CLOCK_MONOTONIC_RAW), "CLOCK_MONOTONIC_RAW");
}
