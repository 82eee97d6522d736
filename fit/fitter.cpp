#include "fit/fitter.h"

#include "fit/credibleinterval.h"
#include "fit/deviance.h"
#include "fit/localmaximum.h"
#include "fit/posteriormodel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace ombrevast::fit {

namespace {

// Grid nodes holding less than this share of a coarse marginal are taken as
// empty when the final grid's bounds are set.
const double kNegligibleMass = std::exp(-10.0);
// See followPosterior().
constexpr double kIntervalTolerance = 0.05;
constexpr double kCellsOverTheMass = 6;
constexpr int kMaxGrids = 8;

std::string formatNumber(double value) {
    std::ostringstream out;
    out.precision(3);
    out << value;
    return out.str();
}

// The next grid's bounds: the span of the nodes that hold mass, one step
// wider on either side, inside the prior's support.
GridBounds boundsFrom(const GridPosterior &grid, const Priors &priors) {
    GridBounds bounds;
    for (int d = 0; d < kParameterCount; ++d) {
        const std::vector<double> &mass = grid.marginals[d];
        const GridAxis &axis = grid.axes[d];
        std::size_t first = 0;
        std::size_t last = mass.size() - 1;
        while (first < last && mass[first] < kNegligibleMass)
            ++first;
        while (last > first && mass[last] < kNegligibleMass)
            --last;
        bounds[d] = {std::max(priors[d].lower, axis.values[first] - axis.step),
                     std::min(priors[d].upper, axis.values[last] + axis.step)};
    }
    return bounds;
}

// The grid's 95 % interval of every parameter (one point for a fixed one).
using Intervals = std::array<std::pair<double, double>, kParameterCount>;

Intervals intervalsOf(const GridPosterior &grid, const Priors &priors) {
    Intervals intervals;
    for (int d = 0; d < kParameterCount; ++d)
        intervals[d] = credibleInterval(grid.axes[d], grid.marginals[d], 0.95, priors[d].lower,
                                        priors[d].upper);
    return intervals;
}

// Whether every end of every interval moved by less than kIntervalTolerance
// of that interval's width, or than half a cell of the grid before, which
// could place it no closer.
bool settled(const Intervals &before, const GridPosterior &previous, const Intervals &after) {
    for (int d = 0; d < kParameterCount; ++d) {
        const double allowed = std::max(kIntervalTolerance * (after[d].second - after[d].first),
                                        0.5 * previous.axes[d].step);
        if (std::abs(after[d].first - before[d].first) > allowed ||
            std::abs(after[d].second - before[d].second) > allowed)
            return false;
    }
    return true;
}

// Whether a grid places the mass finely enough to lay the final grid over
// it: the nodes that hold mass span kCellsOverTheMass of its cells or more
// along every free axis, or it has no more to zoom in on.
bool placesTheMass(const GridPosterior &grid, const Priors &priors) {
    const GridBounds bounds = boundsFrom(grid, priors);
    for (int d = 0; d < kParameterCount; ++d) {
        const GridAxis &axis = grid.axes[d];
        if (axis.values.size() < 2)
            continue;
        const double span = bounds[d].second - bounds[d].first;
        const double before = axis.values.back() - axis.values.front();
        if (span < kCellsOverTheMass * axis.step && span < 0.9 * before)
            return false;
    }
    return true;
}

// The posterior on a grid laid over its mass. A coarse grid over the prior's
// support finds where the mass lies and is laid again over that region
// until it places the mass within a few of its cells; the fine grid is then
// laid over the region, and again over its own, until the 95 % intervals
// change by less than kIntervalTolerance of their widths from one grid to
// the next. Every grid has the same number of points whatever the data, and
// there are at most kMaxGrids, so the work is bounded and does not grow with
// the trials.
GridPosterior followPosterior(const PosteriorModel &model, const Priors &priors,
                              const FitOptions &options, int threads) {
    GridBounds support;
    for (int d = 0; d < kParameterCount; ++d)
        support[d] = {priors[d].lower, priors[d].upper};
    GridPosterior grid = evaluateGrid(model, support, options.coarseSteps, threads);
    bool fine = false;
    for (int pass = 1; pass < kMaxGrids; ++pass) {
        fine = fine || pass + 1 == kMaxGrids || placesTheMass(grid, priors);
        GridPosterior next = evaluateGrid(model, boundsFrom(grid, priors),
                                          fine ? options.steps : options.coarseSteps, threads,
                                          grid.bestLogPosterior - 5);
        const bool done =
            fine && settled(intervalsOf(grid, priors), grid, intervalsOf(next, priors));
        grid = std::move(next);
        if (done)
            break;
    }
    return grid;
}

// The priors reach three times the levels' range beyond them, and the grid
// divides by the smallest step between levels: both must be numbers that
// arithmetic keeps (finite, and the step a normal number not lost beside
// the levels' size).
void checkLevelScale(const std::vector<LevelCount> &pooled, const Sigmoid &sigmoid) {
    std::vector<double> x;
    for (const LevelCount &c : pooled)
        x.push_back(sigmoid.stimulus(c.level));
    std::sort(x.begin(), x.end());
    const double size = std::max(std::abs(x.front()), std::abs(x.back()));
    double step = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i] > x[i - 1])
            step = std::min(step, x[i] - x[i - 1]);
    }
    if (!std::isfinite(8 * size) || !(step >= std::numeric_limits<double>::min()) ||
        !(step > 1e-12 * size))
        throw FitError(
            Message::of("the levels run from %1 to %2, too wide or too finely spaced "
                        "a scale to compute with; give them in other units (for "
                        "example 0 to 100)",
                        {formatNumber(pooled.front().level), formatNumber(pooled.back().level)}));
}

