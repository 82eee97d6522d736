#pragma once

#include "fit/betabinomial.h"
#include "fit/levelcount.h"
#include "fit/priors.h"
#include "fit/sigmoid.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace ombrevast::fit {

using ParameterVector = std::array<double, kParameterCount>;

// The data, the psychometric function and the priors: everything the
// posterior of the five parameters depends on.
class PosteriorModel {
public:
    PosteriorModel(const std::vector<LevelCount> &pooled, const Sigmoid &sigmoid,
                   const Priors &priors);

    const Sigmoid &sigmoid() const { return m_sigmoid; }
    const Priors &priors() const { return m_priors; }
    std::size_t levelCount() const { return m_x.size(); }
    double stimulus(std::size_t i) const { return m_x[i]; }
    int yes(std::size_t i) const { return m_k[i]; }
    int trials(std::size_t i) const { return m_n[i]; }

    // psi = gamma + (1 - gamma - lambda) F at stimulus x, and 1 - psi, each
    // formed so that it keeps its precision near 0.
    void psi(const ParameterVector &theta, double x, double &p, double &q) const;

    // Exact log-likelihood and log posterior (up to the evidence); minus
    // infinity outside the priors' support.
    double logLikelihood(const ParameterVector &theta) const;
    double logPosterior(const ParameterVector &theta) const;

    // log C(n_i, k_i) summed: the part of the likelihood no parameter touches.
    double logBinomialCoefficients() const { return m_logCoefficients; }

    // The tabulated G_k for the grid, one per distinct k in use.
    const RisingExcessTable &table(int k) const;

private:
    Sigmoid m_sigmoid;
    Priors m_priors;
    std::vector<double> m_x;
    std::vector<int> m_k;
    std::vector<int> m_n;
    double m_logCoefficients = 0;
    std::map<int, std::unique_ptr<RisingExcessTable>> m_tables;
};

} // namespace ombrevast::fit
