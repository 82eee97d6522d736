#include "fit/sigmoid.h"

#include <boost/math/distributions/extreme_value.hpp>
#include <boost/math/distributions/logistic.hpp>
#include <boost/math/distributions/normal.hpp>

#include <cmath>
#include <stdexcept>

namespace ombrevast::fit {

namespace {

// Far tails: F is 0 or 1 to double precision there, and Boost would flag the
// overflow of the exponentials instead.
constexpr double kZLimit = 700;

// Double precision throughout: Boost's default would compute in long double,
// several times slower, for digits that the fit cannot use.
using Policy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

const boost::math::normal_distribution<double, Policy> kNormal;
const boost::math::logistic_distribution<double, Policy> kLogistic;
// Boost's extreme-value distribution is the Gumbel of maxima, exp(-exp(-z));
// the Weibull on log levels is its mirror image, 1 - exp(-exp(z)).
const boost::math::extreme_value_distribution<double, Policy> kGumbel;

} // namespace

std::string sigmoidName(SigmoidKind kind) {
    switch (kind) {
    case SigmoidKind::Norm:
        return "norm";
    case SigmoidKind::Logistic:
        return "logistic";
    case SigmoidKind::Weibull:
        return "weibull";
    }
    return {};
}

std::string sigmoidTitle(SigmoidKind kind) {
    return kind == SigmoidKind::Norm       ? "cumulative Gaussian"
           : kind == SigmoidKind::Logistic ? "logistic"
                                           : "Weibull";
}

std::optional<SigmoidKind> sigmoidFromName(const std::string &name) {
    for (SigmoidKind kind : {SigmoidKind::Norm, SigmoidKind::Logistic, SigmoidKind::Weibull}) {
        if (sigmoidName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

Sigmoid::Sigmoid(SigmoidKind kind, double widthAlpha)
    : m_kind(kind)
    , m_alpha(widthAlpha) {
    if (!(widthAlpha > 0 && widthAlpha < 0.5))
        throw std::invalid_argument("width alpha must lie between 0 and 0.5");
    m_zCentre = standardQuantile(0.5);
    m_zSpan = standardQuantile(1 - widthAlpha) - standardQuantile(widthAlpha);
}

double Sigmoid::stimulus(double level) const {
    return m_kind == SigmoidKind::Weibull ? std::log(level) : level;
}

double Sigmoid::level(double stimulus) const {
    return m_kind == SigmoidKind::Weibull ? std::exp(stimulus) : stimulus;
}

double Sigmoid::standardCdf(double z) const {
    if (z > kZLimit)
        return 1;
    if (z < -kZLimit)
        return 0;
    switch (m_kind) {
    case SigmoidKind::Norm:
        return cdf(kNormal, z);
    case SigmoidKind::Logistic:
        return cdf(kLogistic, z);
    case SigmoidKind::Weibull:
        return cdf(complement(kGumbel, -z));
    }
    return 0;
}

double Sigmoid::standardComplement(double z) const {
    if (z > kZLimit)
        return 0;
    if (z < -kZLimit)
        return 1;
    switch (m_kind) {
    case SigmoidKind::Norm:
        return cdf(complement(kNormal, z));
    case SigmoidKind::Logistic:
        return cdf(complement(kLogistic, z));
    case SigmoidKind::Weibull:
        return cdf(kGumbel, -z);
    }
    return 0;
}

double Sigmoid::standardQuantile(double p) const {
    switch (m_kind) {
    case SigmoidKind::Norm:
        return quantile(kNormal, p);
    case SigmoidKind::Logistic:
        return quantile(kLogistic, p);
    case SigmoidKind::Weibull:
        return -quantile(complement(kGumbel, p));
    }
    return 0;
}

void Sigmoid::evaluate(double x, double m, double w, double &f, double &complement) const {
    const double z = m_zCentre + (x - m) * m_zSpan / w;
    f = standardCdf(z);
    complement = standardComplement(z);
}

double Sigmoid::operator()(double x, double m, double w) const {
    return standardCdf(m_zCentre + (x - m) * m_zSpan / w);
}

double Sigmoid::inverse(double p, double m, double w) const {
    return m + (standardQuantile(p) - m_zCentre) * w / m_zSpan;
}

} // namespace ombrevast::fit
