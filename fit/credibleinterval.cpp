/*
 * Finds credible-interval bounds for a marginal posterior held as masses on an evenly spaced grid
 * axis. quantileOf treats each node's mass as spread evenly over a cell of width step centred on
 * the node, and reads a quantile off the running total. The two public functions pick which
 * quantiles to ask for, then clamp the results to [lower, upper], because the first and last cells
 * reach half a step past the end nodes.
 */
#include "fit/credibleinterval.h"

#include <algorithm>

namespace ombrevast::fit {

namespace {

// Adds up cell masses until the total reaches p, then interpolates linearly inside that cell. For
// example, with values {0,1,2}, step 1, masses {0.2,0.5,0.3} and p 0.45, the search stops at i=1:
// 0.5 + (0.25/0.5)·1 = 1.0. Requiring mass[i] > 0 skips empty cells and avoids dividing by zero.
double quantileOf(const GridAxis &axis, const std::vector<double> &mass, double p) {
    double below = 0;
    for (std::size_t i = 0; i < mass.size(); ++i) {
        if (below + mass[i] >= p && mass[i] > 0) {
            const double cellStart = axis.values[i] - axis.step / 2;
            return cellStart + (p - below) / mass[i] * axis.step;
        }
        below += mass[i];
    }
    // This point is reached only if the masses sum to less than p, and it gives the upper edge of
    // the last cell.
    return axis.values.back() + axis.step / 2;
}

} // namespace

std::pair<double, double> credibleInterval(const GridAxis &axis, const std::vector<double> &mass,
                                           double probability, double lower, double upper) {
    // A one-node axis has no cell to interpolate in, so both bounds are the node itself.
    if (axis.values.size() == 1)
        return {axis.values.front(), axis.values.front()};
    const double tail = (1 - probability) / 2;
    return {std::clamp(quantileOf(axis, mass, tail), lower, upper),
            std::clamp(quantileOf(axis, mass, 1 - tail), lower, upper)};
}

std::pair<double, double> oneSidedInterval(const GridAxis &axis, const std::vector<double> &mass,
                                           double probability, double lower, double upper,
                                           bool fromLower) {
    if (axis.values.size() == 1)
        return {axis.values.front(), axis.values.front()};
    if (fromLower)
        return {lower, std::clamp(quantileOf(axis, mass, probability), lower, upper)};
    return {std::clamp(quantileOf(axis, mass, 1 - probability), lower, upper), upper};
}

} // namespace ombrevast::fit