// Which end of its range, if any, a marginal piles against: its largest
// node is the grid's first (or last) and that is the prior's bound, or the
// estimate lies between that bound and the central 68 % interval.
IntervalKind kindOf(const GridAxis &axis, const std::vector<double> &mass,
                    const ParameterPrior &prior, double estimate) {
    if (prior.fixed() || mass.size() < 2)
        return IntervalKind::Central;
    const auto top = std::max_element(mass.begin(), mass.end()) - mass.begin();
    const auto [low68, high68] = credibleInterval(axis, mass, 0.68, prior.lower, prior.upper);
    if (axis.values.front() == prior.lower && (top == 0 || estimate < low68))
        return IntervalKind::FromLower;
    if (axis.values.back() == prior.upper &&
        (top + 1 == static_cast<std::ptrdiff_t>(mass.size()) || estimate > high68))
        return IntervalKind::FromUpper;
    return IntervalKind::Central;
}

ParameterEstimate estimateOf(const GridPosterior &grid, int d, const ParameterPrior &prior,
                             double map) {
    ParameterEstimate estimate;
    estimate.estimate = map;
    estimate.kind = kindOf(grid.axes[d], grid.marginals[d], prior, map);
    for (std::size_t c = 0; c < kCredibleLevels.size(); ++c)
        estimate.intervals[c] =
            estimate.kind == IntervalKind::Central
                ? credibleInterval(grid.axes[d], grid.marginals[d], kCredibleLevels[c], prior.lower,
                                   prior.upper)
                : oneSidedInterval(grid.axes[d], grid.marginals[d], kCredibleLevels[c], prior.lower,
                                   prior.upper, estimate.kind == IntervalKind::FromLower);
    return estimate;
}

void validate(const std::vector<LevelCount> &pooled, const FitOptions &options) {
    int trials = 0;
    for (const LevelCount &c : pooled) {
        trials += c.n;
        if (options.sigmoid == SigmoidKind::Weibull && !(c.level > 0))
            throw FitError(Message::of("the Weibull needs every level above 0, and level %1 is "
                                       "not; choose --sigmoid norm or logistic",
                                       {formatNumber(c.level)}));
    }
    if (trials == 0)
        throw FitError(Message::of("there are no answers to fit"));
    if (pooled.size() < 2)
        throw FitError(Message::of("all the answers are at one level (%1); a curve needs answers "
                                   "at two or more levels",
                                   {formatNumber(pooled.front().level)}));
    checkLevelScale(pooled, Sigmoid(options.sigmoid, options.widthAlpha));
}

