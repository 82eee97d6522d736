#pragma once

#include "fit/posteriormodel.h"

#include <array>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace ombrevast::fit {

// Evenly spaced values of one parameter; a fixed parameter has one value and
// step 0.
struct GridAxis {
    std::vector<double> values;
    double step = 0;

    static GridAxis between(double lower, double upper, int count);
};

using GridBounds = std::array<std::pair<double, double>, kParameterCount>;
using GridSteps = std::array<int, kParameterCount>;

// The posterior evaluated on the full five-dimensional grid, kept only as its
// one-dimensional marginals: each grid point stands for the cell around it,
// so with even spacing the mass of a node is the sum of the posterior over
// the other four axes.
struct GridPosterior {
    std::array<GridAxis, kParameterCount> axes;
    std::array<std::vector<double>, kParameterCount> marginals; // each sums to 1
    ParameterVector best{}; // the grid point of highest posterior
    double bestLogPosterior = 0;
    std::size_t points = 0;
};

// The memory the grid may take for its tables of G over the eta axis (some
// 250 kB per distinct count of Y or N answers at a level); beyond it the
// slower tables of G alone serve.
constexpr std::size_t kEtaTableBytes = std::size_t{64} << 20;

// Fixed parameters (prior lower == upper) get one grid value whatever the
// steps say. The threshold axis is shared out among `threads` threads; the
// sums are the same up to rounding whatever their number.
//
// `floor` is a log posterior the grid's best point is expected to reach (the
// best of a coarser grid over the same region, less a margin): points that
// fall e^50 below it are left out as soon as that shows, as they are below
// the best point found so far. Should the grid's best fall short of the
// floor, it is evaluated again without one, so the result does not depend
// on the guess.
GridPosterior evaluateGrid(const PosteriorModel &model, const GridBounds &bounds,
                           const GridSteps &steps, int threads = 1,
                           double floor = -std::numeric_limits<double>::infinity(),
                           std::size_t etaTableBytes = kEtaTableBytes);

} // namespace ombrevast::fit
