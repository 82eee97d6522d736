// Each launch described: the sidecar's Launches, keyed by the record's launch
// column, says what each launch had; a launch under other conditions than
// the earlier ones is told before its first row. The sidecar is read back
// with Qt's JSON reader, not the writer's library.
#include "record/tests/tempfolder.h"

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

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

constexpr const char *first = "2026-12-16T10:00:00.000+09:00";
constexpr const char *second = "2026-12-16T11:00:00.000+09:00";

// What a launch of the lab edition says of itself, with the conditions that
// the two launches changed: colours managed, the surround, the
// participant's language.
struct Conditions {
    bool managed = false;
    std::string surround = "FF0000";
    std::string language = "ja";
    std::string version = "1.0.0.0";
    // As measured at the launch: a second of refreshes, never quite the same.
    double refreshRateHz = 60.002;
};

RecordingSetup setupIn(const std::string &folder, const Conditions &c) {
    RecordingSetup setup;
    setup.participant = "P7";
    setup.folder = folder;
    SidecarInfo &s = setup.sidecar;
    s.programName = "ombrevast-lab";
    s.programVersion = c.version;
    s.referenceChecksumAlgorithm = "SHA-256";
    s.referenceChecksum = "00ff";
    s.referenceChecksumOf = "the pixels";
    s.screenWidth = 1600;
    s.screenHeight = 1200;
    s.instructions = c.language == "ja" ? "シアンに見えたら Y" : "Y if cyan";
    s.instructionsLanguage = c.language;
    s.repeatsIgnored = true;
    DisplayColourInfo display;
    display.profileDescription = "sRGB";
    display.profileSource = "none: taken as sRGB";
    display.coloursManaged = c.managed;
    display.surroundColour = c.surround;
    display.surroundSource = "--surround";
    display.surroundShown = c.surround;
    s.display = display;
    PresentationInfo presentation;
    presentation.method = "present";
    presentation.refreshRateHz = c.refreshRateHz;
    s.presentation = presentation;
    return setup;
}

Launch launchAt(const char *iso) {
    Launch launch = Launch::now();
    launch.iso8601 = iso;
    return launch;
}

// A launch that records `rows` answers.
Recording launchWith(const RecordingSetup &setup, const char *launch, int rows = 2) {
    Recording recording = openRecording(setup, launchAt(launch));
    for (int p = 1; p <= rows; ++p) {
        Row row;
        row.participant = setup.participant;
        row.launch = launch;
        row.run = recording.lastRun + 1;
        row.position = p;
        row.level = 5 * p;
        row.response = Response::Yes;
        row.key = U'y';
        recording.recorder->record(row);
    }
    return recording;
}

QJsonObject sidecarOf(const Recording &recording) {
    const std::string text = readFile(recording.jsonPath);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::string sidecarPath(const std::string &folder) {
    return folder + "/sub-P7/beh/sub-P7_task-colourconstancy_beh.json";
}

TEST(Launches, EachLaunchIsDescribedAndAChangeIsTold) {
    TempFolder temp;
    {
        const Recording one = launchWith(setupIn(temp.path(), {true, "FF0000", "ja"}), first);
        EXPECT_TRUE(one.notices.empty()) << englishLines(one.notices);
    }
    const RecordingSetup later = setupIn(temp.path(), {false, "00FF00", "en"});
    // Told before the record opens, reading only...
    const std::string before = readFile(sidecarPath(temp.path()));
    const Message told = conditionsChanged(later, launchAt(second));
    EXPECT_EQ(readFile(sidecarPath(temp.path())), before);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.arguments.at(1), "ColourManaged, Surround, InstructionsLanguage, Instructions");
    // ...and again as the start's notice.
    const Recording two = launchWith(later, second);
    ASSERT_EQ(two.notices.size(), 1u) << englishLines(two.notices);
    EXPECT_EQ(two.notices[0], told);

    const QJsonObject sidecar = sidecarOf(two);
    // The top-level fields go on describing the first launch, for older readers.
    EXPECT_EQ(sidecar["LaunchTime"].toString(), first);
    EXPECT_TRUE(sidecar["Display"].toObject()["ColourManaged"].toBool());
    EXPECT_EQ(sidecar["Surround"].toObject()["Colour"].toString(), "FF0000");
    EXPECT_EQ(sidecar["InstructionsLanguage"].toString(), "ja");
    // Launches has each, keyed as the launch column.
    const QJsonObject launches = sidecar["Launches"].toObject();
    EXPECT_EQ(launches.keys(), (QStringList{first, second}));
    const QJsonObject a = launches[first].toObject(), b = launches[second].toObject();
    EXPECT_TRUE(a["Described"].toBool());
    EXPECT_TRUE(a["ColourManaged"].toBool());
    EXPECT_FALSE(b["ColourManaged"].toBool());
    EXPECT_EQ(a["Surround"].toObject()["Colour"].toString(), "FF0000");
    EXPECT_EQ(b["Surround"].toObject()["Colour"].toString(), "00FF00");
    EXPECT_EQ(a["InstructionsLanguage"].toString(), "ja");
    EXPECT_EQ(b["InstructionsLanguage"].toString(), "en");
    EXPECT_EQ(b["Instructions"].toString(), "Y if cyan");
    EXPECT_EQ(b["Timing"].toObject()["Method"].toString(), "present");
    EXPECT_DOUBLE_EQ(b["Screen"].toObject()["RefreshRate"].toDouble(), 60.002);
    EXPECT_EQ(b["SoftwareVersion"].toString(), "1.0.0.0");
    EXPECT_TRUE(b["HeldKeys"].toString().startsWith("one answer per press"));
    EXPECT_TRUE(sidecar["HeldKeys"].toString().startsWith("one answer per press"));
}

