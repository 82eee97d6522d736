// The two inputs: the summary table an experimenter types in, and the lab
// edition's record, read by header name, with the faults each can have.
#include "fit/fitinput.h"
#include "fit/inputerror.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace ombrevast::fit;

namespace {

// Reads one text as if from a file named "data.tsv" into a fresh FitInput, so no call sees rows of
// an earlier one; that name is what the error and warning checks below expect at the start of
// messages.
FitInput read(const std::string &text, const RecordFilter &filter = {}) {
    std::istringstream in(text);
    FitInput input;
    readFitInput(in, "data.tsv", filter, input);
    return input;
}

// The full twelve-column record header; recordLine writes rows for it with position fixed at 1 and
// the trailing columns filled with fixed values, so only participant, session, launch, run, level
// and response vary between rows.
const char *const kRecordHeader =
    "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\tresponse\tkey\tonset\t"
    "response_time\tcomment\n";

std::string recordLine(const std::string &participant, const std::string &session,
                       const std::string &launch, int run, int level, const std::string &response) {
    return participant + "\t" + session + "\t" + launch + "\t" + std::to_string(run) + "\t1\t" +
           std::to_string(level) + "\tlevel.bmp\t" + response + "\ty\t1.5\t0.7\tx\n";
}

} // namespace

// Both texts hold the same two rows. The second adds a byte-order mark, CR LF ends, spaces after
// commas and a blank line, and puts the columns in the order n, yes, level. Reading both to the
// same counts shows that columns are found by header name and that the blank line adds no row.
TEST(SummaryTable, ReadsTabsCommasByteOrderMarkAndWindowsLineEnds) {
    for (const std::string &text :
         {std::string("level\tyes\tn\n0\t1\t20\n2.5\t20\t20\n"),
          std::string("\xEF\xBB\xBFn, yes, level\r\n20, 1, 0\r\n\r\n20, 20, 2.5\r\n")}) {
        const FitInput input = read(text);
        ASSERT_EQ(input.counts.size(), 2u);
        EXPECT_EQ(input.counts[0].level, 0);
        EXPECT_EQ(input.counts[0].yes, 1);
        EXPECT_EQ(input.counts[1].level, 2.5);
        EXPECT_EQ(input.counts[1].n, 20);
        EXPECT_EQ(input.summaryFiles, 1);
    }
}

// The two rows at level 10 are expected to pool to yes 1 + 2 = 3 of n 5 + 5 = 10. The row with n 0
// is dropped, and -3e-2 reads as -0.03 and comes first, which leaves two pooled levels.
TEST(SummaryTable, PoolsRowsOfTheSameLevelAndDropsEmptyOnes) {
    const FitInput input = read("level,yes,n\n10,1,5\n5,0,0\n10,2,5\n-3e-2,4,4\n");
    const std::vector<LevelCount> pooled = poolByLevel(input.counts);
    ASSERT_EQ(pooled.size(), 2u);
    EXPECT_EQ(pooled[0].level, -0.03);
    EXPECT_EQ(pooled[1].yes, 3);
    EXPECT_EQ(pooled[1].n, 10);
}

// One faulty text, the line its error must name (0 for an empty text, 1 for a fault in the
// header), and a fragment its message must contain.
struct BadInput {
    const char *text;
    int line;
    const char *message;
};

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, NameTheFileTheLineAndTheFault) {
    const BadInput &bad = GetParam();
    try {
        read(bad.text);
        // FAIL ends the test, so this line is reached only when read returned without throwing.
        FAIL() << "no error for " << bad.text;
    } catch (const InputError &error) {
        EXPECT_EQ(error.line(), bad.line);
        EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
        // rfind from position 0 checks that the message begins with the file name.
        EXPECT_EQ(std::string(error.what()).rfind("data.tsv", 0), 0u) << error.what();
    }
}

