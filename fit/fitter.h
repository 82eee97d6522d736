#pragma once

#include "fit/gridposterior.h"
#include "fit/levelcount.h"
#include "fit/message.h"
#include "fit/priors.h"
#include "fit/sigmoid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrevast::fit {

// The credible levels reported for every parameter, in this order.
constexpr std::array<double, 3> kCredibleLevels{0.68, 0.90, 0.95};

// Where a parameter's intervals are anchored. A marginal whose mass piles
// against an end of the parameter's range (eta at 0, a lapse rate at 0) gets
// one-sided intervals from that end, [end, quantile p], which hold the
// estimate; any other the central ones, from quantile (1 - p)/2 to (1 + p)/2.
enum class IntervalKind { Central, FromLower, FromUpper };
// "central", "from_lower", "from_upper": the JSON's and the table's names.
std::string intervalKindName(IntervalKind kind);

struct ParameterEstimate {
    double estimate = 0;
    std::array<std::pair<double, double>, kCredibleLevels.size()> intervals{};
    IntervalKind kind = IntervalKind::Central;

    const std::pair<double, double> &ci95() const { return intervals[2]; }
};

struct FitOptions {
    SigmoidKind sigmoid = SigmoidKind::Norm;
    double widthAlpha = 0.05;
    // Empty: the default priors for the data. Fixing a parameter (for example
    // the guess rate at 0.5 for a two-alternative task) is a prior with
    // lower == upper.
    std::optional<Priors> priors;
    // false: eta fixed at 0, the binomial model without overdispersion,
    // whatever the priors say.
    bool overdispersion = true;
    // The grid of the final evaluation and of the first, coarse one that finds
    // where the posterior lies; in the order threshold, width, lapse, guess,
    // eta. No coarser than Schuett et al.'s defaults (40, 40, 20, 20, 20).
    GridSteps steps{40, 40, 20, 20, 20};
    GridSteps coarseSteps{25, 30, 10, 10, 10};
    // Simulated data sets for the deviance's p value; 0 skips the test.
    int simulations = 1000;
    std::uint64_t seed = 20160505;
    // Threads for the grid and the simulations; 0: one per processor.
    int threads = 0;
};

struct FitResult {
    SigmoidKind sigmoid = SigmoidKind::Norm;
    double widthAlpha = 0.05;
    std::vector<LevelCount> counts; // pooled, by level
    // Estimates on the level scale for the threshold (so for the Weibull, a
    // level, not its logarithm) and on the sigmoid's axis for the width.
    std::array<ParameterEstimate, kParameterCount> parameters{};
    // The maximum a posteriori parameters as fitted (Weibull: log levels).
    std::array<double, kParameterCount> map{};
    double deviance = 0;
    double devianceP = 0;
    int simulations = 0;
    std::vector<Message> warnings;
    std::size_t gridPoints = 0;

    // The fitted psychometric function at a level.
    double psi(double level) const;
};

// Fits the psychometric function to pooled counts. Throws FitError (a
// std::invalid_argument) when the counts cannot be fitted at all (no trials,
// fewer than two distinct levels, a Weibull with a level <= 0).
FitResult fitPsychometric(const std::vector<LevelCount> &pooled, const FitOptions &options = {});

} // namespace ombrevast::fit
