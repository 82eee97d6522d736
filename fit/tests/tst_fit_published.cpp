// Published worked examples with their reported values.
#include "fit/fitter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ombrevast::fit;

// psignifit 3.0 documentation, module pypsignifit.psignidata, the example of
// BootstrapInference (http://psignifit.sourceforge.net/API.html): a 2AFC data
// set x = 0, 2, ..., 10 with 26, 30, 38, 46, 50, 49 correct of 50, fitted by
// constrained maximum likelihood with a logistic in its default "ab"
// parametrisation, F = 1 / (1 + exp(-(x - a) / b)), flat priors on a and b
// and Uniform(0, 0.1) on the lapse rate. Reported:
//   B.estimate = [3.80593409, 1.09308994, 0.00935698], B.deviance = 2.5160989.
// a is our threshold; b is a scale, and our width from F = 0.05 to 0.95 is
// b * 2 ln 19. With those priors the maximum a posteriori estimate is the
// constrained maximum-likelihood one, so this checks the likelihood, the
// parametrisation, the MAP search and the deviance.
TEST(PublishedExamples, Psignifit3BootstrapInferenceExample) {
    const std::vector<LevelCount> counts{{0, 26, 50}, {2, 30, 50}, {4, 38, 50},
                                         {6, 46, 50}, {8, 50, 50}, {10, 49, 50}};
    FitOptions options;
    options.sigmoid = SigmoidKind::Logistic;
    Priors priors;
    priors[Threshold] = flatPrior(-10, 20);
    priors[Width] = flatPrior(0.1, 60);
    priors[Lapse] = flatPrior(0, 0.1);
    priors[Guess] = fixedValue(0.5);
    priors[Eta] = fixedValue(0);
    options.priors = priors;
    options.simulations = 200;

    const FitResult result = fitPsychometric(counts, options);
    EXPECT_NEAR(result.parameters[Threshold].estimate, 3.80593409, 0.001 * 3.80593409);
    const double width = 1.09308994 * 2 * std::log(19.0);
    EXPECT_NEAR(result.parameters[Width].estimate, width, 0.001 * width);
    EXPECT_NEAR(result.parameters[Lapse].estimate, 0.00935698, 0.01 * 0.00935698);
    EXPECT_NEAR(result.deviance, 2.5160989, 0.001 * 2.5160989);
    // A good fit by any standard: six levels and a deviance of 2.5.
    EXPECT_GT(result.devianceP, 0.3);
    // The MAP lies inside its own intervals.
    for (int d : {Threshold, Width, Lapse}) {
        EXPECT_LE(result.parameters[d].ci95().first, result.parameters[d].estimate);
        EXPECT_GE(result.parameters[d].ci95().second, result.parameters[d].estimate);
    }
}