// The semicolon cases differ by kind of input. A summary table may use semicolons, and then "2,5"
// is named as a decimal comma. A record separated by semicolons is refused on its header line. A
// trailing empty field counts as a fourth field.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadInputs,
    testing::Values(BadInput{"", 0, "empty"}, BadInput{"level\tyes\n0\t1\n", 1, "column 'n'"},
                    BadInput{"level\tyes\tn\n0\t1\t2\nten\t1\t2\n", 3, "'ten' is not a number"},
                    BadInput{"level\tyes\tn\n0\t3\t2\n", 2, "more than n"},
                    BadInput{"level\tyes\tn\n0\t-1\t2\n", 2, "yes '-1'"},
                    BadInput{"level\tyes\tn\n0\t1.5\t2\n", 2, "yes '1.5'"},
                    BadInput{"level\tyes\tn\n0\t1\n", 2, "2 fields"},
                    BadInput{"a\tb\n1\t2\n", 1, "neither"},
                    BadInput{"participant_id\tsession\tlaunch\trun\tlevel\n", 1,
                             "column 'response'"},
                    BadInput{"participant_id\tsession\tlaunch\trun\tlevel\tresponse\n"
                             "p1\tn/a\t2026-12-01T10:00:00+09:00\t1\t30\tY\n"
                             "p1\tn/a\t2026-12-01T10:00:00+09:00\t1\t35\tmaybe\n",
                             3, "response 'maybe'"},
                    BadInput{"participant_id\tsession\tlaunch\trun\tlevel\tresponse\n"
                             "p1\tn/a\t2026-12-01T10:00:00+09:00\tfirst\t30\tY\n",
                             2, "run 'first'"},
                    BadInput{"participant_id\tsession\tlaunch\trun\tlevel\tresponse\n"
                             "p1\tn/a\t2026-12-01T10:00:00+09:00\t1\t30\tY\tx\n",
                             2, "7 fields, the header has 6"},
                    BadInput{"level\tyes\tn\n0\t1\t2\t\n", 2, "4 fields, the header has 3"},
                    BadInput{"level;yes;n\n2,5;1;20\n", 2,
                             "level '2,5' is not a number (a decimal comma: write the number "
                             "with a point, as 2.5)"},
                    BadInput{"participant_id;session;launch;run;level;response\n"
                             "p1;n/a;2026-12-01T10:00:00+09:00;1;30;Y\n",
                             1, "separated by tabs, and this one by semicolons"},
                    BadInput{"level,yes,n\r0,1,20\r5,3,20\r", 1, "carriage returns alone"}));

