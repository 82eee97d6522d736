#include "fit/gridposterior.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <span>
#include <thread>

namespace ombrevast::fit {

namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// Posterior values are summed as exp(log posterior - reference). The reference
// follows the largest value seen, and the sums are rescaled whenever it moves
// up by this much, so nothing overflows and nothing that matters underflows.
constexpr double kRescaleMargin = 40;
// A grid point this far below the highest one seen adds less than e^-50 of
// the total mass: skip its exp.
constexpr double kNegligible = -50;

} // namespace

GridAxis GridAxis::between(double lower, double upper, int count) {
    GridAxis axis;
    if (lower == upper || count <= 1) {
        axis.values = {lower == upper ? lower : 0.5 * (lower + upper)};
        return axis;
    }
    axis.step = (upper - lower) / (count - 1);
    for (int i = 0; i < count; ++i)
        axis.values.push_back(i == count - 1 ? upper : lower + i * axis.step);
    return axis;
}

namespace {

// What one share of the threshold axis adds to the marginals.
struct Accumulator {
    std::array<std::vector<double>, kParameterCount> marginals;
    double reference = kMinusInfinity;
    double best = kMinusInfinity;
    std::array<std::size_t, kParameterCount> bestIndex{};

    // Moves the reference up to `newReference`, rescaling what is summed so
    // far, and returns the factor it applied.
    double rescale(double newReference) {
        const double factor = std::isinf(reference) ? 0.0 : std::exp(reference - newReference);
        for (auto &marginal : marginals) {
            for (double &v : marginal)
                v *= factor;
        }
        reference = newReference;
        return factor;
    }
};

struct GridSetup {
    const PosteriorModel *model;
    const std::array<GridAxis, kParameterCount> *axes;
    std::array<std::vector<double>, kParameterCount> logPrior;
    std::vector<double> logNu;
    std::vector<double> nu;
    std::vector<double> inverseNu;
    std::vector<double> etaConstant;
    std::size_t firstFinite = 0;
    // G_k over the finite etas, by k; empty when they would take more memory
    // than the grid may use, and then the model's tables serve alone.
    std::map<int, RisingExcessByEta> byEta;

    // Levels of one trial, whose likelihood is psi or 1 - psi at any eta,
    // spread evenly through the order in which they are summed; and the
    // others. See accumulate() for why.
    std::vector<std::size_t> single;
    std::vector<std::size_t> several;
    // A bound on the log posterior of a point from the single-trial levels'
    // part of it alone: the rest is at most this (the other levels' most
    // likely counts, the binomial coefficients, the highest eta prior).
    double restAtMost = 0;
    // Points below this are left out from the start (minus infinity: none).
    double floor = kMinusInfinity;
};

// log of the binomial likelihood of k of n at p = k/n, without its coefficient:
// no beta-binomial with any psi and eta gives the counts more.
double saturatedLogLikelihood(int k, int n) {
    double sum = 0;
    if (k > 0)
        sum += k * std::log(static_cast<double>(k) / n);
    if (n - k > 0)
        sum += (n - k) * std::log(static_cast<double>(n - k) / n);
    return sum;
}

// Single trials whose answer the curve all but predicts: a Y where 1 - F is
// below kBelow, or an N where F is. Their log-likelihood at rates (rate, s),
// sum of log(1 - rate - s u) over their u = 1 - F (or F), is
//   count log(1 - rate) - sum_j c^j P_j / j,   c = s / (1 - rate) <= 1,
// with P_j the sum of u^j: the series of log(1 - c u), whose first term left
// out is below 0.05^13 / 13, 1e-18, per trial.
struct ExpectedAnswers {
    static constexpr double kBelow = 0.05;
    static constexpr int kTerms = 12;

    void add(double u) {
        double power = 1;
        for (int j = 0; j < kTerms; ++j) {
            power *= u;
            sums[j] += power;
        }
        ++count;
    }

    double logLikelihood(double rate, double s) const {
        if (count == 0)
            return 0;
        const double c = s / (1 - rate);
        double series = 0;
        for (int j = kTerms; j >= 1; --j)
            series = c * (series + sums[j - 1] / j);
        return count * std::log1p(-rate) - series;
    }

