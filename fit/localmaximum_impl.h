#pragma once

#include <boost/math/tools/minima.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ombrevast::fit {

template <std::size_t N>
std::array<double, N> localMaximum(const std::function<double(const std::array<double, N> &)> &f,
                                   std::array<double, N> start, const SearchBox<N> &box,
                                   double tolerance, int maxCycles, double &value, int bits) {
    // Brent minimises; points outside the support get a large finite value
    // rather than infinity, which its parabolic steps cannot handle.
    constexpr double kOutside = 1e300;
    const auto negated = [&](const std::array<double, N> &x) {
        const double v = f(x);
        return std::isfinite(v) ? -v : kOutside;
    };
    std::array<double, N> x = start;
    double current = negated(x);
    for (int cycle = 0; cycle < maxCycles; ++cycle) {
        const double before = current;
        for (std::size_t d = 0; d < N; ++d) {
            if (box.scale[d] <= 0)
                continue;
            const double lo = std::max(box.lower[d], x[d] - box.scale[d]);
            const double hi = std::min(box.upper[d], x[d] + box.scale[d]);
            if (!(hi > lo))
                continue;
            // Brent's search ends within an absolute distance as well as a
            // relative one; it runs in units of the box's scale, so that it
            // ends alike whatever the parameter's unit (levels of 1e-300).
            std::array<double, N> trial = x;
            const double origin = x[d];
            const double unit = box.scale[d];
            const auto at = [&](double u) { return std::clamp(origin + u * unit, lo, hi); };
            const auto along = [&](double u) {
                trial[d] = at(u);
                return negated(trial);
            };
            std::uintmax_t iterations = 100;
            const auto [where, found] = boost::math::tools::brent_find_minima(
                along, (lo - origin) / unit, (hi - origin) / unit, bits, iterations);
            if (found < current) {
                x[d] = at(where);
                current = found;
            }
        }
        if (before - current < tolerance)
            break;
    }
    value = current >= kOutside ? -std::numeric_limits<double>::infinity() : -current;
    return x;
}

} // namespace ombrevast::fit
