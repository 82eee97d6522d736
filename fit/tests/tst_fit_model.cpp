// The pieces of the model against independent computations: the sigmoids'
// definitions, the beta-binomial against Boost's lgamma and binomial, the
// log-gamma form of G and its table against the sum term by term, and the grid against the exact
// posterior.
#include "fit/betabinomial.h"
#include "fit/credibleinterval.h"
#include "fit/gridposterior.h"
#include "fit/posteriormodel.h"
#include "fit/sigmoid.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

using namespace ombrevast::fit;

class Sigmoids : public testing::TestWithParam<SigmoidKind> {};

TEST_P(Sigmoids, HalfAtTheThresholdAndAlphaToOneMinusAlphaAcrossTheWidth) {
    for (double alpha : {0.05, 0.1}) {
        const Sigmoid s(GetParam(), alpha);
        const double m = 1.3;
        const double w = 0.7;
        EXPECT_NEAR(s(m, m, w), 0.5, 1e-12);
        const double lo = s.inverse(alpha, m, w);
        const double hi = s.inverse(1 - alpha, m, w);
        EXPECT_NEAR(hi - lo, w, 1e-12);
        EXPECT_NEAR(s(lo, m, w), alpha, 1e-12);
        EXPECT_NEAR(s(hi, m, w), 1 - alpha, 1e-12);
        double f = 0;
        double fc = 0;
        s.evaluate(m + 1.5 * w, m, w, f, fc);
        EXPECT_NEAR(f + fc, 1, 1e-15);
        EXPECT_GT(fc, 0); // kept, not rounded away
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Sigmoids,
                         testing::Values(SigmoidKind::Norm, SigmoidKind::Logistic,
                                         SigmoidKind::Weibull));

TEST(BetaBinomial, AgreesWithTheBetaFunctionFormAndTendsToTheBinomial) {
    using boost::math::lgamma;
    const auto logBeta = [](double a, double b) { return lgamma(a) + lgamma(b) - lgamma(a + b); };
    for (int n : {1, 7, 20, 90}) {
        for (int k : {0, 1, n / 3, n}) {
            for (double psi : {0.02, 0.4, 0.97}) {
                for (double eta : {0.05, 0.3, 0.9}) {
                    const double nu = 1 / (eta * eta) - 1;
                    const double a = psi * nu;
                    const double b = (1 - psi) * nu;
                    const double expected =
                        logBinomialCoefficient(n, k) + logBeta(k + a, n - k + b) - logBeta(a, b);
                    const double got = betaBinomialLogLikelihood(
                        k, n, std::log(psi), std::log1p(-psi), logNuFromEta(eta));
                    EXPECT_NEAR(got, expected, 1e-9 * (1 + std::abs(expected)))
                        << n << " " << k << " " << psi << " " << eta;
                }
                const boost::math::binomial_distribution<double> binomial(n, psi);
                const double binomialLog = std::log(pdf(binomial, k));
                EXPECT_NEAR(betaBinomialLogLikelihood(k, n, std::log(psi), std::log1p(-psi),
                                                      logNuFromEta(0)),
                            binomialLog, 1e-9 * (1 + std::abs(binomialLog)));
                EXPECT_NEAR(betaBinomialLogLikelihood(k, n, std::log(psi), std::log1p(-psi),
                                                      logNuFromEta(1e-5)),
                            binomialLog, 1e-4);
            }
        }
    }
}

namespace {

// G_k(s) and its slope summed term by term, in long double: the definition,
// independent of the log-gamma form the fit uses.
long double termByTerm(int k, double s, long double &slope) {
    long double sum = 0;
    slope = 0;
    const long double x = std::exp(static_cast<long double>(-s));
    for (int t = 1; t < k; ++t) {
        sum += std::log1p(t * x);
        slope -= t * x / (1 + t * x);
    }
    return sum;
}

} // namespace

TEST(RisingExcess, LogGammaFormMatchesTheSumTermByTermFromTinyToHugeNu) {
    // s = log(psi nu): from a psi near 0 at eta near 1 to eta near 0 (nu
    // about 1e26), across the switch to Stirling's series at e^s = 100.
    for (int k : {2, 3, 13, 20, 90, 1000, 100000}) {
        for (double s :
             {-700.0, -40.0, -15.0, -3.0, 0.0, 1.5, 4.6, 4.61, 4.7, 8.0, 12.0, 25.0, 60.0}) {
            long double slope = 0;
            const long double expected = termByTerm(k, s, slope);
            const double tolerance = 1e-13 * (1 + std::abs(static_cast<double>(expected)));
            EXPECT_NEAR(risingExcess(k, s), static_cast<double>(expected), tolerance)
                << "k = " << k << ", s = " << s;
            EXPECT_NEAR(risingExcessSlope(k, s), static_cast<double>(slope),
                        1e-12 * (1 + std::abs(static_cast<double>(slope))))
                << "k = " << k << ", s = " << s;
        }
    }
    // Where G is far below 1 its relative precision counts: k(k-1)/2 e^-s.
    EXPECT_NEAR(risingExcess(20, 60.0) / (190 * std::exp(-60.0)), 1, 1e-12);
    EXPECT_EQ(risingExcess(1, 3.0), 0.0);
    EXPECT_EQ(risingExcess(5, INFINITY), 0.0);
}

TEST(RisingExcessTable, MatchesTheSumTermByTermEverywhere) {
    for (int k : {2, 3, 20, 90, 400, 100000}) {
        const RisingExcessTable table(k);
        double worst = 0;
        // Fewer points for the largest k, whose sum takes long.
        const double step = k > 1000 ? 0.773 : 0.0137;
        for (double s = -40; s < 60; s += step) {
            long double slope = 0;
            worst =
                std::max(worst, std::abs(table(s) - static_cast<double>(termByTerm(k, s, slope))));
        }
        EXPECT_LT(worst, 1e-8 * k) << "k = " << k;
    }
    EXPECT_EQ(RisingExcessTable(1)(-3.0), 0.0);
    EXPECT_EQ(RisingExcessTable(0)(5.0), 0.0);
}

// A grid case: the data, the curve, the grid, and how the grid may cut
// corners: a floor relative to the exact best point (NaN: none), and the
// memory for tables over eta (0: the plain tables only).
struct GridCase {
    const char *name;
    std::vector<LevelCount> counts;
    SigmoidKind sigmoid;
    GridBounds bounds;
    double floorAboveBest;
    std::size_t etaTableBytes;

    friend void PrintTo(const GridCase &c, std::ostream *out) { *out << c.name; }
};

class GridPosteriors : public testing::TestWithParam<GridCase> {};

TEST_P(GridPosteriors, MarginalsMatchTheExactPosteriorSummedPointByPoint) {
    const GridCase &g = GetParam();
    const Sigmoid sigmoid(g.sigmoid);
    const Priors priors = defaultPriors(g.counts, sigmoid);
    const PosteriorModel model(g.counts, sigmoid, priors);
    const GridSteps steps{6, 5, 3, 4, 5};

    std::array<std::vector<double>, kParameterCount> axes;
    for (int d = 0; d < kParameterCount; ++d)
        axes[d] = GridAxis::between(g.bounds[d].first, g.bounds[d].second, steps[d]).values;
    std::array<std::vector<double>, kParameterCount> expected;
    for (int d = 0; d < kParameterCount; ++d)
        expected[d].assign(axes[d].size(), 0.0);
    std::vector<double> points;
    double best = -INFINITY;
    std::array<std::size_t, 5> i{};
    for (i[0] = 0; i[0] < 6; ++i[0])
        for (i[1] = 0; i[1] < 5; ++i[1])
            for (i[2] = 0; i[2] < 3; ++i[2])
                for (i[3] = 0; i[3] < 4; ++i[3])
                    for (i[4] = 0; i[4] < 5; ++i[4]) {
                        ParameterVector theta;
                        for (int d = 0; d < kParameterCount; ++d)
                            theta[d] = axes[d][i[d]];
                        points.push_back(model.logPosterior(theta));
                        best = std::max(best, points.back());
                    }
    double total = 0;
    std::size_t at = 0;
    for (i[0] = 0; i[0] < 6; ++i[0])
        for (i[1] = 0; i[1] < 5; ++i[1])
            for (i[2] = 0; i[2] < 3; ++i[2])
                for (i[3] = 0; i[3] < 4; ++i[3])
                    for (i[4] = 0; i[4] < 5; ++i[4]) {
                        const double mass = std::exp(points[at++] - best);
                        total += mass;
                        for (int d = 0; d < kParameterCount; ++d)
                            expected[d][i[d]] += mass;
                    }

    const double floor = std::isnan(g.floorAboveBest) ? -INFINITY : best + g.floorAboveBest;
    const GridPosterior grid = evaluateGrid(model, g.bounds, steps, 2, floor, g.etaTableBytes);
    EXPECT_NEAR(grid.bestLogPosterior, best, 1e-7);
    for (int d = 0; d < kParameterCount; ++d)
        for (std::size_t j = 0; j < expected[d].size(); ++j)
            EXPECT_NEAR(grid.marginals[d][j], expected[d][j] / total, 1e-7)
                << parameterName(d) << " node " << j;
}

namespace {

// Five levels of 12, and 300 single trials from a steep logistic with
// threshold 20 (alternating N and Y within a few units of it), as a
// continuous stimulus gives them.
std::vector<LevelCount> severalAndSingle(bool withSeveral) {
    std::vector<LevelCount> counts;
    if (withSeveral)
        counts = {{0, 1, 12}, {10, 3, 12}, {20, 7, 12}, {30, 11, 12}, {40, 12, 12}};
    for (int j = 0; j < 300; ++j) {
        const double level = 40.0 * j / 299 + 0.01;
        const bool yes = level > 22 || (level > 18 && j % 2 == 0);
        counts.push_back({level, yes ? 1 : 0, 1});
    }
    return counts;
}

const GridBounds kBounds{{{5, 35}, {8, 60}, {0, 0.2}, {0, 0.3}, {0, 0.6}}};
const std::vector<LevelCount> kFiveLevels{
    {0, 1, 12}, {10, 3, 12}, {20, 7, 12}, {30, 11, 12}, {40, 12, 12}};

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, GridPosteriors,
    testing::Values(
        GridCase{"five levels", kFiveLevels, SigmoidKind::Logistic, kBounds, NAN, kEtaTableBytes},
        GridCase{"five levels, plain tables", kFiveLevels, SigmoidKind::Logistic, kBounds, NAN, 0},
        GridCase{"single trials", severalAndSingle(false), SigmoidKind::Norm, kBounds, -5,
                 kEtaTableBytes},
        GridCase{"single trials and five levels", severalAndSingle(true), SigmoidKind::Logistic,
                 kBounds, NAN, kEtaTableBytes},
        // A floor the grid cannot reach: evaluated again without it.
        GridCase{"floor above the best", severalAndSingle(true), SigmoidKind::Logistic, kBounds, 3,
                 kEtaTableBytes}),
    [](const testing::TestParamInfo<GridCase> &info) {
        std::string name;
        for (const char *c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(CredibleInterval, QuantilesOfCellCentredMass) {
    // Four cells of width 1 centred on 0..3, evenly filled: the marginal is
    // uniform on [-0.5, 3.5].
    const GridAxis axis = GridAxis::between(0, 3, 4);
    const std::vector<double> mass{0.25, 0.25, 0.25, 0.25};
    const auto [lo, hi] = credibleInterval(axis, mass, 0.5, -10, 10);
    EXPECT_NEAR(lo, 0.5, 1e-12);
    EXPECT_NEAR(hi, 2.5, 1e-12);
    const auto [clampedLo, clampedHi] = credibleInterval(axis, mass, 0.99, 0, 3);
    EXPECT_EQ(clampedLo, 0);
    EXPECT_EQ(clampedHi, 3);
}
