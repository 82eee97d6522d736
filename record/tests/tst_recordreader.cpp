#include "record/columns.h"
#include "record/recordreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrevast::record {
namespace {

// Builds one whole 13-field line with the given run and position; the run field starts 41 bytes
// in, so cutting at 50 or 60 bytes keeps the run whole but drops the newline.
std::string row(const std::string &run, const std::string &position = "1") {
    return "sub-01\tn/a\t2026-12-16T10:00:00.000+09:00\t" + run + "\t" + position +
           "\t30\tImage30.bmp\tY\ty\t1.000\t0.500\t100\t0\n";
}

// faultyLines holds 1-based line numbers, and unfinishedSize is the byte count after the last
// newline.
struct ReaderCase {
    const char *name;
    std::string text;
    int highestRun;
    std::vector<std::uint64_t> faultyLines;
    std::uint64_t unfinishedSize;
};

class RecordReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// Fed whole, and fed in every split into two pieces and byte by byte: the
// same contents each time.
TEST_P(RecordReaderTest, FindsTheHighestRunTheFaultyLinesAndTheUnfinishedLine) {
    const ReaderCase &c = GetParam();
    RecordReader whole;
    whole.feed(c.text);
    const RecordContents got = whole.contents();
    EXPECT_EQ(got.highestRun, c.highestRun);
    EXPECT_EQ(got.faultyLines, c.faultyLines);
    EXPECT_EQ(got.faultyCount, c.faultyLines.size());
    EXPECT_EQ(got.unfinishedSize, c.unfinishedSize);
    // Every byte lies either in a whole line or in the unfinished tail, and the whole part ends
    // exactly at a newline.
    EXPECT_EQ(got.wholeSize + got.unfinishedSize, c.text.size());
    if (got.wholeSize != 0) {
        EXPECT_EQ(c.text[got.wholeSize - 1], '\n');
    }

    // cut runs up to the full size inclusive, so an empty first or second chunk is fed as well.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
        RecordReader pieces;
        pieces.feed(std::string_view(c.text).substr(0, cut));
        pieces.feed(std::string_view(c.text).substr(cut));
        EXPECT_EQ(pieces.contents().highestRun, c.highestRun) << "cut at " << cut;
        EXPECT_EQ(pieces.contents().faultyLines, c.faultyLines) << "cut at " << cut;
        EXPECT_EQ(pieces.contents().wholeSize, got.wholeSize) << "cut at " << cut;
    }
    RecordReader bytes;
    for (char b : c.text)
        bytes.feed(std::string_view(&b, 1));
    EXPECT_EQ(bytes.contents().highestRun, c.highestRun);
}

const std::string header = headerLine();
const std::string cutRow = row("7").substr(0, 50);

// Accepted runs are bare digits from 1 to 999,999,999, so 0, -1, +3, 2x, n/a and 1000000000 each
// make their line faulty, as do an extra field, a short line and a blank line; NoNewlineAtAll's 18
// bytes all stay unfinished.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordReaderTest,
    ::testing::Values(
        ReaderCase{"Empty", "", 0, {}, 0}, ReaderCase{"HeaderOnly", header, 0, {}, 0},
        ReaderCase{"RunsInOrder", header + row("1") + row("1", "2") + row("2"), 2, {}, 0},
        // Version 1.0 counted from 1 in each launch.
        ReaderCase{"RunsRestartingPerLaunch", header + row("3") + row("1") + row("2"), 3, {}, 0},
        ReaderCase{"UnfinishedLastLine", header + row("4") + cutRow, 4, {}, cutRow.size()},
        // Its run field is whole, but the line is not: it does not count.
        ReaderCase{
            "UnfinishedLineOfAHigherRun", header + row("1") + row("9").substr(0, 60), 1, {}, 60},
        // A line version 1.0 kept, closed by the next launch's newline.
        ReaderCase{"ShortRowInTheMiddle", header + row("2") + cutRow + "\n" + row("3"), 3, {3}, 0},
        ReaderCase{"ExtraField", header + row("5").insert(10, "\tx"), 0, {2}, 0},
        ReaderCase{"BlankLine", header + "\n" + row("2"), 2, {2}, 0},
        ReaderCase{"RunNotANumber",
                   header + row("n/a") + row("2x") + row("-1") + row("+3"),
                   0,
                   {2, 3, 4, 5},
                   0},
        ReaderCase{"RunZero", header + row("0"), 0, {2}, 0},
        ReaderCase{"LargestRun", header + row("999999999"), 999'999'999, {}, 0},
        ReaderCase{
            "RunTooLarge", header + row("1000000000") + row("99999999999999999999"), 0, {2, 3}, 0},
        ReaderCase{"NoRunColumn", "a\tb\n1\t2\n3\n", 0, {3}, 0},
        ReaderCase{"NoNewlineAtAll", "participant_id\trun", 0, {}, 18}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecordReader, KeepsTheFirstFaultyLinesAndCountsThemAll) {
    RecordReader reader;
    reader.feed(headerLine());
    for (int i = 0; i < 25; ++i)
        reader.feed("short\n");
    const RecordContents contents = reader.contents();
    EXPECT_EQ(contents.faultyCount, 25u);
    ASSERT_EQ(contents.faultyLines.size(), RecordReader::faultyLinesKept);
    EXPECT_EQ(contents.faultyLines.front(), 2u);
    EXPECT_EQ(contents.wholeLines, 26u);
}

// The launches of the whole rows, each once in the order they first come:
// not those of faulty or unfinished lines, nor a field too long to be one.
TEST(RecordReader, ListsEachLaunchOnceInOrder) {
    // Swaps row()'s 29-character launch field for the given text, leaving the other fields whole.
    auto at = [](const std::string &launch, const std::string &run = "1") {
        std::string line = row(run);
        return line.replace(line.find("2026-12-16T10:00:00.000+09:00"), 29, launch);
    };
    const std::string longLaunch(RecordReader::longestLaunch + 1, '1');
    struct Case {
        std::string text;
        std::vector<std::string> launches;
    } cases[] = {
        {header, {}},
        {header + at("A") + at("A") + at("B") + at("A") + at("C"), {"A", "B", "C"}},
        {header + at("A") + at("B", "x") + at("C").substr(0, 20), {"A"}},
        {header + at(longLaunch) + at("D"), {"D"}},
        {header + at("") + at("E"), {"E"}},
    };
    // In the third case B's run x makes its line faulty and C's line is cut at 20 bytes, so only A
    // is listed; an empty launch is never listed.
    for (const Case &c : cases) {
        RecordReader whole;
        whole.feed(c.text);
        EXPECT_EQ(whole.contents().launches, c.launches) << c.text;
        RecordReader bytes;
        for (char b : c.text)
            bytes.feed(std::string_view(&b, 1));
        EXPECT_EQ(bytes.contents().launches, c.launches) << c.text;
    }
}

} // namespace
} // namespace ombrevast::record
