#pragma once

#include <array>
#include <functional>
#include <limits>

namespace ombrevast::fit {

template <std::size_t N> struct SearchBox {
    std::array<double, N> lower{};
    std::array<double, N> upper{};
    std::array<double, N> scale{}; // how far to look around the current point; 0 keeps it fixed
};

// Climbs from `start` to the nearby maximum of f by cycles of one-dimensional
// Brent searches (Boost's brent_find_minima) along each free coordinate,
// within `scale` either side of the current point and inside the box, until a
// cycle gains less than `tolerance` or `maxCycles` have run; each search
// locates its maximum to `bits` bits of its bracket. Returns the best point
// found; `value` receives f there.
template <std::size_t N>
std::array<double, N> localMaximum(const std::function<double(const std::array<double, N> &)> &f,
                                   std::array<double, N> start, const SearchBox<N> &box,
                                   double tolerance, int maxCycles, double &value,
                                   int bits = std::numeric_limits<double>::digits / 2);

} // namespace ombrevast::fit

#include "fit/localmaximum_impl.h"
