// Data that cannot pin the curve down: a clear error where nothing can be
// fitted, a warning and an interval set by the prior where little can.
#include "fit/fitter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ombrevast::fit;

namespace {

std::vector<LevelCount> thirteenLevels(int yesPerLevel) {
    std::vector<LevelCount> counts;
    for (int level = 0; level <= 60; level += 5)
        counts.push_back({static_cast<double>(level), yesPerLevel, 20});
    return counts;
}

bool mentions(const FitResult &result, const std::string &text) {
    for (const Message &w : result.warnings) {
        if (w.english().find(text) != std::string::npos)
            return true;
    }
    return false;
}

FitOptions quick() {
    FitOptions options;
    options.simulations = 0;
    return options;
}

} // namespace

TEST(DegenerateData, AllYesPutsTheThresholdBelowTheLevelsWithAWarning) {
    const FitResult result = fitPsychometric(thirteenLevels(20), quick());
    EXPECT_TRUE(mentions(result, "every answer is Y")) << result.warnings.size();
    const auto [lo, hi] = result.parameters[Threshold].ci95();
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
    EXPECT_LT(hi, 10);
    EXPECT_GE(lo, -30); // the prior's edge, half the range below
    EXPECT_GT(hi - lo, 10);
}

TEST(DegenerateData, AllNoPutsTheThresholdAboveTheLevelsWithAWarning) {
    const FitResult result = fitPsychometric(thirteenLevels(0), quick());
    EXPECT_TRUE(mentions(result, "every answer is N"));
    const auto [lo, hi] = result.parameters[Threshold].ci95();
    EXPECT_GT(lo, 50);
    EXPECT_LE(hi, 90);
    EXPECT_GT(hi - lo, 10);
}

TEST(DegenerateData, TwoLevelsGiveAWideButFiniteInterval) {
    const FitResult result = fitPsychometric({{20, 3, 20}, {40, 17, 20}}, quick());
    const auto [lo, hi] = result.parameters[Threshold].ci95();
    EXPECT_LT(lo, 30);
    EXPECT_GT(hi, 30);
    EXPECT_LT(lo, result.parameters[Threshold].estimate);
    EXPECT_GT(hi, result.parameters[Threshold].estimate);
}

// Answers that pin nothing down: about half Y at every level, as guessing
// gives. The threshold's interval then spans more than the levels, and the
// estimates of a posterior this lopsided fall outside their own 68 %
// intervals: both are said.
TEST(DegenerateData, AnIntervalPastTheLevelsAndEstimatesOutsideTheirIntervalsAreWarnedOf) {
    const int yes[13] = {10, 9, 11, 10, 10, 9, 11, 10, 10, 11, 9, 10, 10};
    std::vector<LevelCount> counts;
    for (int i = 0; i < 13; ++i)
        counts.push_back({5.0 * i, yes[i], 20});
    const FitResult result = fitPsychometric(counts, quick());
    const auto [lo, hi] = result.parameters[Threshold].ci95();
    ASSERT_TRUE(lo < 0 || hi > 60) << lo << " to " << hi;
    EXPECT_TRUE(mentions(result, "95 % interval (")) << result.warnings.size();
    EXPECT_TRUE(mentions(result, "reaches past the tested levels (0 to 60)"));
    bool outside = false;
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterEstimate &p = result.parameters[d];
        const bool out = p.estimate < p.intervals[0].first || p.estimate > p.intervals[0].second;
        outside = outside || out;
        EXPECT_EQ(mentions(result, "the " + parameterName(d) + " estimate ("), out)
            << parameterName(d);
    }
    EXPECT_TRUE(outside);
}

TEST(DegenerateData, AThresholdInsideTheLevelsIsNotWarnedOf) {
    const int yes[13] = {0, 1, 1, 1, 1, 4, 11, 15, 18, 19, 20, 20, 20};
    std::vector<LevelCount> counts;
    for (int i = 0; i < 13; ++i)
        counts.push_back({5.0 * i, yes[i], 20});
    const FitResult result = fitPsychometric(counts, quick());
    EXPECT_FALSE(mentions(result, "tested levels"));
    EXPECT_FALSE(mentions(result, "threshold estimate"));
}

struct Unfittable {
    std::vector<LevelCount> counts;
    SigmoidKind sigmoid;
    const char *message;
};

class UnfittableData : public testing::TestWithParam<Unfittable> {};

