// The time of one psychometric fit on the default grid (40 x 40 x 20 x 20 x 20
// for yes/no data, as in Schuett et al. 2016), with and without the deviance
// simulations, on one thread and on one per processor.
#include "fit/fitter.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace ombrevast::fit;

namespace {

// 13 levels x 20 runs, simulated once from a cumulative Gaussian with
// threshold 30, width 20 and lapse and guess rates of 0.03.
std::vector<LevelCount> thirteenByTwenty() {
    const Sigmoid sigmoid(SigmoidKind::Norm);
    std::mt19937_64 generator(12);
    std::vector<LevelCount> counts;
    for (int level = 0; level <= 60; level += 5) {
        std::binomial_distribution<int> draw(20, 0.03 + 0.94 * sigmoid(level, 30, 20));
        counts.push_back({static_cast<double>(level), draw(generator), 20});
    }
    return counts;
}

// The example data of psignifit 4's documentation (demo_001 / "Basic usage"):
// a 2AFC detection experiment, 13 levels of 90 trials.
std::vector<LevelCount> psignifitDemo() {
    return {{0.0010, 45, 90}, {0.0015, 50, 90}, {0.0020, 44, 90}, {0.0025, 44, 90},
            {0.0030, 52, 90}, {0.0035, 53, 90}, {0.0040, 62, 90}, {0.0045, 64, 90},
            {0.0050, 76, 90}, {0.0060, 79, 90}, {0.0070, 88, 90}, {0.0080, 90, 90},
            {0.0100, 90, 90}};
}

void runFit(benchmark::State &state, const std::vector<LevelCount> &counts, FitOptions options) {
    options.threads = static_cast<int>(state.range(0));
    options.simulations = static_cast<int>(state.range(1));
    FitResult result;
    for (auto _ : state) {
        result = fitPsychometric(counts, options);
        benchmark::DoNotOptimize(result);
    }
    state.counters["grid_points"] = static_cast<double>(result.gridPoints);
    state.counters["threshold"] = result.parameters[Threshold].estimate;
}

void BM_FitThirteenLevelsTwentyRuns(benchmark::State &state) {
    runFit(state, thirteenByTwenty(), {});
}

void BM_FitPsignifitDemoTwoAfc(benchmark::State &state) {
    FitOptions options;
    Priors priors = defaultPriors(psignifitDemo(), Sigmoid(SigmoidKind::Norm));
    priors[Guess] = fixedValue(0.5);
    options.priors = priors;
    runFit(state, psignifitDemo(), options);
}

void BM_FitPsignifitDemoYesNo(benchmark::State &state) {
    runFit(state, psignifitDemo(), {});
}

// Arguments: threads (0: one per processor), simulations for the p value.
void arguments(benchmark::internal::Benchmark *b) {
    b->Args({1, 0})->Args({1, 1000})->Args({0, 1000})->Unit(benchmark::kMillisecond);
    b->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK(BM_FitThirteenLevelsTwentyRuns)->Apply(arguments);
BENCHMARK(BM_FitPsignifitDemoYesNo)->Apply(arguments);
BENCHMARK(BM_FitPsignifitDemoTwoAfc)->Apply(arguments);

BENCHMARK_MAIN();
