// Splitting records into fits: one per participant or per participant and
// session, with their runs cut short; the fits run several at once and give
// the same results on any number of threads; and participants simulated
// from known curves get their own thresholds back.
#include "fit/fitgroups.h"
#include "fit/fitinput.h"
#include "fit/grouptable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

using namespace ombrevast::fit;

namespace {

const char *const kHeader = "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\t"
                            "response\tkey\tonset\tresponse_time\n";

// Answers drawn from a cumulative Gaussian with this threshold, width 20 and
// guess and lapse rates of 0.03.
double truth(double level, double threshold) {
    static const Sigmoid sigmoid(SigmoidKind::Norm);
    return 0.03 + 0.94 * sigmoid(level, threshold, 20);
}

// `runs` runs of a participant and session, each of the 13 levels in a
// shuffled order, the last run stopped after `lastPositions`.
std::string runs(const std::string &participant, const std::string &session, double threshold,
                 int runs, int lastPositions, std::mt19937_64 &generator) {
    std::string text;
    std::vector<int> levels{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
    for (int run = 1; run <= runs; ++run) {
        std::shuffle(levels.begin(), levels.end(), generator);
        const int positions = run == runs ? lastPositions : 13;
        for (int position = 1; position <= positions; ++position) {
            const int level = levels[position - 1];
            const bool yes = std::bernoulli_distribution(truth(level, threshold))(generator);
            text += participant + "\t" + session + "\t2026-12-0" + session +
                    "T10:00:00.000+09:00\t" + std::to_string(run) + "\t" +
                    std::to_string(position) + "\t" + std::to_string(level) + "\tImage.bmp\t" +
                    (yes ? "Y\ty" : "N\tn") + "\t1.0\t0.5\n";
        }
    }
    return text;
}

FitInput read(const std::vector<std::string> &files) {
    FitInput input;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::istringstream in(files[i]);
        readFitInput(in, "file" + std::to_string(i) + ".tsv", {}, input);
    }
    return input;
}

FitOptions quick() {
    FitOptions options;
    options.simulations = 0;
    return options;
}

} // namespace

TEST(Groups, SplitByParticipantOrByParticipantAndSession) {
    std::mt19937_64 generator(1);
    const FitInput input = read({kHeader + runs("sub-02", "1", 30, 2, 13, generator) +
                                     runs("sub-02", "2", 30, 3, 5, generator),
                                 kHeader + runs("sub-01", "1", 20, 1, 9, generator)});

    const std::vector<FitGroup> byParticipant = groupInput(input, GroupBy::Participant);
    ASSERT_EQ(byParticipant.size(), 2u);
    EXPECT_EQ(byParticipant[0].label(), "sub-01"); // in the order of the labels
    EXPECT_EQ(byParticipant[0].trials(), 9);
    EXPECT_EQ(byParticipant[0].cutShort.size(), 1u);
    EXPECT_EQ(byParticipant[1].label(), "sub-02");
    EXPECT_EQ(byParticipant[1].trials(), 26 + 26 + 5);
    EXPECT_EQ(byParticipant[1].runs, 5);
    ASSERT_EQ(byParticipant[1].cutShort.size(), 1u);
    EXPECT_EQ(byParticipant[1].cutShort[0].key.session, "2");
    EXPECT_EQ(byParticipant[1].cutShort[0].key.run, 3);
    EXPECT_EQ(byParticipant[1].cutShort[0].positions, 5);

    const std::vector<FitGroup> bySession = groupInput(input, GroupBy::ParticipantSession);
    ASSERT_EQ(bySession.size(), 3u);
    EXPECT_EQ(bySession[1].label(), "sub-02, session 1");
    EXPECT_EQ(bySession[1].trials(), 26);
    EXPECT_TRUE(bySession[1].cutShort.empty());
    EXPECT_EQ(bySession[2].label(), "sub-02, session 2");
    EXPECT_EQ(bySession[2].trials(), 31);
    EXPECT_EQ(bySession[2].cutShort.size(), 1u);

    // Pooled: everything in one, levels added up.
    const std::vector<FitGroup> pooled = groupInput(input, GroupBy::None);
    ASSERT_EQ(pooled.size(), 1u);
    EXPECT_EQ(pooled[0].label(), "all");
    EXPECT_EQ(pooled[0].trials(), 9 + 57);
    EXPECT_EQ(pooled[0].pooled.size(), 13u);
    EXPECT_EQ(pooled[0].participants, 2);
    EXPECT_EQ(pooled[0].cutShort.size(), 2u);
}

