#include "fit/betabinomial.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/log1p.hpp>
#include <boost/math/special_functions/trigamma.hpp>

#include <cmath>
#include <limits>

namespace ombrevast::fit {

namespace {

// Double precision throughout, as in the sigmoids.
using Policy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// From this a on, Stirling's series with the terms below is exact to double
// precision: the first term left out, 1/(1680 a^7), is below 1e-17.
constexpr double kStirlingFrom = 100;

// log Gamma(x) - ((x - 1/2) log x - x + log(2 pi) / 2), for x >= 100.
double stirlingTail(double x) {
    const double r = 1 / x;
    const double r2 = r * r;
    return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260 - r2 / 1680)));
}

// digamma(x) - (log x - 1 / (2 x)), for x >= 100.
double digammaTail(double x) {
    const double r2 = 1 / (x * x);
    return -r2 * (1.0 / 12 - r2 * (1.0 / 120 - r2 * (1.0 / 252 - r2 / 240)));
}

} // namespace

double logNuFromEta(double eta) {
    if (eta <= 0)
        return std::numeric_limits<double>::infinity();
    return std::log1p(-eta * eta) - 2 * std::log(eta);
}

double logBinomialCoefficient(int n, int k) {
    using boost::math::lgamma;
    return lgamma(n + 1.0) - lgamma(k + 1.0) - lgamma(n - k + 1.0);
}

double risingExcess(int k, double s) {
    if (k < 2 || (std::isinf(s) && s > 0))
        return 0;
    const double a = std::exp(s);
    const double kd = k;
    if (a == 0) // log Gamma(a) = -s to double precision, and a^k's factor is gone
        return boost::math::lgamma(kd, Policy()) - (kd - 1) * s;
    if (a < kStirlingFrom)
        return boost::math::lgamma(a + kd, Policy()) - boost::math::lgamma(a, Policy()) - kd * s;
    // (a + k - 1/2) log(1 + k/a) - k with a log(1 + x) - k = a (log(1 + x) - x),
    // which Boost computes without the cancellation.
    const double x = kd / a;
    return a * boost::math::log1pmx(x, Policy()) + (kd - 0.5) * std::log1p(x) +
           (stirlingTail(a + kd) - stirlingTail(a));
}

double risingExcessSlope(int k, double s) {
    if (k < 2 || (std::isinf(s) && s > 0))
        return 0;
    const double a = std::exp(s);
    const double kd = k;
    if (a == 0)
        return 1 - kd;
    if (a < kStirlingFrom)
        return a * (boost::math::digamma(a + kd, Policy()) - boost::math::digamma(a, Policy())) -
               kd;
    // a (log(a + k) - log a) - k and a (1/(2a) - 1/(2(a + k))), then the tails.
    const double x = kd / a;
    return a * boost::math::log1pmx(x, Policy()) + 0.5 * kd / (a + kd) +
           a * (digammaTail(a + kd) - digammaTail(a));
}

double betaBinomialLogLikelihood(int k, int n, double logPsi, double logQ, double logNu) {
    // 0 * log 0 is 0 here: no Y answers carry no factor psi.
    if ((k > 0 && std::isinf(logPsi)) || (n - k > 0 && std::isinf(logQ)))
        return -std::numeric_limits<double>::infinity();
    double value = logBinomialCoefficient(n, k);
    if (k > 0)
        value += k * logPsi;
    if (n - k > 0)
        value += (n - k) * logQ;
    if (std::isinf(logNu))
        return value;
    return value + risingExcess(k, logPsi + logNu) + risingExcess(n - k, logQ + logNu) -
           risingExcess(n, logNu);
}

RisingExcessTable::RisingExcessTable(int k)
    : m_k(k)
    , m_lower(-std::numeric_limits<double>::infinity())
    , m_upper(-std::numeric_limits<double>::infinity()) {
    // G_0 = G_1 = 0, which the empty sums and the expansion above give.
    if (k < 2)
        return;
    const double kd = k;
    m_logFactorial = boost::math::lgamma(kd, Policy());
    m_inverseSum = boost::math::digamma(kd, Policy()) + boost::math::constants::euler<double>();
    m_inverseSquares =
        boost::math::constants::pi_sqr<double>() / 6 - boost::math::trigamma(kd, Policy());
    m_sum = kd * (kd - 1) / 2;
    m_squares = (kd - 1) * kd * (2 * kd - 1) / 6;
    // Below s = -15 the next term of the small-e^s expansion is under e^-45;
    // above log k + 12 the next term of the large one is under k e^-36.
    m_lower = -15;
    const double upper = std::log(static_cast<double>(k)) + 12;
    const auto intervals = static_cast<std::size_t>(std::ceil((upper - m_lower) * kNodesPerUnit));
    m_upper = m_lower + static_cast<double>(intervals) / kNodesPerUnit;

    const double h = 1 / kNodesPerUnit;
    const auto node = [k, h](double s, double &value, double &slope) {
        value = risingExcess(k, s);
        slope = h * risingExcessSlope(k, s);
    };
    // One interval more than the table spans: (s - lower) * 16 of an s just
    // below the upper end can round up to the count.
    m_cubics.resize(intervals + 1);
    double v0 = 0;
    double d0 = 0;
    node(m_lower, v0, d0);
    for (std::size_t i = 0; i < m_cubics.size(); ++i) {
        double v1 = 0;
        double d1 = 0;
        node(m_lower + static_cast<double>(i + 1) * h, v1, d1);
        m_cubics[i] = {v0, d0, 3 * (v1 - v0) - 2 * d0 - d1, 2 * (v0 - v1) + d0 + d1};
        v0 = v1;
        d0 = d1;
    }
}

RisingExcessByEta::RisingExcessByEta(const RisingExcessTable &table, const double *logNu,
                                     const double *nu, const double *inverseNu, std::size_t count)
    : m_table(&table)
    , m_logNu(logNu)
    , m_nu(nu)
    , m_inverseNu(inverseNu)
    , m_count(count)
    , m_coefficients(sizeFor(count), 0.0) {
    const int k = table.k();
    if (k < 2)
        return;
    const double h = 1 / kNodesPerUnit;
    std::vector<double> v0(count), d0(count), v1(count), d1(count);
    const auto node = [&](std::size_t j, std::vector<double> &value, std::vector<double> &slope) {
        const double a = kLowest + static_cast<double>(j) * h;
        for (std::size_t e = 0; e < count; ++e) {
            value[e] = risingExcess(k, a + logNu[e]);
            slope[e] = h * risingExcessSlope(k, a + logNu[e]);
        }
    };
    node(0, v0, d0);
    for (std::size_t i = 0; i <= kIntervals; ++i) {
        node(i + 1, v1, d1);
        double *c = &m_coefficients[i * 4 * count];
        for (std::size_t e = 0; e < count; ++e) {
            c[e] = v0[e];
            c[count + e] = d0[e];
            c[2 * count + e] = 3 * (v1[e] - v0[e]) - 2 * d0[e] - d1[e];
            c[3 * count + e] = 2 * (v0[e] - v1[e]) + d0[e] + d1[e];
        }
        std::swap(v0, v1);
        std::swap(d0, d1);
    }
}

} // namespace ombrevast::fit
