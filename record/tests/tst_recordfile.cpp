#include "record/tests/tempfolder.h"

#include "record/columns.h"
#include "record/fragments.h"
#include "record/recorder.h"
#include "record/recorderror.h"
#include "record/recordfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>

namespace ombrevast::record {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

const std::string row1 = "sub-01\tn/a\t2026-12-16T10:00:00.000+09:00\t1\t1\t30\tImage30.bmp\tY\ty\t"
                         "1.000\t0.500\n";
const std::string row2 = "sub-01\tn/a\t2026-12-16T10:00:00.000+09:00\t1\t2\t0\tImage00.bmp\tN\tN\t"
                         "2.000\t0.600\n";

class RecordFileTest : public ::testing::Test {
protected:
    std::unique_ptr<RecordFile> open() {
        auto file = std::make_unique<RecordFile>(path, headerLine());
        file->prepare();
        return file;
    }
    std::string openError() {
        try {
            RecordFile file(path, headerLine());
        } catch (const RecordError &error) {
            return error.what();
        }
        return "(opened)";
    }

    TempFolder folder;
    const std::string path = folder / "sub-01_task-colourconstancy_beh.tsv";
};

TEST_F(RecordFileTest, AppendsAcrossOpensAndNeverRewrites) {
    {
        auto file = open();
        EXPECT_EQ(file->found(), RecordFile::Found::Created);
        EXPECT_TRUE(file->appendLine(row1).empty());
    }
    EXPECT_EQ(readFile(path), headerLine() + row1);
    {
        auto file = open();
        EXPECT_EQ(file->found(), RecordFile::Found::Complete);
        EXPECT_EQ(file->size(), headerLine().size() + row1.size());
        EXPECT_TRUE(file->appendLine(row2).empty());
    }
    EXPECT_EQ(readFile(path), headerLine() + row1 + row2);
}

// A record an earlier version began, before the frame columns: taken, and
// continued in its own columns.
TEST_F(RecordFileTest, AnEarlierVersionsRecordGoesOnInItsColumns) {
    const std::string earlier = headerLine(kEarlierColumnCount);
    writeFile(path, earlier + row1);
    {
        auto file = std::make_unique<RecordFile>(path, headerLine(), earlier);
        file->prepare();
        EXPECT_EQ(file->found(), RecordFile::Found::Complete);
        EXPECT_EQ(file->header(), earlier);
        EXPECT_EQ(file->columnCount(), kEarlierColumnCount);
        Recorder recorder(std::move(file));
        Row row;
        row.participant = "01";
        row.launch = "2026-12-16T10:00:00.000+09:00";
        row.run = 1;
        row.position = 2;
        row.response = Response::No;
        row.key = U'N';
        row.onset = std::chrono::seconds(2);
        row.responseTime = std::chrono::milliseconds(600);
        row.frame = 99;
        row.lateFrames = 1;
        EXPECT_TRUE(recorder.record(row).ok());
    }
    EXPECT_EQ(readFile(path), earlier + row1 +
                                  "sub-01\tn/a\t2026-12-16T10:00:00.000+09:00\t1\t2\t0\t"
                                  "Image00.bmp\tN\tN\t2.000000\t0.600\n");
}

TEST_F(RecordFileTest, ASecondWriterIsRefused) {
    auto first = open();
    const std::string error = openError();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("another running program"), std::string::npos) << error;
    EXPECT_TRUE(first->appendLine(row1).empty());
}

TEST_F(RecordFileTest, AFolderInItsPlaceIsRefused) {
    ASSERT_EQ(::mkdir(path.c_str(), 0777), 0);
    const std::string error = openError();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("it is a folder, not a file"), std::string::npos) << error;
}