// Which conditions count as changed, one case each: the same again is quiet.
struct ChangeCase {
    const char *name;
    Conditions later;
    std::string told; // empty: nothing
};

class LaunchChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LaunchChanges, AreToldByTheirFields) {
    const ChangeCase &c = GetParam();
    TempFolder temp;
    launchWith(setupIn(temp.path(), {}), first);
    const Recording two = launchWith(setupIn(temp.path(), c.later), second);
    if (c.told.empty()) {
        EXPECT_TRUE(two.notices.empty()) << englishLines(two.notices);
    } else {
        ASSERT_EQ(two.notices.size(), 1u);
        EXPECT_EQ(two.notices[0].arguments.at(1), c.told);
        EXPECT_EQ(two.notices[0].arguments.at(0), two.tsvPath);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, LaunchChanges,
    ::testing::Values(
        ChangeCase{"Same", {}, ""},
        ChangeCase{"ColoursManaged", {true, "FF0000", "ja", "1.0.0.0"}, "ColourManaged"},
        ChangeCase{"Surround", {false, "00FF00", "ja", "1.0.0.0"}, "Surround"},
        ChangeCase{
            "Language", {false, "FF0000", "en", "1.0.0.0"}, "InstructionsLanguage, Instructions"},
        ChangeCase{"Version", {false, "FF0000", "ja", "1.1.0.0"}, "SoftwareVersion"},
        // The same 60 Hz measured on a busy machine (seen on Xvfb: 60.019, 59.905).
        ChangeCase{"RefreshMeasuredAgain", {false, "FF0000", "ja", "1.0.0.0", 59.905}, ""},
        ChangeCase{"RefreshMeasuredAgainHigher", {false, "FF0000", "ja", "1.0.0.0", 60.2}, ""},
        // Another mode of the screen.
        ChangeCase{"RefreshRate75", {false, "FF0000", "ja", "1.0.0.0", 75.0}, "Screen"},
        ChangeCase{"RefreshRate50", {false, "FF0000", "ja", "1.0.0.0", 50.0}, "Screen"}),
    [](const ::testing::TestParamInfo<ChangeCase> &info) { return info.param.name; });

// A record whose sidecar an earlier version wrote (no Launches): its
// launches are listed undescribed, and nothing is said to differ.
TEST(Launches, AnEarlierVersionsLaunchesAreListedUndescribed) {
    TempFolder temp;
    launchWith(setupIn(temp.path(), {}), first);
    const std::string json = sidecarPath(temp.path());
    QJsonObject old = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(json))).object();
    old.remove("Launches");
    writeFile(json, QJsonDocument(old).toJson().toStdString());

    const Recording two = launchWith(setupIn(temp.path(), {true, "00FF00", "en"}), second);
    EXPECT_TRUE(two.notices.empty()) << englishLines(two.notices);
    const QJsonObject launches = sidecarOf(two)["Launches"].toObject();
    EXPECT_EQ(launches.keys(), (QStringList{first, second}));
    EXPECT_EQ(launches[first].toObject(), (QJsonObject{{"Described", false}}));
    EXPECT_TRUE(launches[second].toObject()["Described"].toBool());
}

// A sidecar that is not JSON (someone's edit, a damaged disk) is kept as it
// is and told; the record opens.
TEST(Launches, ASidecarThatIsNotJsonIsKeptAndTold) {
    TempFolder temp;
    launchWith(setupIn(temp.path(), {}), first);
    const std::string json = sidecarPath(temp.path());
    writeFile(json, "{\"TaskName\": \"colourconstancy\",");
    const Recording two = launchWith(setupIn(temp.path(), {}), second);
    EXPECT_EQ(readFile(json), "{\"TaskName\": \"colourconstancy\",");
    ASSERT_EQ(two.notices.size(), 1u);
    EXPECT_EQ(two.notices[0].wording, englishWording(Wording::SidecarUnreadable));
    EXPECT_EQ(two.notices[0].arguments.at(0), json);
}

// A start that fails after the sidecar took this launch puts the sidecar
// back as it was: the launch recorded nothing.
TEST(Launches, AFailedStartLeavesTheSidecarAsItWas) {
    TempFolder temp;
    launchWith(setupIn(temp.path(), {}), first);
    const std::string json = sidecarPath(temp.path());
    const std::string before = readFile(json);
    // The dataset's .bidsignore cannot be replaced: a folder has its name.
    std::filesystem::remove(temp / ".bidsignore");
    std::filesystem::create_directory(temp / ".bidsignore");
    EXPECT_THROW(openRecording(setupIn(temp.path(), {true}), launchAt(second)), RecordError);
    EXPECT_EQ(readFile(json), before);
}

} // namespace
} // namespace ombrevast::record