// Bytes that are not text (a picture, random bytes, a NUL in a row) are
// named as binary data, not taken for line ends of old Mac OS.
TEST(BinaryInputs, AreNamedAsBinary) {
    // The lengths are given explicitly because the first two texts contain NUL bytes, where a
    // constructor from a plain C string would stop.
    const struct {
        std::string text;
        int line;
        const char *message;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 2,
         "binary data, not a table of text (the control byte 0x1A)"},
        {std::string("\xd3\x07\r\x91\x02\xff\r", 7), 1,
         "binary data, not a table of text (the control byte 0x07)"},
        {std::string("level,yes,n\n0,1,20\n5,") + '\0' + ",20\n", 3, "the control byte 0x00"},
    };
    // ADD_FAILURE rather than FAIL, so that the remaining cases still run after one that raises no
    // error.
    for (const auto &c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const InputError &error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Files as spreadsheets and power cuts leave them, which are read: the
// trials and Y answers found, and the warning for a row left out.
struct ReadableInput {
    // Names the case in failure messages.
    const char *what;
    std::string text;
    // The expected sum of n over all rows read.
    int trials;
    // The expected sum of yes over all rows read.
    int yes;
    const char *warning; // empty: none
};

class ReadableInputs : public testing::TestWithParam<ReadableInput> {};

// Sums trials and Y answers over every row read, whatever its run, and requires one runOf entry
// per count.
TEST_P(ReadableInputs, AreReadWithTheirRowsCounted) {
    const ReadableInput &c = GetParam();
    const FitInput input = read(c.text);
    int trials = 0;
    int yes = 0;
    for (const LevelCount &count : input.counts) {
        trials += count.n;
        yes += count.yes;
    }
    EXPECT_EQ(trials, c.trials) << c.what;
    EXPECT_EQ(yes, c.yes) << c.what;
    EXPECT_EQ(input.counts.size(), input.runOf.size());
    if (*c.warning == '\0') {
        EXPECT_TRUE(input.warnings.empty()) << c.what << ": " << input.warnings.front();
    } else {
        ASSERT_EQ(input.warnings.size(), 1u) << c.what;
        // The whole English text is compared, including its "data.tsv:line:" prefix.
        EXPECT_EQ(input.warnings.front().english(), c.warning) << c.what;
    }
}

// The launch carries milliseconds; the power-cut cases below keep only its first 12 characters,
// which leaves a row of 3 fields.
const std::string kLaunch = "2026-12-01T10:00:00.000+09:00";
const std::string kShortHeader = "participant_id\tsession\tlaunch\trun\tlevel\tresponse\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadableInputs,
    testing::Values(
        ReadableInput{"semicolons", "level;yes;n\n0;1;20\n5;3;20\n", 40, 4, ""},
        ReadableInput{"capitalised header, CR LF", "Level,Yes,N\r\n0,1,20\r\n5,3,20\r\n", 40, 4,
                      ""},
        ReadableInput{"byte-order mark, semicolons, spaces",
                      "\xEF\xBB\xBFLEVEL ; YES ; N\n0 ; 1 ; 20\n", 20, 1, ""},
        ReadableInput{"record with CR LF and capitalised names",
                      "Participant_ID\tSession\tLaunch\tRun\tLevel\tResponse\r\n"
                      "sub-1\tn/a\t" +
                          kLaunch + "\t1\t30\tY\r\nsub-1\tn/a\t" + kLaunch + "\t1\t35\tN\r\n",
                      2, 1, ""},
        ReadableInput{"record with a power cut's fragment in the middle",
                      kShortHeader + "sub-1\tn/a\t" + kLaunch + "\t1\t30\tY\n" + "sub-1\tn/a\t" +
                          kLaunch.substr(0, 12) + "\n" + "sub-1\tn/a\t" + kLaunch + "\t2\t30\tN\n",
                      2, 1,
                      "data.tsv:3: a row cut short (3 fields, the header has 6), as a power cut "
                      "leaves one; left out"},
        ReadableInput{"record ending in a fragment without its newline",
                      kShortHeader + "sub-1\tn/a\t" + kLaunch + "\t1\t30\tY\n" + "sub-1\tn/a\t" +
                          kLaunch + "\t1\t35",
                      1, 1,
                      "data.tsv:3: a row cut short (5 fields, the header has 6), as a power cut "
                      "leaves one; left out"}));

TEST(LabRecord, FindsColumnsByNameAndCountsAnsweredStepsOnly) {
    // Columns in another order, one more at the end, a step passed over.
    const std::string text = "level\tresponse\trun\tlaunch\tsession\tparticipant_id\textra\n"
                             "30\tY\t1\t2026-12-01T10:00:00+09:00\t1\tp1\tz\n"
                             "35\tn/a\t1\t2026-12-01T10:00:00+09:00\t1\tp1\tz\n"
                             "40\tN\t2\t2026-12-01T10:00:00+09:00\t1\tp1\tz\n";
    // The row answered "n/a" is a step passed over and yields no count, and the extra column is
    // ignored. The two remaining rows lie in runs 1 and 2, which gives two runs of one
    // participant.
    const FitInput input = read(text);
    ASSERT_EQ(input.counts.size(), 2u);
    EXPECT_EQ(input.counts[0].level, 30);
    EXPECT_EQ(input.counts[0].yes, 1);
    EXPECT_EQ(input.counts[1].yes, 0);
    EXPECT_EQ(input.runs.size(), 2u);
    EXPECT_EQ(input.participants.size(), 1u);
    EXPECT_EQ(input.recordFiles, 1);
}

