// The fit against the asymptote: binomial observers of known threshold,
// width, guess and lapse rate (no overdispersion), fitted with eta fixed at
// 0 at 10^3, 10^4 and 10^5 trials per level. With that much data the
// posterior is all but Gaussian, and its 95 % intervals must be those of the
// Laplace approximation: +-1.96 standard deviations of the inverse of the
// log-likelihood's curvature at its maximum. Both the likelihood and its
// curvature are computed here, on their own (the cumulative Gaussian from
// std::erfc, the gradient by hand, the curvature from differences of the
// gradient, the maximum by Newton's method), and set beside the expected
// (Fisher) information at the truth for the record.
//
// Tolerances: the grid's intervals within 15 % of the Laplace widths; the
// widths shrink as 1/sqrt(n), so from 10^3 to 10^5 by 0.1 (0.08 to 0.12
// asked). Coverage: 40 data sets per n in an optimised build, at least 34
// with the truth inside the 95 % interval (mean 38, standard deviation 1.4:
// below 34 has a chance of 0.3 %); 10 sets and at least 8 in a debug or
// sanitizer build, where a fit is ten times slower.
#include "fit/fitter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>

using namespace ombrevast::fit;

namespace {

#ifdef NDEBUG
constexpr int kDataSets = 40;
constexpr int kAtLeastInside = 34;
#else
constexpr int kDataSets = 10;
constexpr int kAtLeastInside = 8;
#endif

constexpr int kFree = 4; // threshold, width, lapse, guess
using Vector = std::array<long double, kFree>;
using Matrix = std::array<Vector, kFree>;

// The observer: a cumulative Gaussian whose width runs from 5 % to 95 % of
// the rise, at the experiment's thirteen levels.
constexpr Vector kTruth{30, 20, 0.04L, 0.05L};
constexpr long double kZ95 = 1.6448536269514722L;     // the 95 % point of the standard normal
constexpr long double kTwoSided = 1.959963984540054L; // its 97.5 % point

struct Level {
    long double x;
    long double yes;
    long double n;
};

// psi at x and its gradient over (threshold, width, lapse, guess).
long double psi(const Vector &t, long double x, Vector &gradient) {
    const long double sigma = t[1] / (2 * kZ95);
    const long double z = (x - t[0]) / sigma;
    const long double f = 0.5L * std::erfc(-z / std::sqrt(2.0L));
    const long double density = std::exp(-0.5L * z * z) / std::sqrt(2 * 3.14159265358979323846L);
    const long double scale = 1 - t[2] - t[3];
    gradient = {-scale * density / sigma, -scale * density * z / t[1], -f, 1 - f};
    return t[3] + scale * f;
}

// The gradient of the binomial log-likelihood.
Vector scoreOf(const std::vector<Level> &data, const Vector &t) {
    Vector score{};
    for (const Level &level : data) {
        Vector g{};
        const long double p = psi(t, level.x, g);
        const long double weight = level.yes / p - (level.n - level.yes) / (1 - p);
        for (int i = 0; i < kFree; ++i)
            score[i] += weight * g[i];
    }
    return score;
}

Matrix inverse(Matrix a) {
    Matrix b{};
    for (int i = 0; i < kFree; ++i)
        b[i][i] = 1;
    for (int c = 0; c < kFree; ++c) {
        int pivot = c;
        for (int r = c + 1; r < kFree; ++r) {
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
                pivot = r;
        }
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        const long double d = a[c][c];
        for (int j = 0; j < kFree; ++j) {
            a[c][j] /= d;
            b[c][j] /= d;
        }
        for (int r = 0; r < kFree; ++r) {
            if (r == c)
                continue;
            const long double factor = a[r][c];
            for (int j = 0; j < kFree; ++j) {
                a[r][j] -= factor * a[c][j];
                b[r][j] -= factor * b[c][j];
            }
        }
    }
    return b;
}

// The expected information at `t` for `n` trials at each level.
Matrix fisherInformation(const Vector &t, long double n) {
    Matrix info{};
    for (int x = 0; x <= 60; x += 5) {
        Vector g{};
        const long double p = psi(t, x, g);
        for (int i = 0; i < kFree; ++i) {
            for (int j = 0; j < kFree; ++j)
                info[i][j] += n * g[i] * g[j] / (p * (1 - p));
        }
    }
    return info;
}

// Minus the curvature of the log-likelihood at `t`, from central differences
// of the gradient with steps of a thousandth of each standard deviation.
Matrix observedInformation(const std::vector<Level> &data, const Vector &t, const Vector &sd) {
    Matrix info{};
    for (int j = 0; j < kFree; ++j) {
        Vector up = t;
        Vector down = t;
        up[j] += 1e-3L * sd[j];
        down[j] -= 1e-3L * sd[j];
        const Vector a = scoreOf(data, up);
        const Vector b = scoreOf(data, down);
        for (int i = 0; i < kFree; ++i)
            info[i][j] = -(a[i] - b[i]) / (2e-3L * sd[j]);
    }
    for (int i = 0; i < kFree; ++i) {
        for (int j = 0; j < i; ++j)
            info[i][j] = info[j][i] = 0.5L * (info[i][j] + info[j][i]);
    }
    return info;
}

Vector widths95(const Matrix &information) {
    const Matrix covariance = inverse(information);
    Vector widths{};
    for (int i = 0; i < kFree; ++i)
        widths[i] = 2 * kTwoSided * std::sqrt(covariance[i][i]);
    return widths;
}

// The Laplace approximation's 95 % widths: Newton's method from `start` to
// the likelihood's maximum, and the curvature there.
Vector laplaceWidths(const std::vector<Level> &data, Vector t, const Vector &sd) {
    for (int step = 0; step < 50; ++step) {
        const Matrix covariance = inverse(observedInformation(data, t, sd));
        const Vector score = scoreOf(data, t);
        long double largest = 0;
        for (int i = 0; i < kFree; ++i) {
            long double move = 0;
            for (int j = 0; j < kFree; ++j)
                move += covariance[i][j] * score[j];
            t[i] += move;
            largest = std::max(largest, std::abs(move) / sd[i]);
        }
        if (largest < 1e-9L)
            break;
    }
    return widths95(observedInformation(data, t, sd));
}

std::vector<LevelCount> simulate(int trials, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::vector<LevelCount> counts;
    Vector unused{};
    for (int x = 0; x <= 60; x += 5) {
        std::binomial_distribution<int> draw(trials, static_cast<double>(psi(kTruth, x, unused)));
        counts.push_back({static_cast<double>(x), draw(generator), trials});
    }
    return counts;
}

FitResult fitWithoutOverdispersion(const std::vector<LevelCount> &counts) {
    FitOptions options;
    options.overdispersion = false;
    options.simulations = 0;
    options.threads = 2;
    return fitPsychometric(counts, options);
}

double width95(const ParameterEstimate &p) {
    return p.ci95().second - p.ci95().first;
}

class Asymptote : public testing::TestWithParam<int> {};

TEST_P(Asymptote, IntervalsMatchTheLaplaceApproximationAndHoldTheTruth) {
    const int n = GetParam();
    const Vector fisher = widths95(fisherInformation(kTruth, n));
    const Vector sd{fisher[0] / 4, fisher[1] / 4, fisher[2] / 4, fisher[3] / 4};

    const std::vector<LevelCount> counts = simulate(n, 1);
    const FitResult result = fitWithoutOverdispersion(counts);
    EXPECT_EQ(result.parameters[Eta].estimate, 0);
    std::vector<Level> data;
    for (const LevelCount &c : counts)
        data.push_back({c.level, static_cast<long double>(c.yes), static_cast<long double>(c.n)});
    const Vector start{result.map[Threshold], result.map[Width], result.map[Lapse],
                       result.map[Guess]};
    const Vector laplace = laplaceWidths(data, start, sd);
    const int parameters[] = {Threshold, Width};
    for (int i = 0; i < 2; ++i) {
        const double fitted = width95(result.parameters[parameters[i]]);
        std::printf("n = %6d  %-9s 95 %% width: fit %.4g, Laplace %.4g, Fisher %.4g\n", n,
                    parameterName(parameters[i]).c_str(), fitted, static_cast<double>(laplace[i]),
                    static_cast<double>(fisher[i]));
        EXPECT_NEAR(fitted / static_cast<double>(laplace[i]), 1, 0.15)
            << parameterName(parameters[i]) << " at n = " << n;
    }

    std::array<int, 2> inside{};
    for (int s = 0; s < kDataSets; ++s) {
        const FitResult fit = fitWithoutOverdispersion(simulate(n, 1000 + s));
        for (int i = 0; i < 2; ++i) {
            const auto [low, high] = fit.parameters[parameters[i]].ci95();
            inside[i] += low <= kTruth[i] && kTruth[i] <= high;
        }
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(inside[i], kAtLeastInside) << parameterName(parameters[i]) << " at n = " << n
                                             << ": " << inside[i] << " of " << kDataSets;
}

INSTANTIATE_TEST_SUITE_P(TrialsPerLevel, Asymptote, testing::Values(1000, 10000, 100000));

TEST(AsymptoteShrink, WidthsFallAsOneOverRootN) {
    const FitResult few = fitWithoutOverdispersion(simulate(1000, 1));
    const FitResult many = fitWithoutOverdispersion(simulate(100000, 1));
    for (int d : {Threshold, Width}) {
        const double ratio = width95(many.parameters[d]) / width95(few.parameters[d]);
        EXPECT_GT(ratio, 0.08) << parameterName(d);
        EXPECT_LT(ratio, 0.12) << parameterName(d);
    }
}

} // namespace
