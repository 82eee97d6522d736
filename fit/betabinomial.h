#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ombrevast::fit {

// The beta-binomial model of Schuett et al. (2016): at each level the
// probability of a Y is itself drawn from a beta distribution with mean psi
// and variance eta^2 psi (1 - psi), so the Beta(a, b) has a + b = nu with
// nu = 1 / eta^2 - 1; eta = 0 is the binomial.
//
// With a = psi nu and b = (1 - psi) nu the likelihood of k Y answers in n is
//   C(n, k) B(k + a, n - k + b) / B(a, b),
// and the ratio of beta functions is a ratio of rising factorials, exactly
//   log L = log C(n, k) + k log psi + (n - k) log(1 - psi)
//           + G_k(log psi + log nu) + G_{n-k}(log(1 - psi) + log nu) - G_n(log nu)
// with G_k(s) = sum_{t=1}^{k-1} log(1 + t e^-s), which vanishes for eta -> 0.
// With a = e^s the sum is log Gamma(a + k) - log Gamma(a) - k log a, the log of
// the rising factorial a (a + 1) ... (a + k - 1) over a^k, so it costs the
// same at any k: a difference of log-gammas where a is small, and where a is
// large (there the difference would cancel to nothing) Stirling's series for
// both log-gammas with their leading parts taken together, which keeps G's
// precision however far it falls towards 0.

// log nu for eta in [0, 1); +infinity at eta = 0.
double logNuFromEta(double eta);

// log C(n, k), from Boost's lgamma.
double logBinomialCoefficient(int n, int k);

// G_k(s), to within a few units of rounding of the log-gammas involved
// (absolute error below 1e-15 * k log k).
double risingExcess(int k, double s);
// dG_k/ds = a (digamma(a + k) - digamma(a)) - k.
double risingExcessSlope(int k, double s);

// The exact log-likelihood of k Y answers in n at one level, given log psi,
// log(1 - psi) (both passed so that neither loses precision near 0 or 1) and
// log nu (+infinity for the binomial).
double betaBinomialLogLikelihood(int k, int n, double logPsi, double logQ, double logNu);

// G_k tabulated for the posterior grid, where it is needed some hundred
// million times per fit: a cubic Hermite interpolant of the values and slopes
// above on nodes 1/16 apart (some 600 nodes for any k), and beyond the table the first two terms of
// its expansions for large and small e^s, whose remainders are below 1e-15 there. Its error is
// below 1e-8 * k (the tests compare it with the sum term by term).
class RisingExcessTable {
public:
    explicit RisingExcessTable(int k);

    int k() const { return m_k; }

    double operator()(double s) const {
        if (s < m_lower) {
            const double e = std::exp(s);
            return m_logFactorial - (m_k - 1) * s + e * (m_inverseSum - 0.5 * e * m_inverseSquares);
        }
        if (s >= m_upper) {
            const double x = std::exp(-s);
            return x * (m_sum - 0.5 * x * m_squares);
        }
        const double t = (s - m_lower) * kNodesPerUnit;
        const auto i = static_cast<std::size_t>(t);
        const double u = t - static_cast<double>(i);
        const std::array<double, 4> &c = m_cubics[i];
        return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
    }

    // Adds G_k(a + logNu[e]) to out[e] for e < count, where a = log(x) and
    // logNu is falling, as it does along the eta axis; nu[e] = exp(logNu[e])
    // and inverseNu[e] = exp(-logNu[e]) are passed in so that the two
    // expansions need no exp of their own. The grid's inner loop.
    void addFalling(double a, double x, const double *logNu, const double *nu,
                    const double *inverseNu, std::size_t count, double *out) const {
        std::size_t e = 0;
        // Above the table: x e^-s = e^-a / nu.
        const double inverseX = 1 / x;
        for (; e < count && a + logNu[e] >= m_upper; ++e) {
            const double t = inverseX * inverseNu[e];
            out[e] += t * (m_sum - 0.5 * t * m_squares);
        }
        for (; e < count; ++e) {
            const double s = a + logNu[e];
            if (s < m_lower)
                break;
            const double t = (s - m_lower) * kNodesPerUnit;
            // t >= 0 here; a signed conversion is one instruction, an
            // unsigned one a branch more.
            const auto i = static_cast<std::ptrdiff_t>(t);
            const double u = t - static_cast<double>(i);
            const std::array<double, 4> &c = m_cubics[static_cast<std::size_t>(i)];
            out[e] += c[0] + u * (c[1] + u * (c[2] + u * c[3]));
        }
        for (; e < count; ++e) {
            const double es = x * nu[e];
            out[e] += m_logFactorial - (m_k - 1) * (a + logNu[e]) +
                      es * (m_inverseSum - 0.5 * es * m_inverseSquares);
        }
    }

private:
    static constexpr double kNodesPerUnit = 16;

    int m_k;
    double m_lower;
    double m_upper;
    // Sums over t = 1 .. k-1 of log t, 1/t, 1/t^2, t and t^2, for the expansions.
    double m_logFactorial = 0;
    double m_inverseSum = 0;
    double m_inverseSquares = 0;
    double m_sum = 0;
    double m_squares = 0;
    std::vector<std::array<double, 4>> m_cubics;
};

// G_k(a + log nu_e) for the finite eta values of one grid, tabulated in
// a = log x over [-25, 0]: for each node of a, the cubic Hermite
// coefficients of every eta side by side, so that one position in a serves
// the whole eta axis and the loop over eta is four loads and three products
// per value, with no branch (the compiler runs it two or four at a time).
// Below a = -25 (x under 1.4e-11) it falls back to the table of G_k above.
// Error as that table's. Some 400 x 4 doubles per eta.
class RisingExcessByEta {
public:
    // logNu, nu and inverseNu as for addFalling, `count` values; the table
    // is kept by reference and must outlive this.
    RisingExcessByEta(const RisingExcessTable &table, const double *logNu, const double *nu,
                      const double *inverseNu, std::size_t count);

    // Adds G_k(a + logNu[e]) to out[e] for every e; x = exp(a).
    void add(double a, double x, double *out) const {
        if (a < kLowest) {
            m_table->addFalling(a, x, m_logNu, m_nu, m_inverseNu, m_count, out);
            return;
        }
        // x is at most 1 but may round to a hair above it.
        const double t = std::min((a - kLowest) * kNodesPerUnit, m_last);
        const auto i = static_cast<std::ptrdiff_t>(t);
        const double u = t - static_cast<double>(i);
        const double *c0 = &m_coefficients[static_cast<std::size_t>(i) * 4 * m_count];
        const double *c1 = c0 + m_count;
        const double *c2 = c1 + m_count;
        const double *c3 = c2 + m_count;
        for (std::size_t e = 0; e < m_count; ++e)
            out[e] += c0[e] + u * (c1[e] + u * (c2[e] + u * c3[e]));
    }

    // The doubles it holds for `count` eta values.
    static std::size_t sizeFor(std::size_t count) { return (kIntervals + 1) * 4 * count; }

private:
    static constexpr double kLowest = -25;
    static constexpr double kNodesPerUnit = 16;
    static constexpr std::size_t kIntervals = 400;
    static_assert(kIntervals == static_cast<std::size_t>(-kLowest * kNodesPerUnit));

    const RisingExcessTable *m_table;
    const double *m_logNu;
    const double *m_nu;
    const double *m_inverseNu;
    std::size_t m_count;
    double m_last = static_cast<double>(kIntervals);
    std::vector<double> m_coefficients;
};

} // namespace ombrevast::fit
