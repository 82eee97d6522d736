#pragma once

#include "fit/levelcount.h"
#include "fit/sigmoid.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ombrevast::fit {

// The five parameters in the order used throughout: threshold m, width w,
// lapse rate lambda, guess rate gamma and the overdispersion eta.
enum Parameter { Threshold = 0, Width = 1, Lapse = 2, Guess = 3, Eta = 4 };
constexpr int kParameterCount = 5;
std::string parameterName(int parameter);

// A prior on one parameter: its support [lower, upper] and its log density up
// to a constant (minus infinity where it is zero). A fixed parameter takes the
// value `lower` (== upper) and no prior.
struct ParameterPrior {
    double lower = 0;
    double upper = 0;
    std::function<double(double)> logDensity;

    bool fixed() const { return lower == upper; }
    double operator()(double value) const;
};

using Priors = std::array<ParameterPrior, kParameterCount>;

// The default priors of Schuett et al. (2016), set from the levels tested
// (on the sigmoid's axis, so log levels for the Weibull):
//  - threshold: flat over the tested range, falling as a raised cosine to zero
//    half the range beyond either end;
//  - width: rising as a raised cosine from the smallest step between levels to
//    twice that, flat up to the range, falling to zero at three times the range;
//  - lapse and guess rate: Beta(1, 10) on [0, 0.5];
//  - eta: Beta(1, 10) on [0, 1).
// Needs two or more distinct levels.
Priors defaultPriors(const std::vector<LevelCount> &counts, const Sigmoid &sigmoid);

// The log density of Beta(a, b), for the lapse, guess and eta priors.
std::function<double(double)> betaLogDensity(double a, double b);
// A flat prior over [lower, upper].
ParameterPrior flatPrior(double lower, double upper);
ParameterPrior fixedValue(double value);

} // namespace ombrevast::fit
