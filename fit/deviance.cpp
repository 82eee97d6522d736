/*
 * Measures how well a fitted psychometric curve matches binomial counts, and estimates a p value
 * for that fit by parametric bootstrap. devianceTest draws data sets from the curve at theta. It
 * refits each set, and the observed counts too, by climbing binomialLogPosterior with localMaximum
 * over the four parameters other than eta, and compares the deviances at those refits. Simulations
 * are split into contiguous ranges. Each range is counted into its own slot, so the threads share
 * no mutable state.
 */
#include "fit/deviance.h"

#include "fit/localmaximum.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <thread>

namespace ombrevast::fit {

namespace {

// Uses the convention 0·log 0 = 0, so a level with no yes answers, or with no no answers, adds
// nothing.
double xLogXOverY(double x, double y) {
    return x > 0 ? x * std::log(x / y) : 0.0;
}

// The binomial log posterior at theta for counts `yes` (eta is 0 here).
double binomialLogPosterior(const PosteriorModel &model, const std::vector<int> &yes,
                            const std::array<double, 4> &free) {
    const ParameterVector theta{free[0], free[1], free[2], free[3], 0.0};
    // Points with a non-positive width, or with guess plus lapse reaching 1, give -INFINITY and no
    // valid curve.
    if (theta[Width] <= 0 || theta[Guess] + theta[Lapse] >= 1)
        return -INFINITY;
    double sum = 0;
    // Only free parameters contribute a prior term, so fixed ones add nothing.
    for (int d = 0; d < Eta; ++d) {
        const ParameterPrior &prior = model.priors()[d];
        if (!prior.fixed())
            sum += prior(theta[d]);
    }
    // A non-finite prior sum is returned before the likelihood is computed.
    if (!std::isfinite(sum))
        return sum;
    for (std::size_t i = 0; i < model.levelCount(); ++i) {
        double p = 0;
        double q = 0;
        model.psi(theta, model.stimulus(i), p, q);
        const int k = yes[i];
        const int n = model.trials(i);
        // Zero counts are skipped so that a probability of exactly 0 or 1 cannot produce 0·log 0 =
        // NaN.
        if (k > 0)
            sum += k * std::log(p);
        if (n - k > 0)
            sum += (n - k) * std::log(q);
    }
    return sum;
}

std::vector<double> probabilities(const PosteriorModel &model, const ParameterVector &theta) {
    std::vector<double> p;
    for (std::size_t i = 0; i < model.levelCount(); ++i) {
        double pi = 0;
        double qi = 0;
        model.psi(theta, model.stimulus(i), pi, qi);
        p.push_back(pi);
    }
    return p;
}

// Refits counts `yes` from theta (eta held at 0) and returns their deviance there.
double refittedDeviance(const PosteriorModel &model, const std::vector<int> &yes,
                        const ParameterVector &theta, const SearchBox<4> &box) {
    const std::array<double, 4> start{theta[0], theta[1], theta[2], theta[3]};
    // A loose tolerance: the deviance changes by far less than its spread
    // over the simulated sets when the refit stops a little short.
    double value = 0;
    const auto best = localMaximum<4>(
        [&](const std::array<double, 4> &x) { return binomialLogPosterior(model, yes, x); }, start,
        box, 1e-4, 4, value, 16);
    std::vector<int> trials;
    for (std::size_t i = 0; i < model.levelCount(); ++i)
        trials.push_back(model.trials(i));
    // The deviance is taken at the refitted maximum with eta 0, not at the starting theta.
    return deviance(yes, trials, probabilities(model, {best[0], best[1], best[2], best[3], 0.0}));
}

} // namespace

// trials and p must be at least as long as yes. For example, k=3, n=10, p=0.5 gives 2(3 ln 0.6 + 7
// ln 1.4) ≈ 1.646.
double deviance(const std::vector<int> &yes, const std::vector<int> &trials,
                const std::vector<double> &p) {
    double sum = 0;
    for (std::size_t i = 0; i < yes.size(); ++i) {
        const double k = yes[i];
        const double n = trials[i];
        sum += xLogXOverY(k, n * p[i]) + xLogXOverY(n - k, n * (1 - p[i]));
    }
    return 2 * sum;
}

// No refit happens here; this is the deviance at theta exactly.
double devianceAt(const PosteriorModel &model, const ParameterVector &theta) {
    std::vector<int> yes;
    std::vector<int> trials;
    for (std::size_t i = 0; i < model.levelCount(); ++i) {
        yes.push_back(model.yes(i));
        trials.push_back(model.trials(i));
    }
    return deviance(yes, trials, probabilities(model, theta));
}

DevianceTest devianceTest(const PosteriorModel &model, const ParameterVector &theta,
                          const std::array<double, 4> &scale, int simulations, std::uint64_t seed,
                          int threads) {
    DevianceTest test;
    // The reported deviance is taken at theta itself, while the p value compares refitted
    // deviances.
    test.deviance = devianceAt(model, theta);
    test.simulations = simulations;
    // With no simulations, p is left at 0.
    if (simulations <= 0)
        return test;

    SearchBox<4> box;
    for (int d = 0; d < Eta; ++d) {
        const ParameterPrior &prior = model.priors()[d];
        box.lower[d] = prior.lower;
        box.upper[d] = prior.upper;
        // A fixed parameter gets a zero scale.
        box.scale[d] = prior.fixed() ? 0.0 : scale[d];
    }
    std::vector<int> observed;
    for (std::size_t i = 0; i < model.levelCount(); ++i)
        observed.push_back(model.yes(i));
    // The observed counts go through the same refit as every simulated set, so the comparison is
    // like with like.
    const double reference = refittedDeviance(model, observed, theta, box);

    // Simulated sets are drawn from theta's probabilities, not from the refitted curve.
    const std::vector<double> p = probabilities(model, theta);
    const auto share = [&](int begin, int end, int &atLeast) {
        std::vector<int> simulated(model.levelCount());
        for (int s = begin; s < end; ++s) {
            // The 64-bit seed is fed as its low and high 32-bit halves plus the set index. Each
            // set's draws therefore depend only on seed and s, not on which thread runs it.
            std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                                   static_cast<std::uint32_t>(seed >> 32),
                                   static_cast<std::uint32_t>(s)};
            std::mt19937_64 generator(sequence);
            for (std::size_t i = 0; i < model.levelCount(); ++i) {
                std::binomial_distribution<int> draw(model.trials(i), p[i]);
                simulated[i] = draw(generator);
            }
            if (refittedDeviance(model, simulated, theta, box) >= reference)
                ++atLeast;
        }
    };
    // At least one share, and never more shares than simulations.
    const int shares = std::clamp(threads, 1, simulations);
    std::vector<int> counts(shares, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < shares; ++t) {
        // For example, 10 simulations over 3 shares give the ranges [0,3), [3,6) and [6,10).
        const int begin = simulations * t / shares;
        const int end = simulations * (t + 1) / shares;
        // The last share runs on the calling thread, and only the others get workers.
        if (t + 1 == shares)
            share(begin, end, counts[t]);
        else
            workers.emplace_back(share, begin, end, std::ref(counts[t]));
    }
    for (std::thread &worker : workers)
        worker.join();
    int atLeast = 0;
    for (int c : counts)
        atLeast += c;
    // The observed data count as one of the sets, so p is never 0. For example, 49 of 999 gives
    // 50/1000 = 0.05.
    test.p = (1.0 + atLeast) / (1.0 + simulations);
    return test;
}

} // namespace ombrevast::fit
