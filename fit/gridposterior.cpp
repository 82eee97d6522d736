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

// One share's walk over the grid, with the tables it fills at every
// (threshold, width) pair, made once before the loops.
//
// The loops run threshold and width outermost; for each pair the logs of psi
// and 1 - psi are taken once for every (lapse, guess) combination, and then
// the G terms are added level by level over all (lapse, guess, eta) at once,
// so that one table at a time is in use and stays in cache.
class ShareWalk {
public:
    ShareWalk(const GridSetup &setup, Accumulator &acc);
    // The posterior over threshold indices [mBegin, mEnd) and all of the other axes.
    void run(std::size_t mBegin, std::size_t mEnd);

private:
    // The G terms: for each level, G_k on log psi and G_{n-k} on log(1 - psi).
    struct Term {
        const RisingExcessTable *table;
        const RisingExcessByEta *byEta; // or null
        const double *arguments;        // psi or 1 - psi, one per (lapse, guess) combination
        const double *logArguments;
    };

    void makeTerms();
    void sortSingles(ExpectedAnswers &expectedY, ExpectedAnswers &expectedN);
    void sumCombinations(double priorMW, const ExpectedAnswers &expectedY,
                         const ExpectedAnswers &expectedN);
    bool addDirect(double lambda, double gamma, double scale, double &sum) const;
    double addSeveral(std::size_t c, double lambda, double gamma, double scale, double sum);
    void addTerms();
    void addMass(std::size_t im, std::size_t iw);

    const GridSetup &m_setup;
    const PosteriorModel &m_model;
    Accumulator &m_acc;
    const std::vector<double> &m_lambdas;
    const std::vector<double> &m_gammas;
    const std::size_t m_etaCount;
    const std::size_t m_combinations;
    std::vector<std::size_t> m_direct; // single trials summed a log at a time
    std::vector<double> m_f;
    std::vector<double> m_fc;
    // psi and 1 - psi and their logs, for the levels of several trials.
    std::vector<double> m_p;
    std::vector<double> m_q;
    std::vector<double> m_logP;
    std::vector<double> m_logQ;
    std::vector<double> m_base;
    std::vector<char> m_valid;
    std::vector<double> m_values;
    std::vector<Term> m_terms;
};

ShareWalk::ShareWalk(const GridSetup &setup, Accumulator &acc)
    : m_setup(setup)
    , m_model(*setup.model)
    , m_acc(acc)
    , m_lambdas((*setup.axes)[Lapse].values)
    , m_gammas((*setup.axes)[Guess].values)
    , m_etaCount((*setup.axes)[Eta].values.size())
    , m_combinations(m_lambdas.size() * m_gammas.size())
    , m_f(m_model.levelCount())
    , m_fc(m_model.levelCount())
    , m_p(setup.several.size() * m_combinations)
    , m_q(setup.several.size() * m_combinations)
    , m_logP(setup.several.size() * m_combinations)
    , m_logQ(setup.several.size() * m_combinations)
    , m_base(m_combinations)
    , m_valid(m_combinations)
    , m_values(m_combinations * m_etaCount) {
    m_direct.reserve(setup.single.size());
    makeTerms();
}

void ShareWalk::makeTerms() {
    const GridSetup &setup = m_setup;
    const PosteriorModel &model = m_model;
    const std::vector<std::size_t> &several = setup.several;
    const std::size_t combinations = m_combinations;
    const auto term = [&setup, &model](int k, const double *arguments, const double *logArguments) {
        const auto it = setup.byEta.find(k);
        return Term{&model.table(k), it == setup.byEta.end() ? nullptr : &it->second, arguments,
                    logArguments};
    };
    for (std::size_t j = 0; j < several.size(); ++j) {
        const int k = model.yes(several[j]);
        const int n = model.trials(several[j]);
        if (k >= 2)
            m_terms.push_back(term(k, &m_p[j * combinations], &m_logP[j * combinations]));
        if (n - k >= 2)
            m_terms.push_back(term(n - k, &m_q[j * combinations], &m_logQ[j * combinations]));
    }
}