TEST(Groups, ASummaryTableCannotBeSplit) {
    FitInput input;
    std::istringstream in("level,yes,n\n0,1,20\n30,15,20\n");
    readFitInput(in, "tally.csv", {}, input);
    EXPECT_EQ(groupInput(input, GroupBy::None).size(), 1u);
    try {
        groupInput(input, GroupBy::Participant);
        FAIL() << "split";
    } catch (const std::invalid_argument &error) {
        EXPECT_NE(std::string(error.what()).find("names no participant"), std::string::npos);
    }
}

TEST(Groups, NamesAreReadInAnyCaseAndSpacing) {
    EXPECT_EQ(groupByFromName("participant"), GroupBy::Participant);
    EXPECT_EQ(groupByFromName("Participant, Session"), GroupBy::ParticipantSession);
    EXPECT_FALSE(groupByFromName("session").has_value());
    EXPECT_FALSE(groupByFromName("participants").has_value());
}

// Three participants simulated from curves of known threshold, 20 runs
// each: every fit must find its own participant's. With intervals that hold
// the truth 95 % of the time, all three do in 86 % of simulations; the seed
// fixes one draw, so the test is repeatable, and the estimates must also come
// out in the participants' order and well apart.
TEST(Groups, SimulatedParticipantsGetTheirOwnThresholdsOnAnyNumberOfThreads) {
    const std::vector<std::pair<std::string, double>> participants{
        {"sub-a", 18}, {"sub-b", 30}, {"sub-c", 42}};
    std::mt19937_64 generator(20260505);
    std::vector<std::string> files;
    for (const auto &[name, threshold] : participants)
        files.push_back(kHeader + runs(name, "1", threshold, 20, 13, generator));
    const FitInput input = read(files);
    const std::vector<FitGroup> groups = groupInput(input, GroupBy::Participant);
    ASSERT_EQ(groups.size(), 3u);

    int lastDone = -1;
    const std::vector<GroupFit> one =
        fitGroups(groups, quick(), 1, [&lastDone](int done, int total, double) {
            EXPECT_EQ(total, 3);
            EXPECT_GE(done, lastDone);
            lastDone = done;
        });
    EXPECT_EQ(lastDone, 3);
    const std::vector<GroupFit> two = fitGroups(groups, quick(), 2);
    ASSERT_EQ(one.size(), 3u);
    ASSERT_EQ(two.size(), 3u);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        ASSERT_TRUE(one[i].result.has_value()) << one[i].failure;
        ASSERT_TRUE(two[i].result.has_value());
        EXPECT_EQ(one[i].group.label(), participants[i].first);
        const ParameterEstimate &t = one[i].result->parameters[Threshold];
        EXPECT_LE(t.ci95().first, participants[i].second) << participants[i].first;
        EXPECT_GE(t.ci95().second, participants[i].second) << participants[i].first;
        EXPECT_LT(t.ci95().second - t.ci95().first, 12) << participants[i].first;
        // The same fit whatever ran beside it.
        EXPECT_NEAR(two[i].result->parameters[Threshold].estimate, t.estimate, 1e-9);
        EXPECT_EQ(two[i].result->warnings, one[i].result->warnings);
        if (i > 0) {
            EXPECT_GT(t.estimate, one[i - 1].result->parameters[Threshold].estimate + 5);
        }
    }
}

TEST(Groups, AGroupThatCannotBeFittedGetsItsReason) {
    // sub-b answered at one level only: a run cut short after one position.
    std::mt19937_64 generator(5);
    const FitInput input = read({kHeader + runs("sub-a", "1", 30, 3, 13, generator) +
                                 runs("sub-b", "1", 30, 1, 1, generator)});
    const std::vector<GroupFit> fits =
        fitGroups(groupInput(input, GroupBy::Participant), quick(), 2);
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_TRUE(fits[0].result.has_value());
    EXPECT_FALSE(fits[1].result.has_value());
    EXPECT_NE(fits[1].failure.english().find("one level"), std::string::npos) << fits[1].failure;
    EXPECT_EQ(groupWarnings(fits[1]).front().rfind("not fitted: ", 0), 0u);
}
