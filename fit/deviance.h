#pragma once

#include "fit/posteriormodel.h"

#include <cstdint>
#include <vector>

namespace ombrevast::fit {

// The deviance of counts k_i of n_i from the probabilities p_i: twice the log
// likelihood ratio of the saturated model (p_i = k_i / n_i) to this one.
double deviance(const std::vector<int> &yes, const std::vector<int> &trials,
                const std::vector<double> &p);

// The deviance of the model's data from the curve with parameters theta.
double devianceAt(const PosteriorModel &model, const ParameterVector &theta);

struct DevianceTest {
    double deviance = 0; // of the data from the curve at theta
    double p = 0;        // share of simulated data sets with a deviance at least as large
    int simulations = 0;
};

// The deviance at theta and its p value by simulation: `simulations` data
// sets are drawn from the binomial at the curve's probabilities, and each,
// like the data themselves, is refitted from theta with eta held at 0 before
// its deviance is taken, so that like is compared with like; the refits
// search `scale` either side of theta (threshold, width, lapse, guess).
// p = (1 + count) / (1 + simulations). Data set s is drawn from its own
// generator seeded with (seed, s), so the result is the same for any number
// of threads.
DevianceTest devianceTest(const PosteriorModel &model, const ParameterVector &theta,
                          const std::array<double, 4> &scale, int simulations, std::uint64_t seed,
                          int threads = 1);

} // namespace ombrevast::fit