void ShareWalk::run(std::size_t mBegin, std::size_t mEnd) {
    const auto &axes = *m_setup.axes;
    const auto &logPrior = m_setup.logPrior;
    const std::vector<double> &ms = axes[Threshold].values;
    const std::vector<double> &ws = axes[Width].values;
    for (int d = 0; d < kParameterCount; ++d)
        m_acc.marginals[d].assign(axes[d].values.size(), 0.0);

    for (std::size_t im = mBegin; im < mEnd; ++im) {
        for (std::size_t iw = 0; iw < ws.size(); ++iw) {
            const double priorMW = logPrior[Threshold][im] + logPrior[Width][iw];
            if (std::isinf(priorMW))
                continue;
            for (std::size_t i = 0; i < m_model.levelCount(); ++i)
                m_model.sigmoid().evaluate(m_model.stimulus(i), ms[im], ws[iw], m_f[i], m_fc[i]);
            ExpectedAnswers expectedY;
            ExpectedAnswers expectedN;
            sortSingles(expectedY, expectedN);
            sumCombinations(priorMW, expectedY, expectedN);
            addTerms();
            addMass(im, iw);
        }
    }
}

// The single trials the curve expects, a Y where F is near 1 or an N where
// it is near 0: log(gamma + s F) = log(1 - lambda) + log(1 - c (1 - F)) with
// c = s / (1 - lambda) at most 1, and that log's series in 1 - F is summed
// over all such levels at once from the sums of powers of 1 - F. The other
// trials, a log each.
void ShareWalk::sortSingles(ExpectedAnswers &expectedY, ExpectedAnswers &expectedN) {
    const std::vector<double> &f = m_f;
    const std::vector<double> &fc = m_fc;
    m_direct.clear();
    for (const std::size_t i : m_setup.single) {
        if (m_model.yes(i) > 0 && fc[i] < ExpectedAnswers::kBelow)
            expectedY.add(fc[i]);
        else if (m_model.yes(i) == 0 && f[i] < ExpectedAnswers::kBelow)
            expectedN.add(f[i]);
        else
            m_direct.push_back(i);
    }
}

// The binomial part of the log posterior at every (lapse, guess) combination.
void ShareWalk::sumCombinations(double priorMW, const ExpectedAnswers &expectedY,
                                const ExpectedAnswers &expectedN) {
    const auto &logPrior = m_setup.logPrior;
    std::vector<char> &valid = m_valid;
    for (std::size_t il = 0; il < m_lambdas.size(); ++il) {
        for (std::size_t ig = 0; ig < m_gammas.size(); ++ig) {
            const std::size_t c = il * m_gammas.size() + ig;
            const double lambda = m_lambdas[il];
            const double gamma = m_gammas[ig];
            const double scale = 1 - gamma - lambda;
            double sum = priorMW + logPrior[Lapse][il] + logPrior[Guess][ig];
            valid[c] = scale > 0 && !std::isinf(sum);
            if (!valid[c])
                continue;
            sum += expectedY.logLikelihood(lambda, scale) + expectedN.logLikelihood(gamma, scale);
            if (addDirect(lambda, gamma, scale, sum)) {
                valid[c] = false;
                continue;
            }
            sum = addSeveral(c, lambda, gamma, scale, sum);
            valid[c] = !std::isinf(sum) && !std::isnan(sum);
            m_base[c] = sum;
        }
    }
}

