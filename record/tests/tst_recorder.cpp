#include "record/tests/filesizelimit.h"
#include "record/tests/tempfolder.h"

#include "record/columns.h"
#include "record/recorder.h"
#include "record/recording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace ombrevast::record {
namespace {

using testing::FileSizeLimit;
using testing::lines;
using testing::readFile;
using testing::TempFolder;

Row rowAt(int run, int position) {
    Row row;
    row.participant = "01";
    row.launch = "2026-12-16T10:00:00.000+09:00";
    row.run = run;
    row.position = position;
    row.level = 5 * (position - 1);
    row.response = position % 3 == 0 ? Response::PassedOver : Response::No;
    row.key = U'n';
    row.onset = std::chrono::milliseconds(1000 * position);
    row.responseTime = std::chrono::milliseconds(400 + position);
    return row;
}

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rescue files go to the test's own state and temporary folders.
        for (const char *name : {"state", "tmp"})
            ::mkdir((folder / name).c_str(), 0700);
        ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
        recording = openRecording(setup(), Launch::now());
    }
    void TearDown() override {
        recording = {};
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("TMPDIR");
    }
    RecordingSetup setup() const {
        RecordingSetup setup;
        setup.participant = "01";
        setup.folder = folder / "records";
        return setup;
    }
    std::string content() const { return readFile(recording.tsvPath); }
    std::uint64_t size() const { return content().size(); }

    TempFolder folder;
    Recording recording;
};

TEST_F(RecorderTest, EachRowIsInTheFileWhenRecordReturns) {
    std::string expected = headerLine();
    for (int p = 1; p <= 13; ++p) {
        const RecordStatus status = recording.recorder->record(rowAt(1, p));
        EXPECT_TRUE(status.ok()) << status.problem.english();
        expected += formatRow(rowAt(1, p));
        // Read through a descriptor of its own: the row is the system's, not a buffer's.
        ASSERT_EQ(content(), expected) << "after position " << p;
    }
}

TEST_F(RecorderTest, AFailedWriteKeepsTheRowsAndWritesThemWhenItWorksAgain) {
    FileSizeLimit limit;
    recording.recorder->record(rowAt(1, 1));
    const std::string before = content();

    // Room for half a row: the system takes part of it, and the part is taken back.
    limit.set(before.size() + formatRow(rowAt(1, 2)).size() / 2);
    RecordStatus status = recording.recorder->record(rowAt(1, 2));
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.pending, 1u);
    EXPECT_NE(status.problem.english().find(recording.tsvPath), std::string::npos)
        << status.problem.english();
    EXPECT_EQ(content(), before);

    // No room at all: the system says why.
    limit.set(before.size());
    status = recording.recorder->record(rowAt(1, 3));
    EXPECT_EQ(status.pending, 2u);
    EXPECT_NE(status.problem.english().find(std::strerror(EFBIG)), std::string::npos)
        << status.problem.english();
    EXPECT_EQ(recording.recorder->status(), status);
    EXPECT_EQ(content(), before);

    limit.lift();
    status = recording.recorder->record(rowAt(1, 4));
    EXPECT_TRUE(status.ok()) << status.problem.english();
    EXPECT_EQ(status.pending, 0u);
    EXPECT_EQ(content(),
              before + formatRow(rowAt(1, 2)) + formatRow(rowAt(1, 3)) + formatRow(rowAt(1, 4)));
}

// Wherever the disk runs out, the file holds whole rows only, and the rows
// that fit are in it in order.
TEST_F(RecorderTest, NoLimitEverLeavesPartOfARow) {
    FileSizeLimit limit;
    const std::uint64_t start = size();
    const std::string row = formatRow(rowAt(1, 1));
    std::vector<std::uint64_t> rooms;
    for (std::uint64_t room = 0; room <= row.size() + 1; ++room)
        rooms.push_back(room);
    for (std::uint64_t room : {2 * row.size() - 1, 2 * row.size(), 3 * row.size()})
        rooms.push_back(room);
    for (const std::uint64_t room : rooms) {
        SCOPED_TRACE("room " + std::to_string(room));
        TempFolder own;
        RecordingSetup ownSetup = setup();
        ownSetup.folder = own.path();
        Recording r = openRecording(ownSetup, Launch::now());
        limit.set(start + room);
        for (int i = 0; i < 3; ++i)
            r.recorder->record(rowAt(1, 1));
        const std::size_t whole = std::min<std::uint64_t>(room / row.size(), 3);
        std::string expected = headerLine();
        for (std::size_t i = 0; i < whole; ++i)
            expected += row;
        EXPECT_EQ(readFile(r.tsvPath), expected);
        EXPECT_EQ(r.recorder->status().pending, 3 - whole);
        limit.lift();
    }
}

std::string rowsOf(int run, int from, int to) {
    std::string rows;
    for (int p = from; p <= to; ++p)
        rows += formatRow(rowAt(run, p));
    return rows;
}

