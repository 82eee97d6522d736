// The coverage sweep: data sets simulated from a known psychometric function
// (13 levels x 20 runs, as a session of the experiment), each fitted; prints
// how often the 68, 90 and 95 % intervals hold the true threshold and width,
// and the mean error of each estimate with its standard error.
//
//   ombrevast_fit_coverage [count] [seed]      (default 1000 data sets, seed 1)
#include "fit/fitter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace ombrevast::fit;

int main(int argc, char **argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    const double trueThreshold = 30;
    const double trueWidth = 20;
    const double trueRate = 0.03;
    const Sigmoid sigmoid(SigmoidKind::Norm);

    std::mt19937_64 generator(seed);
    std::array<std::array<int, 3>, 2> inside{};
    std::array<double, 2> errorSum{};
    std::array<double, 2> errorSquares{};
    FitOptions options;
    options.simulations = 0;
    const auto report = [&](int done) {
        std::printf("%d data sets, 13 levels x 20 trials, threshold %g, width %g, rates %g\n", done,
                    trueThreshold, trueWidth, trueRate);
        const char *names[] = {"threshold", "width"};
        for (int d = 0; d < 2; ++d) {
            const double mean = errorSum[d] / done;
            const double sd = std::sqrt(errorSquares[d] / done - mean * mean);
            std::printf("%-9s  inside 68 %%: %.3f  90 %%: %.3f  95 %%: %.3f  mean error %+.3f "
                        "(standard error %.3f)\n",
                        names[d], inside[d][0] / double(done), inside[d][1] / double(done),
                        inside[d][2] / double(done), mean, sd / std::sqrt(done));
        }
        std::fflush(stdout);
    };
    for (int s = 0; s < count; ++s) {
        std::vector<LevelCount> counts;
        for (int level = 0; level <= 60; level += 5) {
            const double p =
                trueRate + (1 - 2 * trueRate) * sigmoid(level, trueThreshold, trueWidth);
            std::binomial_distribution<int> draw(20, p);
            counts.push_back({static_cast<double>(level), draw(generator), 20});
        }
        const FitResult result = fitPsychometric(counts, options);
        const std::array<double, 2> truth{trueThreshold, trueWidth};
        for (int d = 0; d < 2; ++d) {
            const ParameterEstimate &e = result.parameters[d];
            for (int c = 0; c < 3; ++c)
                inside[d][c] +=
                    e.intervals[c].first <= truth[d] && truth[d] <= e.intervals[c].second;
            const double error = e.estimate - truth[d];
            errorSum[d] += error;
            errorSquares[d] += error * error;
        }
        if ((s + 1) % 50 == 0 && s + 1 < count)
            report(s + 1);
    }
    report(count);
    return 0;
}
