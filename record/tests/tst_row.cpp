/*
 * Tests how record lines are written: headerLine names the columns, formatRow turns a Row into one
 * tab-separated line ending in a newline, and formatSeconds and formatIso8601 render durations and
 * launch moments. split() breaks each line back into fields so columns can be checked by index,
 * and answered() supplies a fully filled row that each test alters. Missing values come out as
 * n/a, and a column count limits header and rows to the earlier, shorter set.
 */
#include "record/columns.h"
#include "record/launchtime.h"
#include "record/row.h"

#include <gtest/gtest.h>

#include <clocale>

namespace ombrevast::record {
namespace {

using namespace std::chrono_literals;

// Splits at every tab and keeps empty fields, so n tabs always give n + 1 fields and an empty
// string gives one empty field.
std::vector<std::string> split(const std::string &line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Its times sit near rounding edges: 12,345,600,000 ns gives 12.345600 at six decimals and
// 812,499,999 ns rounds down to 0.812 at three.
Row answered() {
    Row row;
    row.participant = "P7";
    row.session = "2";
    row.launch = "2026-12-16T14:03:22.125+09:00";
    row.run = 3;
    row.position = 4;
    row.level = 5;
    row.response = Response::Yes;
    row.key = U'y';
    row.onset = 12'345'600'000ns;
    row.responseTime = 812'499'999ns;
    row.frame = 4711;
    row.lateFrames = 0;
    return row;
}

TEST(Header, NamesEveryColumnOnceInFileOrder) {
    EXPECT_EQ(headerLine(), "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\t"
                            "response\tkey\tonset\tresponse_time\tframe\tlate_frames\n");
    // kEarlierColumnCount keeps the first eleven columns, ending at response_time.
    EXPECT_EQ(headerLine(kEarlierColumnCount),
              "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\t"
              "response\tkey\tonset\tresponse_time\n");
    for (const Column &column : columns()) {
        EXPECT_FALSE(column.longName.empty()) << column.name;
        EXPECT_FALSE(column.description.empty()) << column.name;
    }
}

// The participant gains the sub- prefix, level 5 names Image05.bmp, onset takes six decimals and
// response time three.
TEST(FormatRow, AnsweredStepFillsEveryColumn) {
    const std::string line = formatRow(answered());
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(
        split(line.substr(0, line.size() - 1)),
        (std::vector<std::string>{"sub-P7", "2", "2026-12-16T14:03:22.125+09:00", "3", "4", "5",
                                  "Image05.bmp", "Y", "y", "12.345600", "0.812", "4711", "0"}));
}

TEST(FormatRow, EarlierRecordsKeepTheirColumns) {
    const std::string line = formatRow(answered(), kEarlierColumnCount);
    ASSERT_EQ(line.back(), '\n');
    const auto fields = split(line.substr(0, line.size() - 1));
    ASSERT_EQ(fields.size(), kEarlierColumnCount);
    EXPECT_EQ(fields.back(), "0.812");
}

TEST(FormatRow, UnseenPictureHasNoTimesNorFrames) {
    Row row = answered();
    row.onset.reset();
    row.responseTime.reset();
    row.frame.reset();
    row.lateFrames.reset();
    const std::string line = formatRow(row);
    const auto fields = split(line.substr(0, line.size() - 1));
    // The key is still written when no picture was seen; only the four time and frame columns
    // become n/a.
    EXPECT_EQ(fields[8], "y");
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 9, fields.end()),
              (std::vector<std::string>{"n/a", "n/a", "n/a", "n/a"}));
}

TEST(FormatRow, PassOverAndMissingValuesAreNA) {
    // The row keeps key y and a response time, yet the pass-over writes n/a for both; the cleared
    // session also prints n/a.
    Row row = answered();
    row.session.clear();
    row.response = Response::PassedOver;
    row.level = 60;
    row.onset.reset();
    const std::string line = formatRow(row);
    const auto fields = split(line.substr(0, line.size() - 1));
    ASSERT_EQ(fields.size(), columns().size());
    EXPECT_EQ(fields[1], "n/a");
    EXPECT_EQ(fields[6], "Image60.bmp");
    // A pass-over has no key and no response time, whatever the caller left in the row.
    EXPECT_EQ(fields[7], "n/a");
    EXPECT_EQ(fields[8], "n/a");
    EXPECT_EQ(fields[9], "n/a");
    EXPECT_EQ(fields[10], "n/a");
}

TEST(FormatRow, NoFieldEverHoldsATabOrLineBreak) {
    Row row = answered();
    row.participant = "a\tb";
    row.session = "\r\n";
    row.launch = "x\x7fy";
    row.key = U'\t';
    const std::string line = formatRow(row);
    // The tab, CR and LF placed in fields never appear as such: the only newline is the final one
    // and the tab count still matches the columns.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(split(line).size(), columns().size());
}

TEST(FormatRow, KeyIsWrittenAsTypedInUtf8) {
    Row row = answered();
    row.key = U'Ｙ'; // full-width, as an input method may deliver it
    // The field holds the key encoded in UTF-8, three bytes here.
    EXPECT_EQ(split(formatRow(row))[8], "\xef\xbc\xb9");
}

struct SecondsCase {
    std::chrono::nanoseconds duration;
    const char *text;
    int decimals = 3;
};

class FormatSecondsTest : public ::testing::TestWithParam<SecondsCase> {};

// Rounds half away from zero at the last decimal: 500,000 ns gives 0.001, -1,500 ns gives
// -0.000002 at six decimals, 59,999,500,000 ns carries to 60.000, and a negative value rounding to
// zero prints without a minus sign.
TEST_P(FormatSecondsTest, DecimalsRoundedToTheLastUnit) {
    EXPECT_EQ(formatSeconds(GetParam().duration, GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, FormatSecondsTest,
    ::testing::Values(SecondsCase{0ns, "0.000"}, SecondsCase{499'999ns, "0.000"},
                      SecondsCase{500'000ns, "0.001"}, SecondsCase{1'250'000'000ns, "1.250"},
                      SecondsCase{59'999'500'000ns, "60.000"}, SecondsCase{-4'200'000ns, "-0.004"},
                      SecondsCase{-400'000ns, "0.000"},
                      SecondsCase{86'400'000'000'000ns, "86400.000"},
                      SecondsCase{12'345'600'499ns, "12.345600", 6},
                      SecondsCase{12'345'600'500ns, "12.345601", 6},
                      SecondsCase{999'999'500ns, "1.000000", 6},
                      SecondsCase{-1'500ns, "-0.000002", 6}, SecondsCase{-499ns, "0.000000", 6}));

TEST(FormatSeconds, IgnoresTheCLocale) {
    // A locale with a decimal comma, where the machine has one; C otherwise.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(formatSeconds(1'500'000'000ns), "1.500");
    std::setlocale(LC_ALL, before.c_str());
}

struct IsoCase {
    std::int64_t unixMs;
    long offset;
    const char *text;
};

class Iso8601Test : public ::testing::TestWithParam<IsoCase> {};

// The offset is in seconds east of UTC and shifts the printed local time: +9 h crosses into the
// next day, -3.5 h prints -03:30, and milliseconds are kept.
TEST_P(Iso8601Test, LocalTimeWithMillisecondsAndOffset) {
    const std::chrono::system_clock::time_point moment{
        std::chrono::milliseconds(GetParam().unixMs)};
    EXPECT_EQ(formatIso8601(moment, GetParam().offset), GetParam().text);
}

// 1 700 000 000 s after the epoch is 2023-11-14T22:13:20Z.
INSTANTIATE_TEST_SUITE_P(
    Moments, Iso8601Test,
    ::testing::Values(IsoCase{1'700'000'000'123, 0, "2023-11-14T22:13:20.123+00:00"},
                      IsoCase{1'700'000'000'123, 9 * 3600, "2023-11-15T07:13:20.123+09:00"},
                      IsoCase{1'700'000'000'000, -(3 * 3600 + 1800),
                              "2023-11-14T18:43:20.000-03:30"},
                      IsoCase{951'782'400'000, 0, "2000-02-29T00:00:00.000+00:00"},
                      IsoCase{0, 5 * 3600 + 45 * 60, "1970-01-01T05:45:00.000+05:45"}));

} // namespace
} // namespace ombrevast::record
