/*
 * Opens a participant's record for one launch in two phases. The first phase checks the labels and
 * the dataset's entries, enters the record's folder and opens the record file. It then writes the
 * sidecar and the dataset's files and prepares the record, and a RecordError there undoes those
 * writes and discards a record it created. The second phase gathers notices from the record, the
 * sidecar and participants.tsv, then hands the file to a Recorder with the rescued rows the record
 * lacks. conditionsChanged reads the same record and sidecar without writing anything, so the
 * differing conditions can be shown before the record opens.
 */
#include "record/recording.h"

#include "record/columns.h"
#include "record/dataset.h"
#include "record/folders.h"
#include "record/fragments.h"
#include "record/labels.h"
#include "record/participants.h"
#include "record/recorderror.h"
#include "record/recordreader.h"

#include "files/beneath.h"

#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {

namespace {

// What the experimenter should know of the record found.
std::vector<Message> recordNotices(const Recording &recording, const RecordPlace &place,
                                   const RecordFile &file) {
    const RecordContents &contents = file.contents();
    std::vector<Message> notices;
    if (place.flat)
        notices.push_back(messageOf(Wording::FlatRecord, {recording.tsvPath}));
    // A row narrower than this version's columns means the record began with the earlier header
    // and keeps its columns.
    if (file.columnCount() < columns().size())
        notices.push_back(messageOf(Wording::EarlierColumns, {recording.tsvPath}));
    if (recording.found == RecordFile::Found::LastRowWithoutNewline)
        notices.push_back(messageOf(Wording::LastRowWithoutNewline, {recording.tsvPath}));
    if (recording.found == RecordFile::Found::PartialLastRow)
        notices.push_back(messageOf(Wording::FragmentMoved,
                                    {recording.tsvPath, fragmentsPath(recording.tsvPath)}));
    // One faulty line is named by its number; several are listed as far as they were kept, e.g. 12
    // faulty lines with 10 kept give ten numbers and then ", ...".
    if (contents.faultyCount == 1) {
        notices.push_back(messageOf(Wording::FaultyLine,
                                    {recording.tsvPath, std::to_string(contents.faultyLines[0])}));
    } else if (contents.faultyCount > 1) {
        std::string lines;
        for (std::uint64_t line : contents.faultyLines)
            lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        if (contents.faultyCount > contents.faultyLines.size())
            lines += ", ...";
        notices.push_back(
            messageOf(Wording::FaultyLines,
                      {recording.tsvPath, std::to_string(contents.faultyCount), lines}));
    }
    return notices;
}

// A copy of the setup's sidecar, stamped with this launch's time, so the setup itself stays
// unchanged.
SidecarInfo sidecarOfLaunch(const RecordingSetup &setup, const Launch &launch) {
    SidecarInfo sidecar = setup.sidecar;
    sidecar.launch = launch.iso8601;
    return sidecar;
}

std::string joined(const std::vector<std::string> &names) {
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

namespace {

// The key holds the device and inode of the open dataset root as well as its path, participant and
// session, so rescue files are matched to this very folder.
RescueKey rescueKey(const RecordingSetup &setup, int root) {
    struct stat info {};
    ::fstat(root, &info);
    return {setup.folder, static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino), setup.participant, setup.session};
}

// The rows of earlier launches' rescue files that the record lacks, in
// order, each once; and the files they came from.
struct Recovered {
    std::vector<std::string> rows;
    std::vector<std::string> from;
};

// When there is no rescue file, the record's lines are never read. Otherwise the record's whole
// lines seed the set, so a row already in the record, or repeated in an earlier rescue file, is
// taken only once. Every rescue file is listed in `from`, even one whose rows were all present
// already.
Recovered recoveredRows(const RescueKey &key, const RecordFile &file) {
    Recovered recovered;
    const std::vector<FoundRescue> rescues = findRescues(key);
    if (rescues.empty())
        return recovered;
    const std::vector<std::string> lines = file.lines();
    std::set<std::string, std::less<>> seen(lines.begin(), lines.end());
    for (const FoundRescue &rescue : rescues) {
        recovered.from.push_back(rescue.path);
        for (const std::string &row : rescue.rows)
            if (seen.insert(row).second)
                recovered.rows.push_back(row);
    }
    return recovered;
}

} // namespace

namespace {

void checkLabels(const RecordingSetup &setup) {
    if (Message problem = labelProblem("participant", setup.participant); !problem.empty())
        throw RecordError(problem);
    // An empty session means none, so only a named session is checked.
    if (!setup.session.empty())
        if (Message problem = labelProblem("session", setup.session); !problem.empty())
            throw RecordError(problem);
}

// What the start did to the record's sidecar, to undo when the start fails,
// and what it found there for the experimenter.
struct SidecarState {
    bool wrote = false;
    // The sidecar as it was, to put back when the start fails.
    std::optional<std::string> old;
    std::vector<Message> notices;
};

void updateSidecar(int folder, const RecordPlace &place, const Recording &recording,
                   const SidecarInfo &sidecar, const std::vector<std::string> &earlier,
                   SidecarState &state) {
    const std::string &stem = place.stem;
    std::string old;
    try {
        // A sidecar that cannot be read is a RecordError for the start, like the other failures.
        old = files::readFileAt(folder, stem + ".json", recording.jsonPath);
    } catch (const files::FileError &error) {
        throwRecordError(error);
    }
    try {
        const SidecarUpdate update = updatedSidecar(old, recording.jsonPath, sidecar, earlier);
        writeWholeFile(folder, place.folder, stem + ".json", update.json);
        // `old` is kept only after the new sidecar is written, so a failed start rewrites only a
        // sidecar this start replaced.
        state.old = old;
        if (!update.differing.empty())
            state.notices.push_back(messageOf(Wording::ConditionsChanged,
                                              {recording.tsvPath, joined(update.differing)}));
    } catch (const RecordError &error) {
        // Only an unreadable sidecar becomes a notice, and its file is not written. Any other
        // RecordError goes on to the caller, which undoes the start. The match is on the English
        // wording of the message.
        if (error.message().wording != englishWording(Wording::SidecarUnreadable))
            throw;
        // Someone's edit, or a damaged file: told, and kept as it is.
        state.notices.push_back(error.message());
    }
}

void writeSidecar(int folder, const RecordPlace &place, const Recording &recording,
                  const SidecarInfo &sidecar, const RecordFile &file, SidecarState &state) {
    const std::vector<std::string> &earlier = file.contents().launches;
    // A new record, or an existing record without a sidecar, gets a fresh sidecar listing the
    // record's earlier launches; `wrote` is set only after the write, so a failed start removes
    // only a file this start made.
    if (file.found() == RecordFile::Found::Created ||
        files::entryAt(folder, place.stem + ".json") == files::Entry::Missing) {
        writeWholeFile(folder, place.folder, place.stem + ".json", sidecarJson(sidecar, earlier));
        state.wrote = true;
    } else {
        updateSidecar(folder, place, recording, sidecar, earlier, state);
    }
}

// A sidecar made by this start is removed, and one it replaced is written back. A failure to
// restore is swallowed, so that the caller rethrows the start's own error.
void putSidecarBack(int folder, const RecordPlace &place, const SidecarState &state) {
    if (state.wrote)
        ::unlinkat(folder, (place.stem + ".json").c_str(), 0);
    if (state.old) {
        try {
            writeWholeFile(folder, place.folder, place.stem + ".json", *state.old);
        } catch (const RecordError &) {
            // The start's own fault is the one to tell.
        }
    }
}

// Hands the prepared record to its recorder, with the rows of earlier
// launches' rescue files, and tells what became of those rows.
void startRecorder(Recording &recording, const RecordingSetup &setup, int root,
                   std::unique_ptr<RecordFile> file, Recorder::Listener listener) {
    const RescueKey key = rescueKey(setup, root);
    Recovered recovered = recoveredRows(key, *file);
    // The count and the file names are copied here because the rows and paths are moved into the
    // Recorder below.
    const std::size_t rescuedRows = recovered.rows.size();
    const std::vector<std::string> rescueFiles = recovered.from;
    auto rescue = std::make_unique<RescueFile>(key, recording.tsvPath);
    recording.recorder =
        std::make_unique<Recorder>(std::move(file), std::move(listener), std::move(rescue),
                                   std::move(recovered.rows), std::move(recovered.from));
    recording.recovered = recording.recorder->recoveredWritten();
    // If every rescued row was written, the notice gives the count; otherwise it gives how many
    // are still pending, e.g. 5 found and 3 written tells of 2 of 5.
    if (!rescueFiles.empty())
        recording.notices.push_back(
            rescuedRows == recording.recovered
                ? messageOf(Wording::RescueAdded,
                            {std::to_string(rescuedRows), recording.tsvPath, rescueFiles.front()})
                : messageOf(Wording::RescuePending,
                            {std::to_string(rescuedRows - recording.recovered),
                             std::to_string(rescuedRows), rescueFiles.front(), recording.tsvPath}));
}

} // namespace

Recording openRecording(const RecordingSetup &setup, const Launch &launch,
                        Recorder::Listener listener) {
    checkLabels(setup);
    DatasetFolders folders(setup.folder);
    const int root = folders.root();
    // Nothing is made or written while a link or the like waits anywhere on the way.
    checkDatasetEntries(root, setup.folder, setup.participant, setup.session);
    const RecordPlace place = recordPlace(root, setup.folder, setup.participant, setup.session);
    const std::string &stem = place.stem;
    Recording recording;
    recording.tsvPath = joinPath(place.folder, stem + ".tsv");
    recording.jsonPath = joinPath(place.folder, stem + ".json");

    folders.enter(placeFolders(place, setup.participant, setup.session));
    const int folder = folders.inner();
    checkRecordEntries(folder, place.folder, stem);
    // The earlier header, with kEarlierColumnCount columns, lets a record of the earlier version
    // be opened and continued.
    auto file = std::make_unique<RecordFile>(folder, recording.tsvPath, headerLine(),
                                             headerLine(kEarlierColumnCount));
    // Read before prepare(), so they describe the file as it was opened.
    recording.found = file->found();
    recording.lastRun = file->contents().highestRun;
    SidecarState sidecar;
    std::vector<std::string> datasetFiles;
    // prepare() comes last, so nothing is appended to the record or cut from it unless the sidecar
    // and the dataset files were written first.
    try {
        writeSidecar(folder, place, recording, sidecarOfLaunch(setup, launch), *file, sidecar);
        datasetFiles = writeDatasetFiles(root, setup.folder,
                                         {setup.sidecar.programName, setup.sidecar.programVersion});
        file->prepare(launch.iso8601);
    } catch (const RecordError &) {
        // The undo runs in reverse order. datasetFiles stays empty if writeDatasetFiles threw, so
        // nothing of the dataset is removed then.
        putSidecarBack(folder, place, sidecar);
        removeDatasetFiles(root, datasetFiles);
        file->discard();
        throw;
    }
    // This is reached only when every step of the try succeeded.
    folders.keep();
    recording.notices = recordNotices(recording, place, *file);
    recording.notices.insert(recording.notices.end(), sidecar.notices.begin(),
                             sidecar.notices.end());
    // updateParticipants runs after the all-or-nothing part: its troubles come back as notices,
    // after the record's and the sidecar's.
    for (Message &notice : updateParticipants(root, setup.folder))
        recording.notices.push_back(std::move(notice));
    startRecorder(recording, setup, root, std::move(file), std::move(listener));
    return recording;
}

} // namespace ombrevast::record

