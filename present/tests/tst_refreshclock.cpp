// The refresh grid learnt from simulated servers whose refresh is known: a
// display refreshing at a set rate, reported the way an X server reports it.
// Xvfb stamps a refresh when its millisecond timer fires, up to a millisecond
// early and, on a busy machine, a few milliseconds late; a server with a real
// display takes the kernel's stamp of the vertical blank, within microseconds
// however late it sends it. Refreshes nobody asked about are missing.
#include "present/refreshclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using ombrevast::present::Refresh;
using ombrevast::present::RefreshClock;

struct Display {
    const char *name;
    double intervalUs;
    std::uint64_t firstUst; // the server's clock at the first refresh
    bool timerStamps;       // Xvfb's; else the kernel's
};

// A minute of reports.
// `lateShare` of the stamps are late by 2 to 4 ms; with `spell`, the server
// is busy for the last ten seconds and every stamp then is late by up to 8 ms.
RefreshClock observe(const Display &display, std::uint32_t seed, double lateShare,
                     double missingShare, bool spell = false) {
    std::mt19937 random(seed);
    const double scatter = display.timerStamps ? 1000.0 : 20.0;
    std::uniform_real_distribution<double> early(-scatter, 0.0), late(2000.0, 4000.0),
        busy(0.0, 8000.0), chance(0.0, 1.0);
    if (!display.timerStamps)
        lateShare = 0, spell = false;
    RefreshClock clock;
    const auto count = static_cast<std::uint64_t>(60e6 / display.intervalUs);
    for (std::uint64_t msc = 1000; msc < 1000 + count; ++msc) {
        if (chance(random) < missingShare)
            continue;
        const double since = static_cast<double>(msc - 1000) * display.intervalUs;
        double ust = static_cast<double>(display.firstUst) + since + early(random);
        if (chance(random) < lateShare)
            ust += late(random);
        if (spell && since >= 50e6)
            ust += busy(random);
        clock.add({msc, static_cast<std::uint64_t>(std::llround(ust))});
    }
    return clock;
}

class KnownDisplays : public testing::TestWithParam<Display> {};

TEST_P(KnownDisplays, RateToThreeDecimals) {
    const Display &display = GetParam();
    const double truth = 1e6 / display.intervalUs;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const RefreshClock clean = observe(display, seed, 0.0, 0.0);
        const RefreshClock busy = observe(display, seed, 0.15, 0.3);
        const RefreshClock spell = observe(display, seed, 0.15, 0.3, true);
        ASSERT_TRUE(clean.rateHz() && busy.rateHz() && spell.rateHz());
        EXPECT_NEAR(*clean.rateHz(), truth, 0.0005) << "seed " << seed;
        EXPECT_NEAR(*busy.rateHz(), truth, 0.0005) << "seed " << seed << ", busy";
        EXPECT_NEAR(*spell.rateHz(), truth, 0.0005) << "seed " << seed << ", busy spell";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, KnownDisplays,
    testing::Values(Display{"Xvfb60", 16666.0, 400'000'000, true},
                    // Xvfb -fakescreenfps 50.
                    Display{"Xvfb50", 20000.0, 400'000'000, true},
                    // Eleven days of uptime: the fit must not lose precision.
                    Display{"Xvfb60LongUptime", 16666.0, 950'400'000'000, true},
                    Display{"Ntsc5994", 1001e6 / 60000.0, 400'000'000, false},
                    Display{"Hz144", 1e6 / 144.0, 400'000'000, false}),
    [](const testing::TestParamInfo<Display> &info) { return info.param.name; });

TEST(RefreshClock, NeedsTwoRefreshes) {
    RefreshClock clock;
    EXPECT_FALSE(clock.rateHz());
    EXPECT_FALSE(clock.reachedBy(1000));
    clock.add({10, 1'000'000});
    EXPECT_FALSE(clock.rateHz());
    // With no rate the count stays at the last one reported.
    EXPECT_EQ(clock.reachedBy(2'000'000), 10u);
    clock.add({12, 1'040'000});
    ASSERT_TRUE(clock.rateHz());
    EXPECT_DOUBLE_EQ(*clock.rateHz(), 50.0);
}

TEST(RefreshClock, IgnoresReportsThatDoNotMoveOn) {
    RefreshClock clock;
    clock.add({10, 1'000'000});
    clock.add({11, 1'020'000});
    // A second report of the same refresh (a skipped picture's and the
    // shown one's), and a stale one.
    clock.add({11, 1'020'500});
    clock.add({9, 980'000});
    EXPECT_EQ(clock.last()->msc, 11u);
    EXPECT_EQ(clock.last()->ust, 1'020'000u);
    EXPECT_DOUBLE_EQ(*clock.rateHz(), 50.0);
}

TEST(RefreshClock, StartsAgainOnANewDisplay) {
    RefreshClock clock;
    clock.add({10, 1'000'000});
    clock.add({11, 1'020'000});
    // A larger count at an earlier time: not the same display's grid.
    clock.add({500, 900'000});
    EXPECT_FALSE(clock.rateHz());
    EXPECT_EQ(clock.last()->msc, 500u);
}

// Extrapolated only once a refresh is a quarter overdue, so a late report
// never makes the count run ahead of the display.
TEST(RefreshClock, CountsARefreshOnceAQuarterOverdue) {
    RefreshClock clock;
    for (std::uint64_t msc = 0; msc <= 10; ++msc)
        clock.add({100 + msc, 1'000'000 + msc * 20'000});
    const std::uint64_t last = 1'200'000; // refresh 110
    const struct {
        std::uint64_t after;
        std::uint64_t reached;
    } cases[] = {{0, 110},      {10'000, 110}, {20'000, 110}, {24'000, 110},
                 {26'000, 111}, {44'000, 111}, {46'000, 112}, {206'000, 120}};
    for (const auto &c : cases)
        EXPECT_EQ(*clock.reachedBy(last + c.after), c.reached) << c.after << " us after";
}

} // namespace
