// The records folder as a dataset: where records go, the dataset's own
// files, participants.tsv, run numbers across launches, and the unfinished
// line a power cut leaves.
#include "record/tests/tempfolder.h"

#include "record/columns.h"
#include "record/dataset.h"
#include "record/fragments.h"
#include "record/participants.h"
#include "record/recorderror.h"
#include "record/recording.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>

namespace ombrevast::record {
namespace {

using testing::lines;
using testing::listFolder;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

RecordingSetup setupFor(const std::string &folder, const std::string &participant,
                        const std::string &session) {
    RecordingSetup setup;
    setup.participant = participant;
    setup.session = session;
    setup.folder = folder;
    setup.sidecar.programName = "ombrevast-lab";
    setup.sidecar.programVersion = "1.0.0.0";
    return setup;
}

Launch launchAt(const char *iso) {
    Launch launch = Launch::now();
    launch.iso8601 = iso;
    return launch;
}

// A row of this version, or of version 1.0 (without the frame columns).
std::string row(const std::string &participant, int run, int position = 1, bool earlier = false) {
    return "sub-" + participant + "\tn/a\t2026-12-16T10:00:00.000+09:00\t" + std::to_string(run) +
           "\t" + std::to_string(position) + "\t30\tImage30.bmp\tY\ty\t1.000\t0.500" +
           (earlier ? "" : "\t100\t0") + "\n";
}

QJsonObject jsonOf(const std::string &path) {
    QJsonParseError error{};
    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray::fromStdString(readFile(path)), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << path;
    return object;
}

TEST(Dataset, AFirstLaunchLaysOutTheDataset) {
    TempFolder temp;
    openRecording(setupFor(temp.path(), "01", "1"), Launch::now());
    EXPECT_EQ(listFolder(temp.path()),
              (std::vector<std::string>{".bidsignore", "README", "dataset_description.json",
                                        "participants.json", "participants.tsv", "sub-01"}));
    EXPECT_EQ(listFolder(temp / "sub-01/ses-1/beh"),
              (std::vector<std::string>{"sub-01_ses-1_task-colourconstancy_beh.json",
                                        "sub-01_ses-1_task-colourconstancy_beh.tsv"}));
    const QJsonObject description = jsonOf(temp / "dataset_description.json");
    EXPECT_FALSE(description.value("Name").toString().isEmpty());
    EXPECT_EQ(description.value("BIDSVersion").toString(), "1.9.0");
    EXPECT_EQ(description.value("DatasetType").toString(), "raw");
    const QJsonObject by = description.value("GeneratedBy").toArray().at(0).toObject();
    EXPECT_EQ(by.value("Name").toString(), "ombrevast-lab");
    EXPECT_EQ(by.value("Version").toString(), "1.0.0.0");
    EXPECT_TRUE(jsonOf(temp / "participants.json").contains("participant_id"));
    EXPECT_EQ(readFile(temp / "participants.tsv"), "participant_id\nsub-01\n");
    EXPECT_EQ(readFile(temp / ".bidsignore"), "*_fragments.txt\n");
    // Validators warn of a README of 150 bytes or less.
    EXPECT_GT(readFile(temp / "README").size(), 150u);
}

// What the experimenter wrote stays: the dataset's files are written only
// where missing, a README of another extension counts, and a .bidsignore of
// their own gets the fragments line added.
TEST(Dataset, FilesThereAlreadyAreKept) {
    TempFolder temp;
    writeFile(temp / "dataset_description.json", "{\"Name\": \"mine\"}\n");
    writeFile(temp / "README.md", "# mine\n");
    writeFile(temp / "participants.json", "{}\n");
    writeFile(temp / ".bidsignore", "notes/");
    openRecording(setupFor(temp.path(), "01", ""), Launch::now());
    EXPECT_EQ(readFile(temp / "dataset_description.json"), "{\"Name\": \"mine\"}\n");
    EXPECT_FALSE(std::filesystem::exists(temp / "README"));
    EXPECT_EQ(readFile(temp / "participants.json"), "{}\n");
    EXPECT_EQ(readFile(temp / ".bidsignore"), "notes/\n*_fragments.txt\n");
    openRecording(setupFor(temp.path(), "02", ""), Launch::now());
    EXPECT_EQ(readFile(temp / ".bidsignore"), "notes/\n*_fragments.txt\n");
}

TEST(Dataset, AFailedStartTakesAwayTheFilesItMade) {
    TempFolder temp;
    // The record's name is taken by a folder: the record cannot be opened.
    std::filesystem::create_directories(temp / "sub-01/beh/sub-01_task-colourconstancy_beh.tsv");
    EXPECT_THROW(openRecording(setupFor(temp.path(), "01", ""), Launch::now()), RecordError);
    EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{"sub-01"});
}

// A record version 1.0 began flat in the records folder goes on there, and
// the launch says where it is.
TEST(Dataset, AFlatRecordGoesOn) {
    TempFolder temp;
    const std::string flat = temp / "sub-01_ses-1_task-colourconstancy_beh.tsv";
    writeFile(flat,
              headerLine(kEarlierColumnCount) + row("01", 1, 1, true) + row("01", 2, 1, true));
    Recording recording = openRecording(setupFor(temp.path(), "01", "1"), Launch::now());
    EXPECT_EQ(recording.tsvPath, flat);
    EXPECT_EQ(recording.lastRun, 2);
    EXPECT_NE(englishLines(recording.notices).find("in the columns of version 1.0"),
              std::string::npos)
        << englishLines(recording.notices);
    EXPECT_NE(englishLines(recording.notices).find("the rows go on in " + flat), std::string::npos)
        << englishLines(recording.notices);
    EXPECT_NE(englishLines(recording.notices).find("version 1.0"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(temp / "sub-01"));
    // Another session of the same participant is laid out as the dataset wants.
    recording = openRecording(setupFor(temp.path(), "01", "2"), Launch::now());
    EXPECT_EQ(recording.tsvPath,
              temp / "sub-01/ses-2/beh/sub-01_ses-2_task-colourconstancy_beh.tsv");
}

TEST(Dataset, RunsAreNumberedOnAcrossLaunches) {
    TempFolder temp;
    const RecordingSetup setup = setupFor(temp.path(), "01", "");
    std::string tsv;
    {
        Recording first = openRecording(setup, Launch::now());
        EXPECT_EQ(first.lastRun, 0);
        tsv = first.tsvPath;
    }
    writeFile(tsv, headerLine() + row("01", 1) + row("01", 2) + row("01", 3, 5));
    EXPECT_EQ(openRecording(setup, Launch::now()).lastRun, 3);
}

class FragmentTest : public ::testing::Test {
protected:
    TempFolder temp;
    const RecordingSetup setup = setupFor(temp.path(), "01", "1");
    const std::string tsv = temp / "sub-01/ses-1/beh/sub-01_ses-1_task-colourconstancy_beh.tsv";
    const std::string fragments =
        temp / "sub-01/ses-1/beh/sub-01_ses-1_task-colourconstancy_beh_fragments.txt";
    const std::string whole = headerLine() + row("01", 1) + row("01", 2);
    const std::string cut = row("01", 2, 2).substr(0, 47);

    void SetUp() override { openRecording(setup, Launch::now()); }
};

// The unfinished line leaves the record for the fragments file, with the
// launch that found it and where it was; the record ends in its whole rows.
TEST_F(FragmentTest, AnUnfinishedLineIsMovedOut) {
    writeFile(tsv, whole + cut);
    const Recording recording = openRecording(setup, launchAt("2026-12-17T09:00:00.000+09:00"));
    EXPECT_EQ(recording.found, RecordFile::Found::PartialLastRow);
    EXPECT_EQ(readFile(tsv), whole);
    EXPECT_EQ(recording.lastRun, 2);
    EXPECT_EQ(fragmentsPath(tsv), fragments);
    const std::vector<std::string> saved = lines(readFile(fragments));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(saved[0].find("2026-12-17T09:00:00.000+09:00"), std::string::npos) << saved[0];
    EXPECT_NE(saved[0].find("byte " + std::to_string(whole.size()) +
                            " of sub-01_ses-1_task-colourconstancy_beh.tsv"),
              std::string::npos)
        << saved[0];
    EXPECT_EQ(saved[1], cut);
    EXPECT_NE(englishLines(recording.notices).find("moved to " + fragments), std::string::npos)
        << englishLines(recording.notices);

    // The next row follows the last whole one.
    Row next;
    next.participant = "01";
    next.session = "1";
    next.run = 3;
    next.position = 1;
    recording.recorder->record(next);
    EXPECT_EQ(lines(readFile(tsv)).size(), 4u);
    EXPECT_EQ(lines(readFile(tsv))[3].substr(0, 13), "sub-01\t1\tn/a\t");
}

// A launch stopped after saving the fragment but before cutting the record:
// the next one cuts it without saving it twice; a second fragment later on is
// added after the first.
TEST_F(FragmentTest, AFragmentIsSavedOnce) {
    writeFile(tsv, whole + cut);
    saveFragment(tsv, whole.size(), cut, "2026-12-17T09:00:00.000+09:00");
    const std::string savedOnce = readFile(fragments);
    openRecording(setup, launchAt("2026-12-17T09:05:00.000+09:00"));
    EXPECT_EQ(readFile(fragments), savedOnce);
    EXPECT_EQ(readFile(tsv), whole);

    writeFile(tsv, whole + "sub-0");
    openRecording(setup, launchAt("2026-12-18T09:00:00.000+09:00"));
    const std::vector<std::string> saved = lines(readFile(fragments));
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[1], cut);
    EXPECT_EQ(saved[3], "sub-0");
    EXPECT_EQ(readFile(tsv), whole);
}

TEST_F(FragmentTest, AFragmentThatCannotBeSavedStaysInTheRecord) {
    writeFile(tsv, whole + cut);
    // A folder in the fragments file's place.
    std::filesystem::create_directory(fragments);
    try {
        openRecording(setup, Launch::now());
        FAIL() << "opened";
    } catch (const RecordError &error) {
        EXPECT_NE(std::string(error.what()).find(fragments), std::string::npos) << error.what();
    }
    EXPECT_EQ(readFile(tsv), whole + cut);
}

TEST_F(FragmentTest, ShortRowsVersion1KeptAreNamed) {
    writeFile(tsv, headerLine() + row("01", 1) + cut + "\n" + row("01", 2));
    const Recording recording = openRecording(setup, Launch::now());
    EXPECT_NE(
        englishLines(recording.notices).find("1 line that does not match its header (line 3)"),
        std::string::npos)
        << englishLines(recording.notices);
    EXPECT_EQ(recording.lastRun, 2);
}

struct TableCase {
    const char *name;
    // The old file; "-" for none.
    std::string old;
    std::vector<std::string> labels;
    std::string text;
    // A piece of the problem; empty for none.
    std::string problem;
    std::vector<std::string> withoutFolder;
};

class ParticipantsTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ParticipantsTableTest, HasARowForEachParticipantAndKeepsWhatWasThere) {
    const TableCase &c = GetParam();
    const auto old = c.old == "-" ? std::nullopt : std::optional<std::string_view>(c.old);
    const ParticipantsTable table = participantsTable(old, c.labels);
    EXPECT_EQ(table.text, c.text);
    if (c.problem.empty())
        EXPECT_TRUE(table.problem.empty());
    else
        EXPECT_NE(table.problem.english().find(c.problem), std::string::npos)
            << table.problem.english();
    EXPECT_EQ(table.withoutFolder, c.withoutFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ParticipantsTableTest,
    ::testing::Values(
        TableCase{"NoFile", "-", {"01", "02"}, "participant_id\nsub-01\nsub-02\n", "", {}},
        TableCase{"EmptyFile", "", {"01"}, "participant_id\nsub-01\n", "", {}},
        TableCase{
            "UpToDate", "participant_id\nsub-01\n", {"01"}, "participant_id\nsub-01\n", "", {}},
        // The experimenter's columns and order stay; the new row gets n/a in them.
        TableCase{"ExtraColumns",
                  "participant_id\tage\tsex\nsub-02\t31\tF\nsub-01\t25\tM\n",
                  {"01", "02", "03"},
                  "participant_id\tage\tsex\nsub-02\t31\tF\nsub-01\t25\tM\nsub-03\tn/a\tn/a\n",
                  "",
                  {}},
        TableCase{"CarriageReturnsAndBlankLines",
                  "participant_id\r\nsub-01\r\n\r\n",
                  {"01", "02"},
                  "participant_id\nsub-01\nsub-02\n",
                  "",
                  {}},
        TableCase{"NoFinalNewline",
                  "participant_id\tage\nsub-01\t25",
                  {"01"},
                  "participant_id\tage\nsub-01\t25\n",
                  "",
                  {}},
        TableCase{"RowWithoutFolder",
                  "participant_id\nsub-09\n",
                  {"01"},
                  "participant_id\nsub-09\nsub-01\n",
                  "",
                  {"sub-09"}},
        TableCase{"NotAParticipantsTable",
                  "age\tparticipant_id\n31\tsub-01\n",
                  {"02"},
                  "age\tparticipant_id\n31\tsub-01\n",
                  "first column is not participant_id",
                  {}},
        // Saved by an editor that marks UTF-8: named, not taken for a wrong column.
        TableCase{"ByteOrderMark",
                  "\xEF\xBB\xBFparticipant_id\nsub-01\n",
                  {"01", "02"},
                  "\xEF\xBB\xBFparticipant_id\nsub-01\n",
                  "starts with a byte-order mark",
                  {}},
        TableCase{"ShortRow",
                  "participant_id\tage\nsub-01\n",
                  {"02"},
                  "participant_id\tage\nsub-01\n",
                  "line 2 has 1 fields, the header 2",
                  {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Participants, EveryLaunchBringsTheTableUpToDate) {
    TempFolder temp;
    openRecording(setupFor(temp.path(), "02", "1"), Launch::now());
    writeFile(temp / "participants.tsv", "participant_id\tage\nsub-02\t40\n");
    openRecording(setupFor(temp.path(), "01", "1"), Launch::now());
    openRecording(setupFor(temp.path(), "01", "2"), Launch::now());
    EXPECT_EQ(readFile(temp / "participants.tsv"),
              "participant_id\tage\nsub-02\t40\nsub-01\tn/a\n");
    // Rewritten whole: no temporary file is left beside it.
    for (const std::string &name : listFolder(temp.path()))
        EXPECT_EQ(name.find(".participants.tsv."), std::string::npos) << name;
}

TEST(Participants, ALeftAloneTableIsTold) {
    TempFolder temp;
    writeFile(temp / "participants.tsv", "id\nsub-01\n");
    const Recording recording = openRecording(setupFor(temp.path(), "01", ""), Launch::now());
    EXPECT_NE(englishLines(recording.notices).find(temp / "participants.tsv"), std::string::npos)
        << englishLines(recording.notices);
    EXPECT_NE(englishLines(recording.notices).find("left as it is"), std::string::npos)
        << englishLines(recording.notices);
    EXPECT_EQ(readFile(temp / "participants.tsv"), "id\nsub-01\n");
}

TEST(Participants, SessionsBesideNoneAreTold) {
    TempFolder temp;
    EXPECT_TRUE(openRecording(setupFor(temp.path(), "01", "1"), Launch::now()).notices.empty());
    EXPECT_TRUE(openRecording(setupFor(temp.path(), "02", "1"), Launch::now()).notices.empty());
    const std::string notice =
        englishLines(openRecording(setupFor(temp.path(), "03", ""), Launch::now()).notices);
    EXPECT_NE(notice.find("some participants have records in session folders (sub-01, sub-02) "
                          "and some without a session (sub-03)"),
              std::string::npos)
        << notice;
    const std::vector<DatasetParticipant> participants = datasetParticipants(temp.path());
    ASSERT_EQ(participants.size(), 3u);
    EXPECT_TRUE(participants[0].withSessions);
    EXPECT_FALSE(participants[0].withoutSessions);
    EXPECT_FALSE(participants[2].withSessions);
    EXPECT_TRUE(participants[2].withoutSessions);
}

} // namespace
} // namespace ombrevast::record
