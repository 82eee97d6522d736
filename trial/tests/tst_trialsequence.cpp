#include "trial/tests/recordingview.h"
#include "trial/tests/scriptedrandom.h"
#include "trial/texts.h"
#include "trial/trialsequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace ombrevast::trial;
using ombrevast::trial::fakes::RecordingView;
using ombrevast::trial::fakes::ScriptedRandom;

namespace {

// Level 7 (value 30) first, so a first answer that lands in column 1 (the
// position) instead of column 7 (the level) shows.
constexpr std::initializer_list<int> kOrderA = {7, 1, 13, 2, 12, 3, 11, 4, 10, 5, 9, 6, 8};
constexpr std::initializer_list<int> kOrderB = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

class TrialSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { random.scriptOrder(kOrderA); }

    void typeAll(const std::string &keys) {
        for (char c : keys)
            sequence.respond(static_cast<unsigned char>(c));
    }
    std::string answerRow() const {
        std::string row;
        for (int k = 1; k <= 13; ++k)
            row += view.cell(k, 1).empty() ? "." : view.cell(k, 1);
        return row;
    }

    RecordingView view;
    ScriptedRandom random;
    TrialSequence sequence{view, random};
};

TEST_F(TrialSequenceTest, StartShowsTheReadyScreen) {
    sequence.start();

    EXPECT_EQ(random.seedings, 1);
    const std::string titles[] = {"00", "05", "10", "15", "20", "25", "30",
                                  "35", "40", "45", "50", "55", "60"};
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(view.cell(k, 0), titles[k - 1]) << "column " << k;
        EXPECT_EQ(view.cell(k, 1), "") << "column " << k;
    }
    EXPECT_EQ(view.cell(0, 0), "");
    EXPECT_EQ(view.cell(0, 1), "反応");
    int p = 1;
    for (int level : kOrderA)
        EXPECT_EQ(view.caption(orderLabel(p++)), std::to_string(level));
    EXPECT_EQ(sequence.step(), 0);
    EXPECT_EQ(view.caption(Control::StepLabel), "元の画像");
    EXPECT_EQ(view.caption(Control::StartButton), "試行スタート");
    EXPECT_TRUE(view.picture.isReference());
    EXPECT_FALSE(view.nextRunVisible);
    EXPECT_EQ(view.active, Control::StartButton);
}

TEST_F(TrialSequenceTest, SeedsBeforeTheFirstDrawAndNeverAgain) {
    sequence.start();
    typeAll("yyyyyyyyyyyyyy");
    random.scriptOrder(kOrderB);
    sequence.nextRun();
    EXPECT_EQ(random.seedings, 1);
}

// What each state of the procedure shows, after a given number of steps.
struct StateCase {
    const char *name;
    int steps;
    int step;
    bool reference;
    const char *counter;
    const char *startCaption;
    bool nextRunShown;
};

class StateTableTest : public TrialSequenceTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTableTest, ScreenMatchesTheState) {
    const StateCase &c = GetParam();
    sequence.start();
    for (int i = 0; i < c.steps; ++i)
        sequence.advance();

    EXPECT_EQ(sequence.step(), c.step);
    EXPECT_EQ(view.picture.isReference(), c.reference);
    if (!c.reference) {
        EXPECT_EQ(view.picture, Picture::level(sequence.order()[sequence.step()]));
    }
    EXPECT_EQ(view.caption(Control::StepLabel), c.counter);
    EXPECT_EQ(view.caption(Control::StartButton), c.startCaption);
    EXPECT_EQ(view.nextRunVisible, c.nextRunShown);
    EXPECT_EQ(view.active, c.nextRunShown ? Control::NextRunButton : Control::StartButton);
    EXPECT_EQ(answerRow(), ".............") << "advancing records no answer";
}

