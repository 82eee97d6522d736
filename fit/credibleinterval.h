#pragma once

#include "fit/gridposterior.h"

#include <utility>

namespace ombrevast::fit {

// The central credible interval holding `probability` of a marginal on a grid
// axis: its (1 - p)/2 and (1 + p)/2 quantiles, with the mass of each node
// spread evenly over the cell around it, kept inside [lower, upper] (the
// prior's support).
std::pair<double, double> credibleInterval(const GridAxis &axis, const std::vector<double> &mass,
                                           double probability, double lower, double upper);

// The one-sided interval holding `probability` from `lower` up (fromLower)
// or from `upper` down: [lower, quantile p] or [quantile 1 - p, upper].
std::pair<double, double> oneSidedInterval(const GridAxis &axis, const std::vector<double> &mass,
                                           double probability, double lower, double upper,
                                           bool fromLower);

} // namespace ombrevast::fit
