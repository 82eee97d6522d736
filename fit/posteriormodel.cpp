/*
 * Holds the pooled counts on the sigmoid's stimulus axis and evaluates the beta-binomial log
 * likelihood and log posterior of a parameter vector. The constructor converts each level once,
 * sums the binomial coefficients that no parameter changes, and builds a RisingExcessTable for
 * each distinct count used, which table() then looks up.
 */
#include "fit/posteriormodel.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ombrevast::fit {

PosteriorModel::PosteriorModel(const std::vector<LevelCount> &pooled, const Sigmoid &sigmoid,
                               const Priors &priors)
    : m_sigmoid(sigmoid)
    , m_priors(priors) {
    for (const LevelCount &c : pooled) {
        m_x.push_back(sigmoid.stimulus(c.level));
        m_k.push_back(c.yes);
        m_n.push_back(c.n);
        m_logCoefficients += logBinomialCoefficient(c.n, c.yes);
        // Both the yes count and the no count get a table, one per distinct value; counts of 0 and
        // 1 get none, and asking table() for a missing count throws logic_error.
        for (int k : {c.yes, c.n - c.yes}) {
            if (k >= 2 && !m_tables.count(k))
                m_tables.emplace(k, std::make_unique<RisingExcessTable>(k));
        }
    }
}

const RisingExcessTable &PosteriorModel::table(int k) const {
    const auto it = m_tables.find(k);
    if (it == m_tables.end())
        throw std::logic_error("no table for this count");
    return *it->second;
}

void PosteriorModel::psi(const ParameterVector &theta, double x, double &p, double &q) const {
    double f = 0;
    double fc = 0;
    m_sigmoid.evaluate(x, theta[Threshold], theta[Width], f, fc);
    // p and q are each built from their own sigmoid value, f for yes and fc for its complement,
    // rather than q being formed as 1 - p.
    const double scale = 1 - theta[Guess] - theta[Lapse];
    p = theta[Guess] + scale * f;
    q = theta[Lapse] + scale * fc;
}

double PosteriorModel::logLikelihood(const ParameterVector &theta) const {
    // eta is converted once per call and shared by every level's term.
    const double logNu = logNuFromEta(theta[Eta]);
    double sum = 0;
    for (std::size_t i = 0; i < m_x.size(); ++i) {
        double p = 0;
        double q = 0;
        psi(theta, m_x[i], p, q);
        sum += betaBinomialLogLikelihood(m_k[i], m_n[i], std::log(p), std::log(q), logNu);
    }
    return sum;
}

double PosteriorModel::logPosterior(const ParameterVector &theta) const {
    // Width must be positive and guess plus lapse below 1 before any prior is consulted. A fixed
    // parameter must equal its value exactly, and a non-finite prior is returned without computing
    // the likelihood.
    if (theta[Width] <= 0 || theta[Guess] + theta[Lapse] >= 1)
        return -std::numeric_limits<double>::infinity();
    double prior = 0;
    for (int d = 0; d < kParameterCount; ++d) {
        if (!m_priors[d].fixed())
            prior += m_priors[d](theta[d]);
        else if (theta[d] != m_priors[d].lower)
            return -std::numeric_limits<double>::infinity();
    }
    if (!std::isfinite(prior))
        return prior;
    return prior + logLikelihood(theta);
}

} // namespace ombrevast::fit