// While the disk is full every row waits in a rescue file outside the
// records folder, flushed at once; the next launch of the same labels adds
// those the record lacks, in order, and removes the file.
TEST_F(RecorderTest, RowsThatCannotBeWrittenWaitInARescueFileUntilTheNextLaunch) {
    FileSizeLimit limit;
    // Rows enough that the rescue file stays below the limit that stops the record.
    for (int p = 1; p <= 13; ++p)
        recording.recorder->record(rowAt(1, p));
    const std::string before = content();
    limit.set(before.size());
    recording.recorder->record(rowAt(2, 1));
    const RecordStatus status = recording.recorder->record(rowAt(2, 2));
    EXPECT_EQ(status.pending, 2u);
    EXPECT_TRUE(status.rescueProblem.empty());
    ASSERT_EQ(status.rescuePath.rfind(folder / "state/ombrevast-lab/", 0), 0u) << status.rescuePath;
    const std::vector<std::string> rescued = lines(readFile(status.rescuePath));
    ASSERT_EQ(rescued.size(), 3u);
    EXPECT_EQ(rescued[0].rfind("# ", 0), 0u);
    EXPECT_EQ(rescued[1] + "\n" + rescued[2] + "\n", rowsOf(2, 1, 2));

    const RecordClosing closing = recording.recorder->close();
    EXPECT_EQ(closing.unwritten,
              (std::vector<std::string>{formatRow(rowAt(2, 1)), formatRow(rowAt(2, 2))}));
    EXPECT_EQ(closing.rescuePath, status.rescuePath);
    EXPECT_EQ(content(), before);
    limit.lift();

    recording = {};
    recording = openRecording(setup(), Launch::now());
    EXPECT_EQ(recording.recovered, 2u);
    EXPECT_NE(englishLines(recording.notices).find(status.rescuePath), std::string::npos)
        << englishLines(recording.notices);
    EXPECT_EQ(content(), before + rowsOf(2, 1, 2));
    EXPECT_FALSE(std::filesystem::exists(status.rescuePath));
    recording.recorder->record(rowAt(3, 1));
    recording = {};
    recording = openRecording(setup(), Launch::now());
    EXPECT_EQ(recording.recovered, 0u);
    EXPECT_EQ(content(), before + rowsOf(2, 1, 2) + rowsOf(3, 1, 1));
}

// Rows that reach the record later in the launch leave no rescue file behind,
// and a rescue file the record already holds adds nothing twice.
TEST_F(RecorderTest, ARescueFileGoesOnceTheRecordHoldsEveryRow) {
    FileSizeLimit limit;
    for (int p = 1; p <= 13; ++p)
        recording.recorder->record(rowAt(1, p));
    limit.set(size());
    const RecordStatus full = recording.recorder->record(rowAt(2, 1));
    ASSERT_FALSE(full.rescuePath.empty());
    limit.lift();
    EXPECT_TRUE(recording.recorder->record(rowAt(2, 2)).ok());
    EXPECT_TRUE(std::filesystem::exists(full.rescuePath));
    EXPECT_TRUE(recording.recorder->close().unwritten.empty());
    EXPECT_FALSE(std::filesystem::exists(full.rescuePath));
    EXPECT_EQ(lines(content()).size(), 16u);
}

// Two studies with the same labels never share a rescue file.
TEST(RescueFileName, EveryPartOfTheKeyCounts) {
    const RescueKey key{"/data/study", 2049, 131, "01", "1"};
    std::vector<RescueKey> others(5, key);
    others[0].recordsFolder = "/data/other";
    others[1].device = 2050;
    others[2].inode = 132;
    others[3].participant = "02";
    others[4].session = "";
    const std::string name = rescueFileName(key);
    EXPECT_EQ(name.rfind("ombrevast-lab-rescue_sub-01_ses-1_", 0), 0u) << name;
    for (const RescueKey &other : others)
        EXPECT_NE(rescueFileName(other), name);
}

// The last rows still pending when the launch ends get their last chance.
TEST_F(RecorderTest, ClosingWritesWhatIsPendingAndEndsTheThread) {
    FileSizeLimit limit;
    const auto threads = [] { return testing::listFolder("/proc/self/task").size(); };
    const std::string before = content();
    limit.set(before.size());
    recording.recorder->record(rowAt(2, 1));
    recording.recorder->record(rowAt(2, 2));
    limit.lift();
    const std::size_t withFlusher = threads();
    recording.recorder.reset();
    EXPECT_EQ(threads(), withFlusher - 1);
    EXPECT_EQ(content(), before + formatRow(rowAt(2, 1)) + formatRow(rowAt(2, 2)));
    EXPECT_EQ(lines(content()).size(), 3u);
}

} // namespace
} // namespace ombrevast::record