// Answers all Y or all N say only on which side of the levels the threshold lies.
void addOneSidedWarnings(FitResult &result) {
    int yes = 0;
    int trials = 0;
    for (const LevelCount &c : result.counts) {
        yes += c.yes;
        trials += c.n;
    }
    const double lowest = result.counts.front().level;
    const double highest = result.counts.back().level;
    if (yes == trials)
        result.warnings.push_back(
            Message::of("every answer is Y: the data say only that the threshold lies at or "
                        "below the lowest level (%1); its interval comes from the prior, not "
                        "from the data",
                        {formatNumber(lowest)}));
    else if (yes == 0)
        result.warnings.push_back(
            Message::of("every answer is N: the data say only that the threshold lies at or "
                        "above the highest level (%1); its interval comes from the prior, not "
                        "from the data",
                        {formatNumber(highest)}));
}

void addBeyondLevelsWarning(FitResult &result) {
    const double lowest = result.counts.front().level;
    const double highest = result.counts.back().level;
    // The levels tested bound what the data can say about the threshold: an
    // interval beyond them is the prior's, however precise it looks.
    const auto &[low, high] = result.parameters[Threshold].ci95();
    if (low < lowest || high > highest)
        result.warnings.push_back(Message::of(
            "the threshold's 95 % interval (%1 to %2) reaches past the tested "
            "levels (%3 to %4): the data do not pin the threshold down",
            {formatNumber(low), formatNumber(high), formatNumber(lowest), formatNumber(highest)}));
}

void addLopsidedWarnings(FitResult &result, const Priors &priors) {
    // The estimate is the posterior's highest point; where the posterior is
    // lopsided (piled against a bound, or with a long tail) it can lie
    // outside the central interval, and is then no middle value to quote.
    for (int d = 0; d < kParameterCount; ++d) {
        if (priors[d].fixed())
            continue;
        const ParameterEstimate &p = result.parameters[d];
        const auto &[low68, high68] = p.intervals[0];
        const double slack = 1e-9 * (std::abs(low68) + std::abs(high68));
        if (!(p.estimate < low68 - slack || p.estimate > high68 + slack))
            continue;
        // A parameter piled against an end of its range has one-sided
        // intervals, which hold the estimate: this one is lopsided.
        result.warnings.push_back(
            Message::of("the %1 estimate (%2) lies outside its own 68 % interval (%3 "
                        "to %4): its posterior is lopsided; quote the interval",
                        {parameterName(d), formatNumber(p.estimate), formatNumber(low68),
                         formatNumber(high68)}));
    }
}

void addPiledWarnings(FitResult &result, const Priors &priors, const GridPosterior &grid) {
    // Piled against an end, the data bound the parameter on one side only:
    // said where the central interval would have missed the estimate.
    for (int d = Width; d < kParameterCount; ++d) {
        const ParameterEstimate &p = result.parameters[d];
        if (p.kind == IntervalKind::Central)
            continue;
        const auto [low68, high68] = credibleInterval(grid.axes[d], grid.marginals[d], 0.68,
                                                      priors[d].lower, priors[d].upper);
        if (p.estimate >= low68 && p.estimate <= high68)
            continue;
        const std::string end =
            formatNumber(p.kind == IntervalKind::FromLower ? priors[d].lower : priors[d].upper);
        result.warnings.push_back(
            p.kind == IntervalKind::FromLower
                ? Message::of("the %1's posterior is piled against %2, the lower end of its "
                              "range: the data say only that it is at most %3 (95 %), so its "
                              "intervals run from %2",
                              {parameterName(d), end, formatNumber(p.ci95().second)})
                : Message::of("the %1's posterior is piled against %2, the upper end of its "
                              "range: the data say only that it is at least %3 (95 %), so its "
                              "intervals run from %2",
                              {parameterName(d), end, formatNumber(p.ci95().first)}));
    }
}