class ForeignFileTest : public RecordFileTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ForeignFileTest, IsRefusedByNameAndLeftUntouched) {
    writeFile(path, GetParam());
    const std::string error = openError();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("not a record of this program"), std::string::npos) << error;
    EXPECT_EQ(readFile(path), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Headers, ForeignFileTest,
                         ::testing::Values(
                             // Another program's events file.
                             std::string("onset\tduration\ttrial_type\n1.0\t0.5\tgo\n"),
                             // One column fewer, as an older layout would have it.
                             headerLine().substr(0, headerLine().rfind('\t')) + "\n" + row1,
                             // One column more.
                             headerLine().substr(0, headerLine().size() - 1) + "\tnote\n",
                             // The header behind a byte-order mark, as a spreadsheet may save it.
                             "\xef\xbb\xbf" + headerLine() + row1,
                             // Comma-separated.
                             std::string("participant_id,session,launch\n"),
                             // Something that is not a header at all, shorter than one.
                             std::string("hello\n")));

class InterruptedFileTest : public RecordFileTest,
                            public ::testing::WithParamInterface<std::size_t> {};

// A launch stopped between creating the file and its header reaching the disk.
TEST_P(InterruptedFileTest, ABeginningOfTheHeaderIsCompleted) {
    writeFile(path, headerLine().substr(0, GetParam()));
    {
        auto file = open();
        EXPECT_EQ(file->found(), RecordFile::Found::PartialHeader);
        EXPECT_TRUE(file->appendLine(row1).empty());
    }
    EXPECT_EQ(readFile(path), headerLine() + row1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, InterruptedFileTest,
                         ::testing::Values(0, 1, 15, headerLine().size() - 1));

// A row cut short only by its newline is whole: it stays, its run counts,
// and the newline is added; one field fewer makes it a fragment.
TEST_F(RecordFileTest, AWholeRowWithoutItsNewlineStays) {
    // All thirteen fields, run 2.
    std::string secondRun = row2.substr(0, row2.size() - 1) + "\t1\t0\n";
    secondRun.replace(secondRun.find("\t1\t2\t"), 5, "\t2\t2\t");
    writeFile(path, headerLine() + row1 + secondRun.substr(0, secondRun.size() - 1));
    {
        auto file = open();
        EXPECT_EQ(file->found(), RecordFile::Found::LastRowWithoutNewline);
        EXPECT_EQ(file->contents().highestRun, 2);
        EXPECT_TRUE(file->appendLine(row1).empty());
    }
    EXPECT_EQ(readFile(path), headerLine() + row1 + secondRun + row1);
    EXPECT_FALSE(std::filesystem::exists(fragmentsPath(path)));

    const std::string lastFieldGone = secondRun.substr(0, secondRun.rfind('\t'));
    writeFile(path, headerLine() + row1 + lastFieldGone);
    EXPECT_EQ(open()->found(), RecordFile::Found::PartialLastRow);
    EXPECT_EQ(readFile(path), headerLine() + row1);
}

// A power cut while a row was being written can leave its beginning without
// the newline. It leaves the record for the fragments file, and the next row
// follows the last whole one.
TEST_F(RecordFileTest, AnUnfinishedLastRowIsMovedOut) {
    const std::string cut = row2.substr(0, 40);
    writeFile(path, headerLine() + row1 + cut);
    {
        auto file = open();
        EXPECT_EQ(file->found(), RecordFile::Found::PartialLastRow);
        EXPECT_EQ(file->size(), headerLine().size() + row1.size());
        EXPECT_TRUE(file->appendLine(row2).empty());
    }
    EXPECT_EQ(readFile(path), headerLine() + row1 + row2);
    const std::string saved = readFile(fragmentsPath(path));
    EXPECT_EQ(saved.substr(saved.size() - cut.size() - 1), cut + "\n");
    // Once closed it is an ordinary complete file.
    EXPECT_EQ(open()->found(), RecordFile::Found::Complete);
}

TEST_F(RecordFileTest, DiscardRemovesOnlyAFileItCreated) {
    {
        RecordFile file(path, headerLine());
        file.discard();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    writeFile(path, headerLine() + row1);
    {
        RecordFile file(path, headerLine());
        file.discard();
    }
    EXPECT_EQ(readFile(path), headerLine() + row1);
}

} // namespace
} // namespace ombrevast::record
