/*
 * Checks label validation and record naming. Each table case runs a label through both
 * isValidLabel and labelProblem, and the two must agree. A valid label gets an empty message, and
 * a refused one gets a single printable line that begins with the option name and holds the
 * expected piece. The cases cover the length limit at its exact boundary and which fault is named
 * first; recordStem is checked with and without a session.
 */
#include "record/labels.h"

#include <gtest/gtest.h>

namespace ombrevast::record {
namespace {

struct LabelCase {
    const char *label;
    // Empty for a valid label; else a piece the message must hold.
    const char *mustSay;
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, AcceptsLettersAndDigitsOnlyAndSaysWhatIsWrong) {
    const LabelCase &c = GetParam();
    const std::string problem = labelProblem("--participant", c.label).english();
    EXPECT_EQ(isValidLabel(c.label), std::string(c.mustSay).empty());
    if (std::string(c.mustSay).empty()) {
        EXPECT_EQ(problem, "");
        return;
    }
    // rfind at 0 tests "starts with": the option name given to labelProblem leads the message.
    EXPECT_EQ(problem.rfind("--participant: ", 0), 0u) << problem;
    EXPECT_NE(problem.find(c.mustSay), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
    // Nothing unprintable is echoed back.
    for (char ch : problem)
        EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << problem;
}

// Exactly maxLabelLength characters is still accepted; tooLong is one over. The last case puts '-'
// at position 102, so maxLabelLength is 100 and tooLongMessage reads "101 characters". Positions
// count from 1, as "P-01" shows with '-' at 2.
const std::string longest(maxLabelLength, 'a');
const std::string tooLong = longest + "b";
const std::string tooLongMessage = std::to_string(maxLabelLength + 1) + " characters";
const std::string tooLongAndWrong = tooLong + "-";

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelTest,
    ::testing::Values(LabelCase{"01", ""}, LabelCase{"P7", ""}, LabelCase{"abcXYZ0189", ""},
                      LabelCase{"", "empty"}, LabelCase{"P-01", "'-' at position 2"},
                      LabelCase{"P_01", "'_' at position 2"}, LabelCase{"P 1", "a space"},
                      LabelCase{"01\t", "control character 0x09 at position 3"},
                      LabelCase{"sub/01", "'/' at position 4"},
                      LabelCase{"\xe5\x8f\x82\xe5\x8a\xa0", "outside ASCII at position 1"},
                      LabelCase{"01\n", "0x0A"}, LabelCase{"a.b", "'.'"},
                      LabelCase{longest.c_str(), ""},
                      LabelCase{tooLong.c_str(), tooLongMessage.c_str()},
                      // A character fault is named before the length.
                      LabelCase{tooLongAndWrong.c_str(), "'-' at position 102"}));

// An empty session leaves the ses- part out of the stem.
TEST(RecordStem, NamesParticipantSessionAndTask) {
    EXPECT_EQ(recordStem("01", ""), "sub-01_task-colourconstancy_beh");
    EXPECT_EQ(recordStem("P7", "2"), "sub-P7_ses-2_task-colourconstancy_beh");
}

} // namespace
} // namespace ombrevast::record
