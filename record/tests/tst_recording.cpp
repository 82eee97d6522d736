/*
 * Exercises openRecording on real temporary folders. A first launch lays out sub-P7/ses-2/beh with
 * a header-only record and a JSON sidecar describing every column. A later launch keeps the
 * sidecar's first-launch fields and adds itself under Launches. The failure cases check that the
 * error names the path and the reason, and that nothing is created or changed: an unusable records
 * folder, a dataset entry replaced by a link, FIFO or folder, a bad label, or a sidecar text that
 * is not UTF-8. The sidecar is read back with Qt's JSON parser, so its escaping is judged by a
 * reader other than the writer.
 */
#include "record/tests/tempfolder.h"

#include "record/columns.h"
#include "record/recorderror.h"
#include "record/recording.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {
namespace {

using testing::listFolder;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// The instructions carry non-ASCII text and embedded double quotes, so every test that uses this
// setup also passes quoting through the sidecar writer.
RecordingSetup setupIn(const std::string &folder) {
    RecordingSetup setup;
    setup.participant = "P7";
    setup.session = "2";
    setup.folder = folder;
    setup.sidecar.programName = "ombrevast-lab";
    setup.sidecar.programVersion = "1.0.0.0";
    setup.sidecar.referenceChecksumAlgorithm = "SHA-256";
    setup.sidecar.referenceChecksum = "00ff";
    setup.sidecar.referenceChecksumOf = "the pixels";
    setup.sidecar.screenWidth = 1920;
    setup.sidecar.screenHeight = 1080;
    setup.sidecar.devicePixelRatio = 1.25;
    setup.sidecar.instructions = "イチゴが\"シアン\"色";
    return setup;
}

// Only the timestamp is replaced. It becomes LaunchTime and the key under Launches, so fixed
// values make those fields comparable.
Launch launchAt(const char *iso) {
    Launch launch = Launch::now();
    launch.iso8601 = iso;
    return launch;
}

// A successful open returns "(opened)" rather than an empty string, so the message checks fail
// visibly; the opened recording is dropped at once.
std::string openError(const RecordingSetup &setup) {
    try {
        openRecording(setup, Launch::now());
    } catch (const RecordError &error) {
        return error.what();
    }
    return "(opened)";
}

TEST(Recording, MakesTheFolderTheRecordAndItsSidecar) {
    TempFolder temp;
    // Two levels that do not exist yet: openRecording has to create the intermediate folders
    // itself.
    const std::string folder = temp / "records/2026";
    Recording recording = openRecording(setupIn(folder), launchAt("2026-12-16T10:00:00.000+09:00"));
    const std::string beh = folder + "/sub-P7/ses-2/beh";
    EXPECT_EQ(recording.tsvPath, beh + "/sub-P7_ses-2_task-colourconstancy_beh.tsv");
    EXPECT_EQ(recording.jsonPath, beh + "/sub-P7_ses-2_task-colourconstancy_beh.json");
    // Exactly these two entries: a fresh record leaves no fragments file or anything else beside
    // them.
    EXPECT_EQ(listFolder(beh),
              (std::vector<std::string>{"sub-P7_ses-2_task-colourconstancy_beh.json",
                                        "sub-P7_ses-2_task-colourconstancy_beh.tsv"}));
    EXPECT_EQ(englishLines(recording.notices), "");
    // A new record holds the header line and no rows.
    EXPECT_EQ(readFile(recording.tsvPath), headerLine());

    QJsonParseError error{};
    const QByteArray json = QByteArray::fromStdString(readFile(recording.jsonPath));
    const QJsonObject sidecar = QJsonDocument::fromJson(json, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // Each column of the layout must be described: LongName and Description always, Units exactly
    // when the column has units, and as many Levels as the column defines.
    for (const Column &column : columns()) {
        const QString name = QString::fromUtf8(column.name.data(), column.name.size());
        const QJsonObject description = sidecar.value(name).toObject();
        EXPECT_FALSE(description.value("LongName").toString().isEmpty()) << column.name;
        EXPECT_FALSE(description.value("Description").toString().isEmpty()) << column.name;
        EXPECT_EQ(description.contains("Units"), !column.units.empty()) << column.name;
        EXPECT_EQ(description.value("Levels").toObject().size(),
                  static_cast<qsizetype>(column.levels.size()))
            << column.name;
    }
    // QJsonObject returns keys sorted, so this order is the sorted one ('N' < 'Y' < 'n'), not the
    // order the writer used.
    EXPECT_EQ(sidecar.value("response").toObject().value("Levels").toObject().keys(),
              (QStringList{"N", "Y", "n/a"}));
    EXPECT_EQ(sidecar.value("onset").toObject().value("Units").toString(), "s");
    EXPECT_EQ(sidecar.value("TaskName").toString(), "colourconstancy");
    EXPECT_EQ(sidecar.value("Instructions").toString(), QString::fromUtf8("イチゴが\"シアン\"色"));
    EXPECT_EQ(sidecar.value("SoftwareVersion").toString(), "1.0.0.0");
    EXPECT_EQ(sidecar.value("ReferencePicture").toObject().value("Checksum").toString(), "00ff");
    EXPECT_EQ(sidecar.value("Screen").toObject().value("Width").toInt(), 1920);
    // Exact comparison is sound here because 1.25 is exact in binary.
    EXPECT_EQ(sidecar.value("Screen").toObject().value("DevicePixelRatio").toDouble(), 1.25);
    EXPECT_EQ(sidecar.value("LaunchTime").toString(), "2026-12-16T10:00:00.000+09:00");
}

// A later launch appends rows; the sidecar's fields of the first launch stay
// as they are, Launches gains the later one, and a sidecar that went missing
// is written anew, the launches before it undescribed.
TEST(Recording, ALaterLaunchKeepsTheSidecar) {
    TempFolder temp;
    const RecordingSetup setup = setupIn(temp.path());
    std::string tsvPath, jsonPath;
    {
        Recording first = openRecording(setup, launchAt("2026-12-16T10:00:00.000+09:00"));
        tsvPath = first.tsvPath;
        jsonPath = first.jsonPath;
    }
    const std::string firstSidecar = readFile(jsonPath);
    // A hand-made row in the current thirteen-column layout, carrying the first launch's
    // timestamp; the second open must find the record Complete.
    const std::string row =
        "sub-P7\t2\t2026-12-16T10:00:00.000+09:00\t1\t1\t30\tImage30.bmp\tY\ty\t"
        "1.000\t0.500\t100\t0\n";
    // Overwrites the record with header plus one row, standing in for rows the first launch would
    // have recorded.
    writeFile(tsvPath, headerLine() + row);
    {
        Recording second = openRecording(setup, launchAt("2026-12-17T10:00:00.000+09:00"));
        EXPECT_EQ(second.found, RecordFile::Found::Complete);
        EXPECT_EQ(englishLines(second.notices), "");
    }
    auto json = [](const std::string &text) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    };
    // With Launches removed from both, the sidecars must be equal: the second launch adds only to
    // Launches.
    QJsonObject before = json(firstSidecar), after = json(readFile(jsonPath));
    EXPECT_EQ(after.value("Launches").toObject().keys(),
              (QStringList{"2026-12-16T10:00:00.000+09:00", "2026-12-17T10:00:00.000+09:00"}));
    before.remove("Launches");
    after.remove("Launches");
    EXPECT_EQ(after, before);
    // Opening writes no rows of its own.
    EXPECT_EQ(readFile(tsvPath), headerLine() + row);

    // With the sidecar gone, the next open writes a new one whose top-level fields describe this
    // launch. The launch already in the record's rows is listed with Described false only.
    std::filesystem::remove(jsonPath);
    openRecording(setup, launchAt("2026-12-18T10:00:00.000+09:00"));
    const QJsonObject anew = json(readFile(jsonPath));
    EXPECT_EQ(anew.value("LaunchTime").toString(), "2026-12-18T10:00:00.000+09:00");
    EXPECT_EQ(anew.value("Launches").toObject().value("2026-12-16T10:00:00.000+09:00").toObject(),
              (QJsonObject{{"Described", false}}));
}

using PathOf = std::string (*)(const std::string &temp);

// folder and named take the temporary folder so each case can build paths below it; errnum is the
// system error whose strerror text the message must contain.
struct UnusableCase {
    const char *name;
    // The records folder, below a temporary folder that holds a regular file "file".
    PathOf folder;
    int errnum;
    // The path the message must name.
    PathOf named;
};

class UnusableFolderTest : public ::testing::TestWithParam<UnusableCase> {};

// Made so that root cannot write either: permission bits do not stop root.
TEST_P(UnusableFolderTest, NamesThePathAndTheReasonAndCreatesNothing) {
    TempFolder temp;
    writeFile(temp / "file", "not a folder\n");
    // Snapshot of the temporary folder, so any folder created and not removed again shows up.
    const auto before = listFolder(temp.path());
    const UnusableCase &c = GetParam();
    const std::string error = openError(setupIn(c.folder(temp.path())));
    // The message holds "path: reason", with the reason from strerror, not a wording of its own.
    EXPECT_NE(error.find(c.named(temp.path()) + ": " + std::strerror(c.errnum)), std::string::npos)
        << error;
    // For NameTooLong this also proves that the two folders made before the failure were removed.
    EXPECT_EQ(listFolder(temp.path()), before);
    EXPECT_EQ(readFile(temp / "file"), "not a folder\n");
}

// ParentIsAFile and IsAFile both fail with ENOTDIR and name the file. NameTooLong names the whole
// long path. For /proc the folder exists, but creating sub-P7 in it fails with ENOENT, so the
// message names /proc/sub-P7.
INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableFolderTest,
    ::testing::Values(
        UnusableCase{"ParentIsAFile", [](const std::string &t) { return t + "/file/records"; },
                     ENOTDIR, [](const std::string &t) { return t + "/file"; }},
        UnusableCase{"IsAFile", [](const std::string &t) { return t + "/file"; }, ENOTDIR,
                     [](const std::string &t) { return t + "/file"; }},
        // Two folders are made before the third fails; both are taken away again.
        UnusableCase{
            "NameTooLong",
            [](const std::string &t) { return t + "/new/newer/" + std::string(300, 'x'); },
            ENAMETOOLONG,
            [](const std::string &t) { return t + "/new/newer/" + std::string(300, 'x'); }},
        // A file system that takes no new files, whoever asks.
        UnusableCase{"ProcFileSystem", [](const std::string &) { return std::string("/proc"); },
                     ENOENT, [](const std::string &) { return std::string("/proc/sub-P7"); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Every entry below a folder, with its kind and its content, never following a link.
std::string treeOf(const std::string &folder) {
    // Comparing two listings detects any entry added or removed, a changed file content, or a
    // changed link target.
    std::string tree;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
        tree += entry.path().string();
        if (entry.is_symlink())
            tree += " -> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            tree += " = " + readFile(entry.path());
        else if (entry.is_fifo())
            tree += " fifo";
        tree += '\n';
    }
    return tree;
}

// found and expected are the two words the refusal must use, as in "it is a FIFO, not a file".
struct PlantCase {
    const char *name;
    // Below the records folder, for participant P7, session 2.
    const char *path;
    enum { FileLink, FolderLink, Fifo, Folder } plant;
    const char *found;
    const char *expected;
};

class PlantedEntryTest : public ::testing::TestWithParam<PlantCase> {};

// A link, a FIFO or a folder planted anywhere in a dataset (a shared records
// folder, an archive handed over) is refused, naming it, before anything is
// written: neither the dataset nor what a link points to changes.
TEST_P(PlantedEntryTest, IsRefusedNamingItAndNothingIsWritten) {
    const PlantCase &c = GetParam();
    TempFolder temp;
    const std::string records = temp / "records";
    // The first open creates the whole dataset, so each path to be planted over exists, and the
    // launch below must go past it to get anywhere.
    openRecording(setupIn(records), launchAt("2026-12-18T09:00:00.000+09:00"));
    // A line cut short, which the launch would move to the fragments file.
    const std::string beh = records + "/sub-P7/ses-2/beh";
    {
        // A cut line makes the next open want to move it to the fragments file and shorten the
        // record. The refusal must come before that, or treeOf would differ.
        std::ofstream record(beh + "/sub-P7_ses-2_task-colourconstancy_beh.tsv", std::ios::app);
        record << "sub-P7\t2\tcut";
    }
    ::mkdir((temp / "target").c_str(), 0700);
    writeFile(temp / "target/file", "the user's own\n");
    const std::string planted = records + "/" + c.path;
    // The real entry is replaced. FlatRecord and Fragments may not exist yet, and remove_all on a
    // missing path does nothing.
    std::filesystem::remove_all(planted);
    // File links point at a file outside the dataset and folder links at a folder outside it, so
    // any write through the link would change target and show in treeOf.
    if (c.plant == PlantCase::FileLink)
        ASSERT_EQ(::symlink((temp / "target/file").c_str(), planted.c_str()), 0);
    else if (c.plant == PlantCase::FolderLink)
        ASSERT_EQ(::symlink((temp / "target").c_str(), planted.c_str()), 0);
    else if (c.plant == PlantCase::Fifo)
        ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
    else
        ASSERT_EQ(::mkdir(planted.c_str(), 0700), 0);
    const std::string before = treeOf(temp.path());

    const std::string error = openError(setupIn(records));
    // The whole message is fixed, with the planted path as given, not as resolved through the
    // link.
    EXPECT_EQ(error, "cannot use " + planted + ": it is " + c.found + ", not " + c.expected);
    // Nothing below the temporary folder changes, link targets included.
    EXPECT_EQ(treeOf(temp.path()), before);
}

// One case for each file and folder the launch reads or writes in the dataset, plus FIFO and
// folder variants for some of the files.
INSTANTIATE_TEST_SUITE_P(
    Dataset, PlantedEntryTest,
    ::testing::Values(
        PlantCase{"Description", "dataset_description.json", PlantCase::FileLink, "a symbolic link",
                  "a file"},
        PlantCase{"Readme", "README", PlantCase::FileLink, "a symbolic link", "a file"},
        PlantCase{"ParticipantsTable", "participants.tsv", PlantCase::FileLink, "a symbolic link",
                  "a file"},
        PlantCase{"ParticipantsSidecar", "participants.json", PlantCase::FileLink,
                  "a symbolic link", "a file"},
        PlantCase{"BidsIgnore", ".bidsignore", PlantCase::FileLink, "a symbolic link", "a file"},
        PlantCase{"ParticipantFolder", "sub-P7", PlantCase::FolderLink, "a symbolic link",
                  "a folder"},
        PlantCase{"SessionFolder", "sub-P7/ses-2", PlantCase::FolderLink, "a symbolic link",
                  "a folder"},
        PlantCase{"BehFolder", "sub-P7/ses-2/beh", PlantCase::FolderLink, "a symbolic link",
                  "a folder"},
        PlantCase{"Record", "sub-P7/ses-2/beh/sub-P7_ses-2_task-colourconstancy_beh.tsv",
                  PlantCase::FileLink, "a symbolic link", "a file"},
        PlantCase{"Sidecar", "sub-P7/ses-2/beh/sub-P7_ses-2_task-colourconstancy_beh.json",
                  PlantCase::FileLink, "a symbolic link", "a file"},
        PlantCase{"Fragments",
                  "sub-P7/ses-2/beh/sub-P7_ses-2_task-colourconstancy_beh_fragments.txt",
                  PlantCase::FileLink, "a symbolic link", "a file"},
        PlantCase{"FlatRecord", "sub-P7_ses-2_task-colourconstancy_beh.tsv", PlantCase::FileLink,
                  "a symbolic link", "a file"},
        PlantCase{"ParticipantsFifo", "participants.tsv", PlantCase::Fifo, "a FIFO", "a file"},
        PlantCase{"RecordFifo", "sub-P7/ses-2/beh/sub-P7_ses-2_task-colourconstancy_beh.tsv",
                  PlantCase::Fifo, "a FIFO", "a file"},
        PlantCase{"DescriptionFolder", "dataset_description.json", PlantCase::Folder, "a folder",
                  "a file"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Recording, ABadLabelCreatesNothing) {
    TempFolder temp;
    RecordingSetup setup = setupIn(temp / "records");
    // Giving the session with its prefix is refused, because '-' is not a label character.
    setup.session = "ses-2";
    const std::string error = openError(setup);
    // The message starts with the option name used for the session label.
    EXPECT_EQ(error.rfind("session: ", 0), 0u) << error;
    // Even the records folder is not created: labels are checked before anything touches the disk.
    EXPECT_TRUE(listFolder(temp.path()).empty());
}

// Every control character, quotes and a backslash: a reader that is not the
// writer gets back the text that was given.
TEST(Recording, TheSidecarsTextsReadBackAsGiven) {
    TempFolder temp;
    RecordingSetup setup = setupIn(temp.path());
    // Quotes, a backslash and a slash, then every control character from 1 to 0x1F, then DEL and
    // non-ASCII letters. Each must survive the writer's escaping byte for byte.
    std::string text = "\"quoted\" back\\slash /";
    for (char c = 1; c < 0x20; ++c)
        text += c;
    text += "\x7f イチゴ";
    setup.sidecar.instructions = text;
    const Recording recording = openRecording(setup, Launch::now());
    QJsonParseError error{};
    const QByteArray json = QByteArray::fromStdString(readFile(recording.jsonPath));
    const QJsonObject sidecar = QJsonDocument::fromJson(json, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(sidecar.value("Instructions").toString().toStdString(), text);
}

// Bytes that are not UTF-8 make no sidecar that JSON readers refuse: the
// record is not started and nothing is left behind.
TEST(Recording, ATextThatIsNotUtf8CreatesNothing) {
    TempFolder temp;
    RecordingSetup setup = setupIn(temp / "records");
    // 0xFF never occurs in valid UTF-8, so this text cannot be written as a JSON string.
    setup.sidecar.instructions = "Y \xff";
    const std::string error = openError(setup);
    EXPECT_NE(error.find("not all UTF-8"), std::string::npos) << error;
    // Refusal comes before the folder tree is created, so the temporary folder stays empty.
    EXPECT_TRUE(listFolder(temp.path()).empty());
}

} // namespace
// The instructions' language is recorded beside them when it is said.
TEST(Recording, TheInstructionsLanguageIsRecordedWhenGiven) {
    // With "en" the field must be present. With an empty language it must be absent, and value()
    // of a missing key yields an empty string, so the last check holds in both rounds.
    for (const std::string language : {"en", ""}) {
        TempFolder temp;
        RecordingSetup setup = setupIn(temp.path());
        // Plain ASCII instructions, so only the language field differs between the two rounds.
        setup.sidecar.instructions = "If the strawberries look cyan (light blue), press the Y key.";
        setup.sidecar.instructionsLanguage = language;
        const Recording recording = openRecording(setup, Launch::now());
        const QJsonObject sidecar =
            QJsonDocument::fromJson(QByteArray::fromStdString(readFile(recording.jsonPath)))
                .object();
        EXPECT_EQ(sidecar.value("Instructions").toString().toStdString(),
                  setup.sidecar.instructions);
        EXPECT_EQ(sidecar.contains("InstructionsLanguage"), !language.empty());
        EXPECT_EQ(sidecar.value("InstructionsLanguage").toString().toStdString(), language);
    }
}

} // namespace ombrevast::record
