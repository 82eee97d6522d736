// Fits per participant on one processor against two, in one run, printed as
// rows of the benchmark table (see bench/run-all.sh): the time on the clock
// for the same groups, each of 13 levels x 20 trials with the deviance's
// simulations, fitted one at a time and two at a time. The goal on a
// machine of two cores is a ratio of 1.8 or more. Each is timed `rounds`
// times, alternately, and the best kept: other programs on a shared machine
// can only lengthen a time. A second row says how many processors the two
// threads had in fact (their processor time over the time on the clock): on
// a busy machine fewer than two, and the ratio is bounded by that.
//
//   ombrevast_bench_fit_groups [groups] [rounds] [simulations]   (8, 2, 1000)
#include "fit/fitgroups.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <time.h>

using namespace ombrevast::fit;

namespace {

std::vector<FitGroup> simulatedGroups(int count) {
    const Sigmoid sigmoid(SigmoidKind::Norm);
    std::mt19937_64 generator(4);
    std::vector<FitGroup> groups;
    for (int g = 0; g < count; ++g) {
        FitGroup group;
        group.participant = "sub-" + std::to_string(g + 1);
        const double threshold = 20 + 20.0 * g / std::max(1, count - 1);
        for (int level = 0; level <= 60; level += 5) {
            std::binomial_distribution<int> draw(20, 0.03 + 0.94 * sigmoid(level, threshold, 20));
            group.pooled.push_back({static_cast<double>(level), draw(generator), 20});
        }
        group.runs = 20;
        groups.push_back(std::move(group));
    }
    return groups;
}

double processSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The time on the clock; `processors` receives the processor time over it.
double secondsFor(const std::vector<FitGroup> &groups, const FitOptions &options, int threads,
                  double &processors) {
    const double startCpu = processSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<GroupFit> fits = fitGroups(groups, options, threads);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processors = (processSeconds() - startCpu) / seconds;
    for (const GroupFit &fit : fits) {
        if (!fit.result)
            std::fprintf(stderr, "fit_groups: %s not fitted: %s\n", fit.group.label().c_str(),
                         fit.failure.english().c_str());
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 8;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;
    FitOptions options;
    options.simulations = argc > 3 ? std::atoi(argv[3]) : 1000;
    const std::vector<FitGroup> groups = simulatedGroups(count);

    double one = 1e300;
    double two = 1e300;
    double processorsOne = 0;
    double processorsTwo = 0;
    for (int r = 0; r < rounds; ++r) {
        double processors = 0;
        const double a = secondsFor(groups, options, 1, processors);
        if (a < one) {
            one = a;
            processorsOne = processors;
        }
        const double b = secondsFor(groups, options, 2, processors);
        if (b < two) {
            two = b;
            processorsTwo = processors;
        }
    }
    std::printf("| fit by participant, %d groups: two threads against one (%u processors "
                "here) | %.3f s | %.3f s | %.2f | >= 1.8 |\n",
                count, std::thread::hardware_concurrency(), two, one, one / two);
    std::printf("| processors the fits had: two threads against one | %.2f | %.2f | %.2f | "
                "(2 on an idle machine) |\n",
                processorsTwo, processorsOne, processorsTwo / processorsOne);
    return 0;
}