namespace ombrevast::record {

Message conditionsChanged(const RecordingSetup &setup, const Launch &launch) {
    // Bad labels or no folder give an empty message, and openRecording then reports the fault
    // itself.
    if (!isValidLabel(setup.participant) ||
        (!setup.session.empty() && !isValidLabel(setup.session)) || setup.folder.empty())
        return {};
    try {
        const files::Descriptor root = files::openFolder(setup.folder, setup.folder);
        const RecordPlace place =
            recordPlace(root.get(), setup.folder, setup.participant, setup.session);
        const std::string tsvPath = joinPath(place.folder, place.stem + ".tsv");
        const std::string jsonPath = joinPath(place.folder, place.stem + ".json");
        // The record is read only for its launches, which updatedSidecar compares against the
        // sidecar and this launch, as openRecording does.
        RecordReader reader;
        reader.feed(readWholeFile(tsvPath));
        const std::vector<std::string> differing =
            updatedSidecar(readWholeFile(jsonPath), jsonPath, sidecarOfLaunch(setup, launch),
                           reader.contents().launches)
                .differing;
        if (differing.empty())
            return {};
        return messageOf(Wording::ConditionsChanged, {tsvPath, joined(differing)});
    } catch (const std::exception &) {
        // No record yet, or one the start itself will judge.
        return {};
    }
}

} // namespace ombrevast::record