    std::array<double, kTerms> sums{};
    int count = 0;
};

// The posterior over threshold indices [mBegin, mEnd) and all of the other axes.
//
// The loops run threshold and width outermost; for each pair the logs of psi
// and 1 - psi are taken once for every (lapse, guess) combination, and then
// the G terms are added level by level over all (lapse, guess, eta) at once,
// so that one table at a time is in use and stays in cache.
void accumulate(const GridSetup &setup, std::size_t mBegin, std::size_t mEnd, Accumulator &acc) {
    const PosteriorModel &model = *setup.model;
    const auto &axes = *setup.axes;
    const auto &logPrior = setup.logPrior;
    const std::vector<double> &ms = axes[Threshold].values;
    const std::vector<double> &ws = axes[Width].values;
    const std::vector<double> &lambdas = axes[Lapse].values;
    const std::vector<double> &gammas = axes[Guess].values;
    const std::size_t etaCount = axes[Eta].values.size();
    const std::size_t levels = model.levelCount();
    const std::size_t combinations = lambdas.size() * gammas.size();
    const std::vector<double> &logNu = setup.logNu;

    for (int d = 0; d < kParameterCount; ++d)
        acc.marginals[d].assign(axes[d].values.size(), 0.0);

    const std::vector<std::size_t> &single = setup.single;
    const std::vector<std::size_t> &several = setup.several;
    std::vector<std::size_t> direct; // single trials summed a log at a time
    direct.reserve(single.size());
    std::vector<double> f(levels), fc(levels);
    // psi and 1 - psi and their logs, for the levels of several trials.
    std::vector<double> p(several.size() * combinations), q(several.size() * combinations);
    std::vector<double> logP(several.size() * combinations), logQ(several.size() * combinations);
    std::vector<double> base(combinations);
    std::vector<char> valid(combinations);
    std::vector<double> values(combinations * etaCount);

    // The G terms: for each level, G_k on log psi and G_{n-k} on log(1 - psi).
    struct Term {
        const RisingExcessTable *table;
        const RisingExcessByEta *byEta; // or null
        const double *arguments;        // psi or 1 - psi, one per (lapse, guess) combination
        const double *logArguments;
    };
    std::vector<Term> terms;
    const auto term = [&setup, &model](int k, const double *arguments, const double *logArguments) {
        const auto it = setup.byEta.find(k);
        return Term{&model.table(k), it == setup.byEta.end() ? nullptr : &it->second, arguments,
                    logArguments};
    };
    for (std::size_t j = 0; j < several.size(); ++j) {
        const int k = model.yes(several[j]);
        const int n = model.trials(several[j]);
        if (k >= 2)
            terms.push_back(term(k, &p[j * combinations], &logP[j * combinations]));
        if (n - k >= 2)
            terms.push_back(term(n - k, &q[j * combinations], &logQ[j * combinations]));
    }

    std::vector<double> &massM = acc.marginals[Threshold];
    std::vector<double> &massW = acc.marginals[Width];
    std::vector<double> &massL = acc.marginals[Lapse];
    std::vector<double> &massG = acc.marginals[Guess];
    std::vector<double> &massE = acc.marginals[Eta];

    for (std::size_t im = mBegin; im < mEnd; ++im) {
        for (std::size_t iw = 0; iw < ws.size(); ++iw) {
            const double priorMW = logPrior[Threshold][im] + logPrior[Width][iw];
            if (std::isinf(priorMW))
                continue;
            for (std::size_t i = 0; i < levels; ++i)
                model.sigmoid().evaluate(model.stimulus(i), ms[im], ws[iw], f[i], fc[i]);
            // The single trials the curve expects, a Y where F is near 1 or
            // an N where it is near 0: log(gamma + s F) = log(1 - lambda) +
            // log(1 - c (1 - F)) with c = s / (1 - lambda) at most 1, and that
            // log's series in 1 - F is summed over all such levels at once
            // from the sums of powers of 1 - F. The other trials, a log each.
            ExpectedAnswers expectedY;
            ExpectedAnswers expectedN;
            direct.clear();
            for (const std::size_t i : single) {
                if (model.yes(i) > 0 && fc[i] < ExpectedAnswers::kBelow)
                    expectedY.add(fc[i]);
                else if (model.yes(i) == 0 && f[i] < ExpectedAnswers::kBelow)
                    expectedN.add(f[i]);
                else
                    direct.push_back(i);
            }

            for (std::size_t il = 0; il < lambdas.size(); ++il) {
                for (std::size_t ig = 0; ig < gammas.size(); ++ig) {
                    const std::size_t c = il * gammas.size() + ig;
                    const double lambda = lambdas[il];
                    const double gamma = gammas[ig];
                    const double scale = 1 - gamma - lambda;
                    double sum = priorMW + logPrior[Lapse][il] + logPrior[Guess][ig];
                    valid[c] = scale > 0 && !std::isinf(sum);
                    if (!valid[c])
                        continue;
                    // Many levels of one trial each (a staircase, a
                    // continuous stimulus) cost a log apiece at every
                    // point; but each adds at most 0, so once what they
                    // have added puts the point below anything that
                    // counts, the rest of them need not be summed. Every
                    // 64 levels, spread over the whole range, are checked.
                    sum += expectedY.logLikelihood(lambda, scale) +
                           expectedN.logLikelihood(gamma, scale);
                    const double below = std::max(acc.reference, setup.floor) + kNegligible;
                    bool negligible = false;
                    for (std::size_t j = 0; j < direct.size(); ++j) {
                        const std::size_t i = direct[j];
                        if (model.yes(i) > 0)
                            sum += std::log(gamma + scale * f[i]);
                        else
                            sum += std::log(lambda + scale * fc[i]);
                        if ((j & 63) == 63 && sum + setup.restAtMost < below) {
                            negligible = true;
                            break;
                        }
                    }
                    if (negligible) {
                        valid[c] = false;
                        continue;
                    }
                    for (std::size_t j = 0; j < several.size(); ++j) {
                        const std::size_t i = several[j];
                        const int k = model.yes(i);
                        const int n = model.trials(i);
                        const std::size_t at = j * combinations + c;
                        if (k > 0) {
                            p[at] = gamma + scale * f[i];
                            logP[at] = std::log(p[at]);
                            sum += k * logP[at];
                        }
                        if (n - k > 0) {
                            q[at] = lambda + scale * fc[i];
                            logQ[at] = std::log(q[at]);
                            sum += (n - k) * logQ[at];
                        }
                    }
                    valid[c] = !std::isinf(sum) && !std::isnan(sum);
                    base[c] = sum;
                }
            }

            for (std::size_t c = 0; c < combinations; ++c) {
                if (!valid[c])
                    continue;
                for (std::size_t e = 0; e < etaCount; ++e)
                    values[c * etaCount + e] = base[c] + setup.etaConstant[e];
            }
            // With eta held at 0 there is nothing but the binomial.
            const std::size_t e = setup.firstFinite;
            const std::size_t termCount = e < etaCount ? terms.size() : 0;
            for (const Term &term : std::span(terms.data(), termCount)) {
                if (term.byEta) {
                    for (std::size_t c = 0; c < combinations; ++c) {
                        if (valid[c])
                            term.byEta->add(term.logArguments[c], term.arguments[c],
                                            &values[c * etaCount + e]);
                    }
                    continue;
                }
                const RisingExcessTable &table = *term.table;
                for (std::size_t c = 0; c < combinations; ++c) {
                    if (!valid[c])
                        continue;
                    table.addFalling(term.logArguments[c], term.arguments[c], logNu.data() + e,
                                     setup.nu.data() + e, setup.inverseNu.data() + e, etaCount - e,
                                     &values[c * etaCount + e]);
                }
            }

            double massMW = 0;
            for (std::size_t c = 0; c < combinations; ++c) {
                if (!valid[c])
                    continue;
                const double *row = &values[c * etaCount];
                double massPoint = 0;
                for (std::size_t e = 0; e < etaCount; ++e) {
                    const double value = row[e];
                    if (value > acc.best) {
                        acc.best = value;
                        acc.bestIndex = {im, iw, c / gammas.size(), c % gammas.size(), e};
                    }
                    if (value > acc.reference + kRescaleMargin) {
                        const double factor = acc.rescale(value);
                        massPoint *= factor;
                        massMW *= factor;
                    }
                    const double relative = value - acc.reference;
                    if (relative < kNegligible)
                        continue;
                    const double mass = std::exp(relative);
                    massE[e] += mass;
                    massPoint += mass;
                }
                massL[c / gammas.size()] += massPoint;
                massG[c % gammas.size()] += massPoint;
                massMW += massPoint;
            }
            massM[im] += massMW;
            massW[iw] += massMW;
        }
    }
}

} // namespace