// Adds the single trials summed a log at a time; true when the point turns
// out negligible before they are all added.
//
// Many levels of one trial each (a staircase, a continuous stimulus) cost a
// log apiece at every point; but each adds at most 0, so once what they have
// added puts the point below anything that counts, the rest of them need not
// be summed. Every 64 levels, spread over the whole range, are checked.
bool ShareWalk::addDirect(double lambda, double gamma, double scale, double &sum) const {
    const std::vector<double> &f = m_f;
    const std::vector<double> &fc = m_fc;
    const std::vector<std::size_t> &direct = m_direct;
    const double below = std::max(m_acc.reference, m_setup.floor) + kNegligible;
    const double restAtMost = m_setup.restAtMost;
    double total = sum; // a local, that the loop may keep in a register
    for (std::size_t j = 0; j < direct.size(); ++j) {
        const std::size_t i = direct[j];
        if (m_model.yes(i) > 0)
            total += std::log(gamma + scale * f[i]);
        else
            total += std::log(lambda + scale * fc[i]);
        if ((j & 63) == 63 && total + restAtMost < below)
            return true;
    }
    sum = total;
    return false;
}

// Adds the levels of several trials at combination c, keeping psi, 1 - psi
// and their logs for the G terms.
double ShareWalk::addSeveral(std::size_t c, double lambda, double gamma, double scale, double sum) {
    const std::vector<std::size_t> &several = m_setup.several;
    const std::vector<double> &f = m_f;
    const std::vector<double> &fc = m_fc;
    for (std::size_t j = 0; j < several.size(); ++j) {
        const std::size_t i = several[j];
        const int k = m_model.yes(i);
        const int n = m_model.trials(i);
        const std::size_t at = j * m_combinations + c;
        if (k > 0) {
            m_p[at] = gamma + scale * f[i];
            m_logP[at] = std::log(m_p[at]);
            sum += k * m_logP[at];
        }
        if (n - k > 0) {
            m_q[at] = lambda + scale * fc[i];
            m_logQ[at] = std::log(m_q[at]);
            sum += (n - k) * m_logQ[at];
        }
    }
    return sum;
}

// Every eta's value from the binomial part, then the G terms added.
void ShareWalk::addTerms() {
    const std::size_t combinations = m_combinations;
    const std::size_t etaCount = m_etaCount;
    const std::vector<char> &valid = m_valid;
    std::vector<double> &values = m_values;
    for (std::size_t c = 0; c < combinations; ++c) {
        if (!valid[c])
            continue;
        for (std::size_t e = 0; e < etaCount; ++e)
            values[c * etaCount + e] = m_base[c] + m_setup.etaConstant[e];
    }
    // With eta held at 0 there is nothing but the binomial.
    const std::size_t e = m_setup.firstFinite;
    const std::size_t termCount = e < etaCount ? m_terms.size() : 0;
    for (const Term &term : std::span(m_terms.data(), termCount)) {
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
            table.addFalling(term.logArguments[c], term.arguments[c], m_setup.logNu.data() + e,
                             m_setup.nu.data() + e, m_setup.inverseNu.data() + e, etaCount - e,
                             &values[c * etaCount + e]);
        }
    }
}

