// The intervals mean what they say: data simulated from a known curve (13
// levels x 20 runs, as a session of the experiment), fitted one by one with a
// fixed seed. The true threshold must lie inside the 95 % interval about 95 %
// of the time, and the estimates must scatter around the truth.
//
// Count: 40 data sets in an optimised build (10 in a debug or sanitizer build,
// where a fit is ten times slower). Tolerance: with 40 sets and a true
// coverage of 95 % the count inside has mean 38 and standard deviation 1.4;
// at least 34 is asked (below that has a chance of 0.3 %). The long sweep
// with 400 sets is bench/fit's ombrevast_fit_coverage.
#include "fit/fitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace ombrevast::fit;

#ifdef NDEBUG
constexpr int kDataSets = 40;
constexpr int kAtLeastInside = 34;
#else
constexpr int kDataSets = 10;
constexpr int kAtLeastInside = 8; // 9.5 expected; 7 or fewer has a chance of 1 %
#endif

TEST(Coverage, TrueThresholdInsideThe95PercentIntervalAndEstimatesUnbiased) {
    const double threshold = 30;
    const double width = 20;
    const double rate = 0.03;
    const Sigmoid sigmoid(SigmoidKind::Norm);
    std::mt19937_64 generator(20160505);
    FitOptions options;
    options.simulations = 0;

    int inside95 = 0;
    double sum = 0;
    double squares = 0;
    for (int s = 0; s < kDataSets; ++s) {
        std::vector<LevelCount> counts;
        for (int level = 0; level <= 60; level += 5) {
            std::binomial_distribution<int> draw(20, rate + (1 - 2 * rate) *
                                                                sigmoid(level, threshold, width));
            counts.push_back({static_cast<double>(level), draw(generator), 20});
        }
        const FitResult result = fitPsychometric(counts, options);
        const ParameterEstimate &t = result.parameters[Threshold];
        inside95 += t.ci95().first <= threshold && threshold <= t.ci95().second;
        const double error = t.estimate - threshold;
        sum += error;
        squares += error * error;
    }
    EXPECT_GE(inside95, kAtLeastInside) << inside95 << " of " << kDataSets;
    const double mean = sum / kDataSets;
    const double standardError = std::sqrt((squares / kDataSets - mean * mean) / kDataSets);
    EXPECT_LT(std::abs(mean), 3 * standardError)
        << "mean error " << mean << ", standard error " << standardError;
}
