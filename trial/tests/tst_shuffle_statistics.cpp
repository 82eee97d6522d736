// The presentation order must be a uniform random permutation: every level
// equally likely at every position, and the draw count of rejection sampling
// as theory predicts.
#include "trial/clockrandom.h"
#include "trial/tests/recordingview.h"
#include "trial/trialsequence.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace ombrevast::trial;

namespace {

class CountingRandom final : public RandomSource {
public:
    explicit CountingRandom(std::uint32_t seed)
        : m_inner(seed) {}
    void randomize() override {}
    int random(int range) override {
        ++draws;
        return m_inner.random(range);
    }
    long long draws = 0;

private:
    SeededRandom m_inner;
};

// Upper critical value of the chi-square distribution (Wilson-Hilferty).
double chiSquareCritical(double degrees, double z) {
    const double a = 2.0 / (9.0 * degrees);
    return degrees * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

TEST(ShuffleStatistics, EveryShuffleIsAPermutationAndAllPlacementsAreEquallyLikely) {
    constexpr int shuffles = 100'000;
    fakes::RecordingView view;
    CountingRandom random(20170416);
    TrialSequence sequence(view, random);

    std::array<std::array<long long, 14>, 14> counts{};
    for (int s = 0; s < shuffles; ++s) {
        sequence.shuffle();
        std::array<bool, 14> seen{};
        for (int p = 1; p <= 13; ++p) {
            const int level = sequence.order()[p];
            ASSERT_GE(level, 1);
            ASSERT_LE(level, 13);
            ASSERT_FALSE(seen[level]) << "level " << level << " twice in shuffle " << s;
            seen[level] = true;
            ++counts[p][level];
        }
    }

    const double expected = shuffles / 13.0;
    double chi = 0;
    for (int p = 1; p <= 13; ++p)
        for (int level = 1; level <= 13; ++level)
            chi += std::pow(counts[p][level] - expected, 2) / expected;
    // Rows and columns both sum to the shuffle count: (13 - 1)^2 degrees of freedom.
    // z = 3.09 is the one-in-a-thousand tail.
    EXPECT_LT(chi, chiSquareCritical(144, 3.09));

    // Position i waits for one of the 14 - i unused levels: a geometric number
    // of draws with success chance m / 13, where m levels are left.
    double mean = 0, variance = 0;
    for (int m = 1; m <= 13; ++m) {
        const double q = m / 13.0;
        mean += 1 / q;
        variance += (1 - q) / (q * q);
    }
    const double observed = static_cast<double>(random.draws) / shuffles;
    const double standardError = std::sqrt(variance / shuffles);
    EXPECT_NEAR(observed, mean, 4 * standardError);
    EXPECT_NEAR(mean, 41.34, 0.01);
}

TEST(ShuffleStatistics, ClockSeedingGivesDifferentOrdersOnDifferentStarts) {
    // Two windows started one after the other must not repeat one order.
    fakes::RecordingView firstView, secondView;
    ClockRandom first, second;
    TrialSequence a(firstView, first), b(secondView, second);
    a.start();
    b.start();
    int same = 0;
    for (int p = 1; p <= 13; ++p)
        same += a.order()[p] == b.order()[p];
    EXPECT_LT(same, 13);
}

} // namespace
