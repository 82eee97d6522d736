// How the fit's cost grows with its input, each figure against its reference
// in the same run, printed as rows of the benchmark table (see
// bench/run-all.sh):
//   - a fit of 13 levels x 10^5 trials against 13 x 20 (the goal: within 1.5x),
//     and against 13 x 10^3, where every level has answers of both kinds as
//     at 10^5 (at 13 x 20 some levels are all N or all Y, which costs less);
//   - a fit of 10^4 distinct levels of one trial each, against 13 x 20;
//   - reading a lab record of 10^6 rows from a file (the goal: under 2 s).
//
//   ombrevast_bench_fit_scaling [folder] [only]
//
// The record is written to a temporary file inside `folder` (default the
// current one), on the disk a record would be on. `only` runs one figure:
// trials, levels or rows. The fits run on one thread without the deviance's
// simulations, whose cost grows with nothing but their number, and are timed
// in processor time; the reading on the clock, as a person waits for it.
#include "fit/fitinput.h"
#include "fit/fitter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>

using namespace ombrevast::fit;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Answers drawn from a cumulative Gaussian with threshold 30, width 20 and
// rates of 0.03, as the experiment's levels 0 to 60 would give them.
double truth(double level) {
    static const Sigmoid sigmoid(SigmoidKind::Norm);
    return 0.03 + 0.94 * sigmoid(level, 30, 20);
}

std::vector<LevelCount> thirteenLevels(int trials, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::vector<LevelCount> counts;
    for (int level = 0; level <= 60; level += 5) {
        std::binomial_distribution<int> draw(trials, truth(level));
        counts.push_back({static_cast<double>(level), draw(generator), trials});
    }
    return counts;
}

std::vector<LevelCount> distinctLevels(int count, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::vector<LevelCount> counts;
    for (int i = 0; i < count; ++i) {
        const double level = 60.0 * i / (count - 1);
        std::bernoulli_distribution draw(truth(level));
        counts.push_back({level, draw(generator) ? 1 : 0, 1});
    }
    return counts;
}

// The processor time of this thread, which other programs on a shared
// machine do not lengthen as they do the time on the clock.
double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The best of `repeats` fits, in seconds of processor time (one thread).
double fitSeconds(const std::vector<LevelCount> &counts, int repeats) {
    FitOptions options;
    options.threads = 1;
    options.simulations = 0;
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        const double start = threadSeconds();
        const FitResult result = fitPsychometric(counts, options);
        best = std::min(best, threadSeconds() - start);
        if (!(result.parameters[Threshold].estimate > 0))
            std::fprintf(stderr, "fit_scaling: unexpected threshold %g\n",
                         result.parameters[Threshold].estimate);
    }
    return best;
}

void row(const char *figure, double value, double reference, const char *goal) {
    std::printf("| %s | %.3f s | %.3f s | %.2f | %s |\n", figure, value, reference,
                value / reference, goal);
    std::fflush(stdout);
}

// A lab record of `rows` rows: runs of 13 positions, the levels in a shuffled
// order, as the lab edition writes them.
std::string writeRecord(const std::string &folder, int rows) {
    std::string path = folder + "/fit_scaling_XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return {};
    ::close(fd);
    std::ofstream out(path, std::ios::binary);
    out << "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\tresponse\tkey\t"
           "onset\tresponse_time\n";
    std::mt19937_64 generator(7);
    std::array<int, 13> order{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
    for (int i = 0; i < rows; ++i) {
        const int run = i / 13 + 1;
        const int position = i % 13 + 1;
        if (position == 1)
            std::shuffle(order.begin(), order.end(), generator);
        const int level = order[position - 1];
        const bool yes = std::bernoulli_distribution(truth(level))(generator);
        char line[256];
        std::snprintf(
            line, sizeof line,
            "sub-%02d\t1\t2026-12-16T14:03:22.125+09:00\t%d\t%d\t%d\tImage%02d.bmp\t%s\t%s\t"
            "%.3f\t%.3f\n",
            run % 20 + 1, run, position, level, level, yes ? "Y" : "N", yes ? "y" : "n", 1.5 * i,
            0.6 + 0.001 * (i % 500));
        out << line;
    }
    return out ? path : std::string();
}

} // namespace

int main(int argc, char **argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string only = argc > 2 ? argv[2] : "";
    const auto wanted = [&only](const char *name) { return only.empty() || only == name; };

    const std::vector<LevelCount> small = thirteenLevels(20, 12);
    const double reference = fitSeconds(small, 3);
    if (wanted("trials")) {
        const double large = fitSeconds(thirteenLevels(100000, 12), 2);
        row("fit of 13 levels x 10^5 trials against 13 x 20", large, reference, "<= 1.5");
        const double thousand = fitSeconds(thirteenLevels(1000, 12), 2);
        row("fit of 13 levels x 10^5 trials against 13 x 10^3", large, thousand, "about 1");
    }
    if (wanted("levels")) {
        const double many = fitSeconds(distinctLevels(10000, 13), 1);
        row("fit of 10^4 distinct levels of 1 trial against 13 x 20", many, reference, "(none)");
    }
    if (wanted("rows")) {
        const int rows = 1000000;
        const std::string path = writeRecord(folder, rows);
        if (path.empty()) {
            std::fprintf(stderr, "fit_scaling: cannot write a record in %s\n", folder.c_str());
            return 1;
        }
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        FitInput input;
        std::ifstream in(path, std::ios::binary);
        readFitInput(in, path, {}, input);
        const std::vector<LevelCount> pooled = poolByLevel(input.counts);
        const double seconds = secondsSince(start);
        const double cpu = threadSeconds() - startCpu;
        std::remove(path.c_str());
        int trials = 0;
        for (const LevelCount &c : pooled)
            trials += c.n;
        if (trials != rows)
            std::fprintf(stderr, "fit_scaling: read %d trials of %d\n", trials, rows);
        std::printf("| reading a lab record of 10^6 rows (processor time %.3f s) | %.3f s | 2 s | "
                    "%.2f | < 1 |\n",
                    cpu, seconds, seconds / 2);
    }
    return 0;
}