// The mass of the (threshold, width) pair's points added to the marginals.
void ShareWalk::addMass(std::size_t im, std::size_t iw) {
    Accumulator &acc = m_acc;
    const std::size_t etaCount = m_etaCount;
    const std::size_t gammaCount = m_gammas.size();
    std::vector<double> &massE = acc.marginals[Eta];
    double massMW = 0;
    for (std::size_t c = 0; c < m_combinations; ++c) {
        if (!m_valid[c])
            continue;
        const double *row = &m_values[c * etaCount];
        double massPoint = 0;
        for (std::size_t e = 0; e < etaCount; ++e) {
            const double value = row[e];
            if (value > acc.best) {
                acc.best = value;
                acc.bestIndex = {im, iw, c / gammaCount, c % gammaCount, e};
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
        acc.marginals[Lapse][c / gammaCount] += massPoint;
        acc.marginals[Guess][c % gammaCount] += massPoint;
        massMW += massPoint;
    }
    acc.marginals[Threshold][im] += massMW;
    acc.marginals[Width][iw] += massMW;
}

void accumulate(const GridSetup &setup, std::size_t mBegin, std::size_t mEnd, Accumulator &acc) {
    ShareWalk(setup, acc).run(mBegin, mEnd);
}

} // namespace

namespace {

// The axes of the grid and the log prior along each.
void setUpAxes(const PosteriorModel &model, const GridBounds &bounds, const GridSteps &steps,
               GridPosterior &result, GridSetup &setup) {
    for (int d = 0; d < kParameterCount; ++d) {
        const ParameterPrior &prior = model.priors()[d];
        result.axes[d] = prior.fixed()
                             ? GridAxis::between(prior.lower, prior.lower, 1)
                             : GridAxis::between(bounds[d].first, bounds[d].second, steps[d]);
        for (double v : result.axes[d].values)
            setup.logPrior[d].push_back(prior.fixed() ? 0.0 : prior(v));
    }
}

// Per eta: log nu and the part of the log posterior that depends on eta alone.
void setUpEta(const PosteriorModel &model, const std::vector<double> &etas, GridSetup &setup) {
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
}

// The levels of one trial and of several, and what the levels of several
// can add at most.
void setUpLevels(const PosteriorModel &model, GridSetup &setup) {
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
}

// The G tables by eta, where they fit in etaTableBytes.
void setUpTablesByEta(const PosteriorModel &model, std::size_t etaCount, std::size_t etaTableBytes,
                      GridSetup &setup) {
    std::set<int> ks;
    for (std::size_t i = 0; i < model.levelCount(); ++i) {
        for (int k : {model.yes(i), model.trials(i) - model.yes(i)}) {
            if (k >= 2)
                ks.insert(k);
        }
    }
    const std::size_t finite = etaCount - setup.firstFinite;
    if (finite > 0 &&
        ks.size() * RisingExcessByEta::sizeFor(finite) * sizeof(double) <= etaTableBytes) {
        for (int k : ks)
            setup.byEta.try_emplace(k, model.table(k), setup.logNu.data() + setup.firstFinite,
                                    setup.nu.data() + setup.firstFinite,
                                    setup.inverseNu.data() + setup.firstFinite, finite);
    }
}

// The thresholds shared out over the threads, this one doing the last share.
std::vector<Accumulator> accumulateShares(const GridSetup &setup, std::size_t mCount, int threads) {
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
    return accumulators;
}

// Brings the shares to one reference and adds them up; returns the share
// holding the highest point.
const Accumulator &addShares(const std::vector<Accumulator> &accumulators, GridPosterior &result) {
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
    return *bestShare;
}

} // namespace

GridPosterior evaluateGrid(const PosteriorModel &model, const GridBounds &bounds,
                           const GridSteps &steps, int threads, double floor,
                           std::size_t etaTableBytes) {
    GridPosterior result;
    GridSetup setup;
    setup.model = &model;
    setup.axes = &result.axes;
    setUpAxes(model, bounds, steps, result, setup);
    const std::vector<double> &etas = result.axes[Eta].values;
    setUpEta(model, etas, setup);
    setUpLevels(model, setup);
    setup.floor = floor;
    setUpTablesByEta(model, etas.size(), etaTableBytes, setup);

    const std::vector<Accumulator> accumulators =
        accumulateShares(setup, result.axes[Threshold].values.size(), threads);
    const Accumulator &bestShare = addShares(accumulators, result);

    if (!std::isinf(floor) && bestShare.best < floor)
        return evaluateGrid(model, bounds, steps, threads, kMinusInfinity, etaTableBytes);

    result.points = 1;
    for (const GridAxis &axis : result.axes)
        result.points *= axis.values.size();
    result.bestLogPosterior = bestShare.best;
    for (int d = 0; d < kParameterCount; ++d) {
        result.best[d] = result.axes[d].values[bestShare.bestIndex[d]];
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