void addWarnings(FitResult &result, const Priors &priors, const GridPosterior &grid) {
    addOneSidedWarnings(result);
    addBeyondLevelsWarning(result);
    addLopsidedWarnings(result, priors);
    addPiledWarnings(result, priors, grid);
    if (result.parameters[Eta].ci95().first > 0.1)
        result.warnings.push_back(
            Message::of("the answers vary more between levels than chance allows (eta %1); the "
                        "intervals are widened to match",
                        {formatNumber(result.parameters[Eta].estimate)}));
    if (result.simulations > 0 && result.devianceP < 0.05)
        result.warnings.push_back(Message::of("the curve fits the data poorly (deviance p = %1)",
                                              {formatNumber(result.devianceP)}));
}

} // namespace

std::string intervalKindName(IntervalKind kind) {
    switch (kind) {
    case IntervalKind::FromLower:
        return "from_lower";
    case IntervalKind::FromUpper:
        return "from_upper";
    case IntervalKind::Central:
        break;
    }
    return "central";
}

double FitResult::psi(double level) const {
    const Sigmoid s(sigmoid, widthAlpha);
    const double scale = 1 - map[Guess] - map[Lapse];
    return map[Guess] + scale * s(s.stimulus(level), map[Threshold], map[Width]);
}

FitResult fitPsychometric(const std::vector<LevelCount> &pooled, const FitOptions &options) {
    validate(pooled, options);
    const Sigmoid sigmoid(options.sigmoid, options.widthAlpha);
    Priors priors = options.priors ? *options.priors : defaultPriors(pooled, sigmoid);
    if (!options.overdispersion)
        priors[Eta] = fixedValue(0);
    const PosteriorModel model(pooled, sigmoid, priors);

    const int threads = options.threads > 0
                            ? options.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const GridPosterior grid = followPosterior(model, priors, options, threads);

    // The MAP: the best grid point, refined on the exact posterior.
    SearchBox<kParameterCount> box;
    for (int d = 0; d < kParameterCount; ++d) {
        box.lower[d] = priors[d].lower;
        box.upper[d] = priors[d].upper;
        box.scale[d] = priors[d].fixed() ? 0.0 : 2 * grid.axes[d].step;
    }
    double best = 0;
    const ParameterVector map = localMaximum<kParameterCount>(
        [&](const ParameterVector &theta) { return model.logPosterior(theta); }, grid.best, box,
        1e-10, 60, best);

    FitResult result;
    result.sigmoid = options.sigmoid;
    result.widthAlpha = options.widthAlpha;
    result.counts = pooled;
    result.map = map;
    result.gridPoints = grid.points;
    for (int d = 0; d < kParameterCount; ++d)
        result.parameters[d] = estimateOf(grid, d, priors[d], map[d]);
    // The threshold on the level scale; the quantiles carry over exactly.
    ParameterEstimate &threshold = result.parameters[Threshold];
    threshold.estimate = sigmoid.level(threshold.estimate);
    for (auto &[low, high] : threshold.intervals) {
        low = sigmoid.level(low);
        high = sigmoid.level(high);
    }

    // The refits of the simulated sets look as far around the MAP as the final
    // grid reaches, which is where the posterior of the data lies.
    std::array<double, 4> scale{};
    for (int d = 0; d < Eta; ++d)
        scale[d] = grid.axes[d].values.back() - grid.axes[d].values.front();
    const DevianceTest test =
        devianceTest(model, map, scale, options.simulations, options.seed, threads);
    result.deviance = test.deviance;
    result.devianceP = test.p;
    result.simulations = test.simulations;
    addWarnings(result, priors, grid);
    return result;
}

} // namespace ombrevast::fit