INSTANTIATE_TEST_SUITE_P(
    States, StateTableTest,
    ::testing::Values(
        StateCase{"Ready", 0, 0, true, "元の画像", "試行スタート", false},
        StateCase{"FirstStimulus", 1, 1, false, "1", "試行中", false},
        StateCase{"SeventhStimulus", 7, 7, false, "7", "試行中", false},
        StateCase{"LastStimulus", 13, 13, false, "13", "試行中", false},
        StateCase{"RunOver", 14, 14, true, "１試行終わり", "試行スタート", true},
        StateCase{"AdvancedPastTheEnd", 15, 15, true, "１試行終わり", "試行スタート", true},
        StateCase{"AdvancedFarPastTheEnd", 20, 20, true, "１試行終わり", "試行スタート", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TrialSequenceTest, AdvanceInRunOverGivesTheFocusBackToNextRun) {
    sequence.start();
    for (int i = 0; i < 14; ++i)
        sequence.advance();
    view.active = Control::StartButton; // the user tabbed back to the covered button
    sequence.advance();
    EXPECT_EQ(view.active, Control::NextRunButton);
    EXPECT_EQ(sequence.step(), 15);
}

TEST_F(TrialSequenceTest, EachPictureShownIsTheLevelOfItsPosition) {
    sequence.start();
    int position = 1;
    for (int level : kOrderA) {
        sequence.advance();
        EXPECT_EQ(view.picture, Picture::level(level)) << "position " << position++;
    }
}

TEST_F(TrialSequenceTest, TheStepThatEndsARunLeavesTheEndScreen) {
    sequence.start();
    for (int i = 0; i < 13; ++i)
        sequence.advance();
    view.calls.clear();
    sequence.respond(U'y');

    EXPECT_TRUE(view.picture.isReference());
    EXPECT_EQ(view.caption(Control::StepLabel), "１試行終わり");
    // The step number is written first and overwritten within the same step,
    // so it never reaches the screen.
    const auto counterWrites =
        std::count_if(view.calls.begin(), view.calls.end(),
                      [](const auto &call) { return call.target == "Label14"; });
    EXPECT_EQ(counterWrites, 2);
    EXPECT_EQ(view.calls.back().operation, "active");
}

// A typed character and the cell text it writes (empty: it writes nothing).
struct KeyCase {
    const char *name;
    char32_t typed;
    const char *answer;
};

class RespondKeyTest : public TrialSequenceTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RespondKeyTest, OnlyYAndNAnswerAndAdvance) {
    const KeyCase &c = GetParam();
    sequence.start();
    sequence.advance(); // level 7 on show
    view.calls.clear();

    sequence.respond(c.typed);

    if (*c.answer) {
        EXPECT_EQ(view.cell(7, 1), c.answer);
        EXPECT_EQ(answerRow(), std::string("......") + c.answer + "......");
        EXPECT_EQ(sequence.step(), 2);
        EXPECT_EQ(view.picture, Picture::level(1));
    } else {
        EXPECT_TRUE(view.calls.empty());
        EXPECT_EQ(sequence.step(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RespondKeyTest,
    ::testing::Values(KeyCase{"LowerY", U'y', "Y"}, KeyCase{"UpperY", U'Y', "Y"},
                      KeyCase{"LowerN", U'n', "N"}, KeyCase{"UpperN", U'N', "N"},
                      KeyCase{"FullWidthY", U'\uFF39', ""},
                      KeyCase{"FullWidthLowerN", U'\uFF4E', ""}, KeyCase{"OtherLetter", U'x', ""},
                      KeyCase{"LetterC", U'c', ""}, KeyCase{"Digit", U'1', ""},
                      KeyCase{"Space", U' ', ""}, KeyCase{"CarriageReturn", U'\r', ""},
                      KeyCase{"CtrlY", U'\x19', ""}, KeyCase{"CtrlN", U'\x0E', ""},
                      KeyCase{"Nul", U'\0', ""}, KeyCase{"Katakana", U'\u30A8', ""},
                      KeyCase{"AboveBmp", U'\U0001F353', ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TrialSequenceTest, AnswerFromReadyRecordsNothingAndStartsTheRun) {
    for (char32_t key : {U'Y', U'n'}) {
        RecordingView freshView;
        ScriptedRandom freshRandom;
        freshRandom.scriptOrder(kOrderA);
        TrialSequence fresh(freshView, freshRandom);
        fresh.start();

        fresh.respond(key);

        EXPECT_EQ(fresh.step(), 1);
        EXPECT_EQ(freshView.picture, Picture::level(7));
        EXPECT_EQ(freshView.caption(Control::StartButton), "試行中");
        for (int k = 1; k <= 13; ++k)
            EXPECT_EQ(freshView.cell(k, 1), "");
    }
}

TEST_F(TrialSequenceTest, ThirteenAnswersFillTheLevelColumnsAndEndTheRun) {
    sequence.start();
    sequence.advance();
    // Answers by position; the row must show them by level.
    typeAll("YNyNYYnNYnYyN");

    // order A: position p shows level kOrderA[p]; answer p lands there.
    EXPECT_EQ(answerRow(), "NNYNNYYNYYNYY");
    EXPECT_EQ(sequence.step(), 14);
    EXPECT_EQ(view.caption(Control::StepLabel), "１試行終わり");
    EXPECT_TRUE(view.nextRunVisible);
    EXPECT_EQ(view.active, Control::NextRunButton);
}

TEST_F(TrialSequenceTest, PassingOverALevelLeavesItsCellEmpty) {
    sequence.start();
    sequence.advance();    // level 7
    sequence.respond('Y'); // level 7 answered, level 1 on show
    sequence.advance();    // level 1 passed over, level 13 on show
    sequence.respond('n');
    EXPECT_EQ(answerRow(), "......Y.....N");
}

// What the observer is told, and when: each answered or passed-over
// stimulus once, after its cell is written and before the next picture.
class StepLog final : public StepObserver {
public:
    explicit StepLog(const RecordingView &view)
        : m_view(view) {}
    void stepEnded(const StepEnd &step) override {
        steps.push_back(std::to_string(step.position) + ":" + std::to_string(step.levelIndex) +
                        ":" + (step.typed ? std::string(1, static_cast<char>(step.typed)) : "-"));
        callsBefore.push_back(m_view.calls.size());
    }
    std::vector<std::string> steps;
    std::vector<std::size_t> callsBefore;

private:
    const RecordingView &m_view;
};

TEST_F(TrialSequenceTest, TheObserverHearsEveryAnsweredAndPassedOverStimulus) {
    StepLog log(view);
    sequence.setStepObserver(&log);
    sequence.start();
    sequence.respond('y'); // starts the run: no stimulus was on show
    sequence.respond('N');
    sequence.advance();
    sequence.respond('x'); // not an answer
    typeAll("nnnnnnnnnnn");
    sequence.respond('y'); // the run is over
    sequence.advance();    // the start button after the run: nothing on show
    random.scriptOrder(kOrderB);
    sequence.nextRun();
    sequence.respond('Y');

    std::vector<std::string> expected{"1:7:N", "2:1:-"};
    const std::vector<int> order(kOrderA);
    for (int p = 3; p <= 13; ++p)
        expected.push_back(std::to_string(p) + ":" + std::to_string(order[p - 1]) + ":n");
    expected.push_back("1:13:Y");
    EXPECT_EQ(log.steps, expected);

    // The first answer: its cell is written before the observer hears of it,
    // the next picture shown after.
    view.calls.clear();
    log.callsBefore.clear();
    sequence.respond('y');
    ASSERT_EQ(log.callsBefore, std::vector<std::size_t>{1});
    EXPECT_EQ(view.calls[0].operation, "cell");
    const auto picture = std::find_if(view.calls.begin(), view.calls.end(),
                                      [](const auto &call) { return call.operation == "picture"; });
    EXPECT_GT(picture - view.calls.begin(), 0);
}

TEST_F(TrialSequenceTest, AnswersInRunOverAreIgnored) {
    sequence.start();
    typeAll("y"
            "yyyyyyyyyyyyy");
    const std::string finished = answerRow();
    view.calls.clear();

    typeAll("yYnN");

    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(sequence.step(), 14);
    EXPECT_EQ(answerRow(), finished);
}

TEST_F(TrialSequenceTest, NextRunClearsTheAnswersAndShowsItsFirstStimulus) {
    sequence.start();
    typeAll("y"
            "nnnnnnnnnnnnn");
    random.scriptOrder(kOrderB);
    view.setCell(0, 1, "tampered");

    sequence.nextRun();

    EXPECT_EQ(view.cell(0, 1), "反応");
    EXPECT_EQ(answerRow(), ".............");
    EXPECT_EQ(sequence.step(), 1);
    EXPECT_EQ(view.picture, Picture::level(13));
    EXPECT_EQ(view.caption(Control::StepLabel), "1");
    EXPECT_EQ(view.caption(Control::StartButton), "試行中");
    EXPECT_EQ(view.caption(Control::OrderLabel1), "13");
    EXPECT_FALSE(view.nextRunVisible);
    EXPECT_EQ(view.active, Control::StartButton);

    // The second run's answers stand alone in the row.
    sequence.respond('Y');
    EXPECT_EQ(answerRow(), "............Y");
}

TEST_F(TrialSequenceTest, ShuffleRejectsRepeatsUntilEveryLevelIsPlaced) {
    sequence.start();
    random.draws = {4, 4, 4, 0, 4, 0, 1}; // levels 5, 5, 5, 1, 5, 1, 2, ...
    random.scriptOrder({3, 4, 6, 7, 8, 9, 10, 11, 12, 13});
    random.drawsTaken = 0;

    sequence.shuffle();

    const auto &order = sequence.order();
    const std::vector<int> got(order.begin() + 1, order.end());
    EXPECT_EQ(got, (std::vector<int>{5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(random.drawsTaken, 17);
    EXPECT_TRUE(random.draws.empty());
}

TEST_F(TrialSequenceTest, ShuffleTouchesNeitherGridNorButtons) {
    sequence.start();
    typeAll("yy");
    view.calls.clear();
    random.scriptOrder(kOrderB);

    sequence.shuffle();

    for (const auto &call : view.calls) {
        EXPECT_NE(call.operation, "cell");
        EXPECT_NE(call.target, "BitBtn2");
        EXPECT_NE(call.target, "BitBtn3");
    }
    EXPECT_EQ(sequence.step(), 0);
    EXPECT_EQ(view.caption(Control::StepLabel), "元の画像");
    EXPECT_TRUE(view.picture.isReference());
}

} // namespace