TEST_P(UnfittableData, IsRefusedWithAReason) {
    FitOptions options = quick();
    options.sigmoid = GetParam().sigmoid;
    try {
        fitPsychometric(GetParam().counts, options);
        FAIL() << "fitted";
    } catch (const std::invalid_argument &error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnfittableData,
    testing::Values(Unfittable{{{30, 10, 20}}, SigmoidKind::Norm, "one level"},
                    Unfittable{{}, SigmoidKind::Norm, "no answers"},
                    Unfittable{{{0, 0, 20}, {30, 10, 20}}, SigmoidKind::Weibull, "above 0"},
                    Unfittable{{{0, 1, 10}, {1e308, 3, 10}}, SigmoidKind::Norm, "too wide"},
                    Unfittable{{{0, 1, 10}, {4.9e-324, 3, 10}}, SigmoidKind::Norm, "too wide"}));

// The fit does not depend on the levels' unit: the same answers at levels
// scaled by 1e-300 or 1e300 give the threshold and width scaled alike.
TEST(DegenerateData, AnyUnitOfTheLevelsGivesTheSameFit) {
    std::vector<LevelCount> counts{{0, 1, 20}, {1, 4, 20}, {2, 9, 20}, {3, 15, 20}, {4, 19, 20}};
    const FitResult plain = fitPsychometric(counts, quick());
    for (double unit : {1e-300, 1e300}) {
        std::vector<LevelCount> scaled = counts;
        for (LevelCount &c : scaled)
            c.level *= unit;
        const FitResult result = fitPsychometric(scaled, quick());
        for (int d : {Threshold, Width}) {
            EXPECT_NEAR(result.parameters[d].estimate / unit, plain.parameters[d].estimate,
                        1e-6 * plain.parameters[d].estimate)
                << parameterName(d) << " in units of " << unit;
            EXPECT_NEAR(result.parameters[d].ci95().second / unit,
                        plain.parameters[d].ci95().second, 1e-6 * plain.parameters[d].ci95().second)
                << parameterName(d) << " in units of " << unit;
        }
    }
}

// A parameter whose mass piles against an end of its range gets intervals
// from that end, which hold its estimate, and a warning that says so; one
// whose mass lies inside keeps its central intervals. Binomial observers
// with no overdispersion (eta piles at 0) and a lapse rate of 0 or 0.1, at
// 20 and 2000 trials per level: the truth is known, so is where it piles.
struct AtABound {
    int trials;
    double lapse;
    IntervalKind etaKind;
    IntervalKind lapseKind;
};

class IntervalsAtABound : public testing::TestWithParam<AtABound> {};

TEST_P(IntervalsAtABound, RunFromTheEndTheMassPilesAgainstAndHoldTheEstimate) {
    const Sigmoid sigmoid(SigmoidKind::Norm);
    std::vector<LevelCount> counts;
    for (int level = 0; level <= 60; level += 5) {
        const double p = 0.02 + (0.98 - GetParam().lapse) * sigmoid(level, 30, 20);
        counts.push_back({static_cast<double>(level),
                          static_cast<int>(std::lround(p * GetParam().trials)), GetParam().trials});
    }
    const FitResult result = fitPsychometric(counts, quick());
    EXPECT_EQ(result.parameters[Eta].kind, GetParam().etaKind);
    EXPECT_EQ(result.parameters[Lapse].kind, GetParam().lapseKind);
    EXPECT_EQ(result.parameters[Threshold].kind, IntervalKind::Central);
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterEstimate &p = result.parameters[d];
        for (const auto &[low, high] : p.intervals) {
            EXPECT_LE(low, p.estimate) << parameterName(d);
            EXPECT_GE(high, p.estimate) << parameterName(d);
        }
        if (p.kind == IntervalKind::FromLower) {
            EXPECT_EQ(p.ci95().first, 0) << parameterName(d);
        }
        EXPECT_FALSE(mentions(result, "the " + parameterName(d) + " estimate ("))
            << parameterName(d) << ": " << result.warnings.size();
    }
    if (GetParam().etaKind == IntervalKind::FromLower) {
        EXPECT_TRUE(mentions(result, "the eta's posterior is piled against 0, the lower end of its "
                                     "range: the data say only that it is at most "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalsAtABound,
    testing::Values(AtABound{20, 0, IntervalKind::FromLower, IntervalKind::FromLower},
                    AtABound{2000, 0, IntervalKind::FromLower, IntervalKind::FromLower},
                    AtABound{2000, 0.1, IntervalKind::FromLower, IntervalKind::Central}));
