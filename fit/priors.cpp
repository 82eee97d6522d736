/*
 * Builds priors over the five parameters and evaluates them as log densities. defaultPriors takes
 * the threshold and width supports from the distinct stimulus values of the counts and shapes them
 * with raised-cosine ramps. Lapse, guess and eta get Beta(1, 10) log densities with capped upper
 * bounds. ParameterPrior returns minus infinity outside its support, and otherwise its log
 * density, or 0 when it has none.
 */
#include "fit/priors.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/distributions/beta.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ombrevast::fit {

namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
constexpr double kPi = boost::math::constants::pi<double>();

// 0 at `from`, 1 at `to`, a half cosine in between (either direction).
double raisedCosine(double x, double from, double to) {
    // The clamp makes the ramp flat beyond both ends. From 10 to 20, x = 15 gives t = 0.5 and a
    // value of 0.5; with from greater than to, the ramp falls instead of rising.
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * t);
}

double logOf(double density) {
    return density > 0 ? std::log(density) : kMinusInfinity;
}

// The largest eta on the grid: at eta = 1 the beta-binomial degenerates (its
// beta distribution has no spread left to give), so the support stops short.
constexpr double kEtaUpper = 0.9999;
constexpr double kRateUpper = 0.5;

} // namespace

std::string parameterName(int parameter) {
    static const char *const names[kParameterCount] = {"threshold", "width", "lapse", "guess",
                                                       "eta"};
    // Indexed by the Parameter order.
    return names[parameter];
}

double ParameterPrior::operator()(double value) const {
    if (value < lower || value > upper)
        return kMinusInfinity;
    return logDensity ? logDensity(value) : 0.0;
}

std::function<double(double)> betaLogDensity(double a, double b) {
    const boost::math::beta_distribution<double> beta(a, b);
    return [beta](double x) {
        if (x < 0 || x > 1)
            return kMinusInfinity;
        return logOf(pdf(beta, x));
    };
}

ParameterPrior flatPrior(double lower, double upper) {
    return {lower, upper, [](double) { return 0.0; }};
}

ParameterPrior fixedValue(double value) {
    return {value, value, [](double) { return 0.0; }};
}

Priors defaultPriors(const std::vector<LevelCount> &counts, const Sigmoid &sigmoid) {
    std::vector<double> x;
    for (const LevelCount &c : counts)
        x.push_back(sigmoid.stimulus(c.level));
    // Sorted and deduplicated: levels mapping to {1, 2, 2, 4} give {1, 2, 4}, a range of 3 and a
    // smallest step of 1.
    std::sort(x.begin(), x.end());
    x.erase(std::unique(x.begin(), x.end()), x.end());
    if (x.size() < 2)
        throw std::invalid_argument("the priors need two or more distinct levels");

    const double lo = x.front();
    const double hi = x.back();
    const double range = hi - lo;
    double step = range;
    for (std::size_t i = 1; i < x.size(); ++i)
        step = std::min(step, x[i] - x[i - 1]);

    Priors priors;
    // With lo 1, hi 4 and range 3, the support is [-0.5, 5.5]; the density is 1 on [1, 4] and
    // falls to 0 at both ends.
    priors[Threshold] = {lo - range / 2, hi + range / 2, [lo, hi, range](double m) {
                             return logOf(raisedCosine(m, lo - range / 2, lo) *
                                          raisedCosine(m, hi + range / 2, hi));
                         }};
    // With step 1 and range 3, the support is [1, 9]: the density rises from 1 to 2, stays flat to
    // 3 and falls to 0 at 9, so w equal to step scores minus infinity.
    priors[Width] = {step, 3 * range, [step, range](double w) {
                         return logOf(raisedCosine(w, step, 2 * step) *
                                      raisedCosine(w, 3 * range, range));
                     }};
    const auto rate = betaLogDensity(1, 10);
    priors[Lapse] = {0, kRateUpper, rate};
    priors[Guess] = {0, kRateUpper, rate};
    priors[Eta] = {0, kEtaUpper, betaLogDensity(1, 10)};
    return priors;
}

} // namespace ombrevast::fit