GridPosterior evaluateGrid(const PosteriorModel &model, const GridBounds &bounds,
                           const GridSteps &steps, int threads, double floor,
                           std::size_t etaTableBytes) {
    GridPosterior result;
    GridSetup setup;
    setup.model = &model;
    setup.axes = &result.axes;
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterPrior &prior = model.priors()[d];
        result.axes[d] = prior.fixed()
                             ? GridAxis::between(prior.lower, prior.lower, 1)
                             : GridAxis::between(bounds[d].first, bounds[d].second, steps[d]);
        for (double v : result.axes[d].values)
            setup.logPrior[d].push_back(prior.fixed() ? 0.0 : prior(v));
    }
    const std::vector<double> &etas = result.axes[Eta].values;
    // Per eta: log nu and the part of the log posterior that depends on eta alone.
    for (double eta : etas) {
        const double logNu = logNuFromEta(eta);
        double constant = model.logBinomialCoefficients();
        if (!std::isinf(logNu)) {
            for (std::size_t i = 0; i < model.levelCount(); ++i)
                constant -= risingExcess(model.trials(i), logNu);
        }
        setup.logNu.push_back(logNu);
        setup.nu.push_back(std::exp(logNu));
        setup.inverseNu.push_back(std::exp(-logNu));
        setup.etaConstant.push_back(constant);
    }
    for (std::size_t e = 0; e < etas.size(); ++e)
        setup.etaConstant[e] += setup.logPrior[Eta][e];
    // eta = 0, the binomial, needs no G terms; it can only be the first value.
    setup.firstFinite = std::isinf(setup.logNu.front()) ? 1 : 0;

    std::set<int> ks;
    for (std::size_t i = 0; i < model.levelCount(); ++i) {
        for (int k : {model.yes(i), model.trials(i) - model.yes(i)}) {
            if (k >= 2)
                ks.insert(k);
        }
    }
    // The single-trial levels in a strided order: each run of 64 of them
    // spans the whole range of levels.
    std::vector<std::size_t> single;
    for (std::size_t i = 0; i < model.levelCount(); ++i) {
        if (model.trials(i) == 1)
            single.push_back(i);
        else
            setup.several.push_back(i);
    }
    const std::size_t stride = std::max<std::size_t>(1, single.size() / 64);
    for (std::size_t start = 0; start < stride; ++start) {
        for (std::size_t j = start; j < single.size(); j += stride)
            setup.single.push_back(single[j]);
    }
    setup.restAtMost = model.logBinomialCoefficients() +
                       *std::max_element(setup.logPrior[Eta].begin(), setup.logPrior[Eta].end());
    for (std::size_t i : setup.several)
        setup.restAtMost += saturatedLogLikelihood(model.yes(i), model.trials(i));
    setup.floor = floor;

    const std::size_t finite = etas.size() - setup.firstFinite;
    if (finite > 0 &&
        ks.size() * RisingExcessByEta::sizeFor(finite) * sizeof(double) <= etaTableBytes) {
        for (int k : ks)
            setup.byEta.try_emplace(k, model.table(k), setup.logNu.data() + setup.firstFinite,
                                    setup.nu.data() + setup.firstFinite,
                                    setup.inverseNu.data() + setup.firstFinite, finite);
    }

    const std::size_t mCount = result.axes[Threshold].values.size();
    const std::size_t shares =
        std::clamp<std::size_t>(threads > 0 ? static_cast<std::size_t>(threads) : 1, 1, mCount);
    std::vector<Accumulator> accumulators(shares);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < shares; ++t) {
        const std::size_t begin = mCount * t / shares;
        const std::size_t end = mCount * (t + 1) / shares;
        if (t + 1 == shares)
            accumulate(setup, begin, end, accumulators[t]);
        else
            workers.emplace_back(accumulate, std::cref(setup), begin, end,
                                 std::ref(accumulators[t]));
    }
    for (std::thread &worker : workers)
        worker.join();

    // Bring the shares to one reference and add them up.
    double reference = kMinusInfinity;
    const Accumulator *bestShare = &accumulators.front();
    for (const Accumulator &acc : accumulators) {
        reference = std::max(reference, acc.reference);
        if (acc.best > bestShare->best)
            bestShare = &acc;
    }
    for (int d = 0; d < kParameterCount; ++d)
        result.marginals[d].assign(result.axes[d].values.size(), 0.0);
    for (const Accumulator &acc : accumulators) {
        if (std::isinf(acc.reference))
            continue;
        const double factor = std::exp(acc.reference - reference);
        for (int d = 0; d < kParameterCount; ++d) {
            for (std::size_t i = 0; i < result.marginals[d].size(); ++i)
                result.marginals[d][i] += factor * acc.marginals[d][i];
        }
    }

    if (!std::isinf(floor) && bestShare->best < floor)
        return evaluateGrid(model, bounds, steps, threads, kMinusInfinity, etaTableBytes);

    result.points = 1;
    for (const GridAxis &axis : result.axes)
        result.points *= axis.values.size();
    result.bestLogPosterior = bestShare->best;
    for (int d = 0; d < kParameterCount; ++d) {
        result.best[d] = result.axes[d].values[bestShare->bestIndex[d]];
        const double total =
            std::accumulate(result.marginals[d].begin(), result.marginals[d].end(), 0.0);
        if (total > 0) {
            for (double &v : result.marginals[d])
                v /= total;
        }
    }
    return result;
}

} // namespace ombrevast::fit