// The four rows split as follows: sub-p1 has runs 1 and 2 at launch a in session 1, and run 1 at
// launch b in session 2; sub-p2 has run 1 at launch b in session "n/a".
TEST(LabRecord, FiltersPickParticipantsSessionsLaunchesAndRuns) {
    std::string text = kRecordHeader;
    const std::string a = "2026-12-01T10:00:00+09:00";
    const std::string b = "2026-12-02T09:30:00+09:00";
    // Participants as the lab edition writes them, with BIDS's prefix.
    text += recordLine("sub-p1", "1", a, 1, 30, "Y");
    text += recordLine("sub-p1", "1", a, 2, 30, "N");
    text += recordLine("sub-p1", "2", b, 1, 30, "Y");
    text += recordLine("sub-p2", "n/a", b, 1, 30, "Y");

    // The filter fields are, in order, participants, sessions, launches and runs; an empty list
    // selects everything.
    const auto count = [&](const RecordFilter &filter) {
        return static_cast<int>(read(text, filter).counts.size());
    };
    EXPECT_EQ(count({}), 4);
    // "p1" and "sub-p1" both select the three sub-p1 rows, and "b-p1" selects none, so only the
    // whole "sub-" prefix is set aside.
    EXPECT_EQ(count({{"p1"}, {}, {}, {}}), 3);
    EXPECT_EQ(count({{"sub-p1"}, {}, {}, {}}), 3);
    EXPECT_EQ(count({{"b-p1"}, {}, {}, {}}), 0);
    EXPECT_EQ(count({{"p1"}, {"2"}, {}, {}}), 1);
    // Launch b holds the session-2 row of sub-p1 and the row of sub-p2.
    EXPECT_EQ(count({{}, {}, {b}, {}}), 2);
    EXPECT_EQ(count({{}, {}, {}, {2}}), 1);
    EXPECT_EQ(count({{"p2"}, {"n/a"}, {}, {1}}), 1);
    EXPECT_EQ(count({{"p3"}, {}, {}, {}}), 0);
    // A run is a launch and a run number: run 1 of two launches is two runs.
    EXPECT_EQ(read(text, {{"p1"}, {}, {}, {1}}).runs.size(), 2u);
}

TEST(LabRecord, TheSameRunInTwoFilesIsAnError) {
    const std::string text = std::string(kRecordHeader) +
                             recordLine("sub-p1", "1", "2026-12-01T10:00:00+09:00", 1, 30, "Y") +
                             recordLine("sub-p1", "1", "2026-12-01T10:00:00+09:00", 1, 35, "Y");
    FitInput input;
    std::istringstream first(text);
    readFitInput(first, "a.tsv", {}, input);
    std::istringstream second(text);
    try {
        readFitInput(second, "b.tsv", {}, input);
        FAIL() << "read twice";
    } catch (const InputError &error) {
        EXPECT_EQ(error.file(), "b.tsv");
        EXPECT_EQ(error.line(), 2);
        EXPECT_NE(std::string(error.what()).find("given twice"), std::string::npos);
    }
}

TEST(LabRecord, RunsCutShortAreFoundFromTheirRows) {
    // Run 1 whole (one step passed over), run 2 stopped after 7 positions, and
    // run 3 of a later launch whose first row a power cut left unfinished.
    std::string text = kRecordHeader;
    const std::string a = "2026-12-01T10:00:00.000+09:00";
    const std::string b = "2026-12-01T10:20:00.000+09:00";
    for (int position = 1; position <= 13; ++position)
        text += recordLine("sub-p1", "1", a, 1, 5 * (position - 1), position == 4 ? "n/a" : "Y");
    for (int position = 1; position <= 7; ++position)
        text += recordLine("sub-p1", "1", a, 2, 5 * (position - 1), "N");
    // A first row of 7 fields against the header's 12; it is left out with the file's only
    // warning, so run 3 keeps positions 2 to 13.
    text += "sub-p1\t1\t" + b + "\t3\t1\t30\tleve\n";
    for (int position = 2; position <= 13; ++position)
        text += recordLine("sub-p1", "1", b, 3, 5 * (position - 1), "Y");
    const FitInput input = read(text);
    // Runs are expected in the order of their rows. Run 2, with 7 positions, and run 3, with the
    // 12 left after its broken row, are both expected to count as cut short.
    ASSERT_EQ(input.runs.size(), 3u);
    EXPECT_EQ(input.runs[0].positions, 13);
    EXPECT_EQ(input.runs[0].trials, 12);
    EXPECT_FALSE(input.runs[0].cutShort());
    EXPECT_EQ(input.runs[1].positions, 7);
    EXPECT_TRUE(input.runs[1].cutShort());
    EXPECT_EQ(input.runs[2].key.run, 3);
    EXPECT_EQ(input.runs[2].key.launch, b);
    EXPECT_EQ(input.runs[2].positions, 12);
    EXPECT_TRUE(input.runs[2].cutShort());
    EXPECT_EQ(input.warnings.size(), 1u);
    // Each run records the name of the file its rows came from.
    EXPECT_EQ(input.runs[2].file, "data.tsv");
}
