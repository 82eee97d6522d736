#include "record/recording.h"

#include "record/columns.h"
#include "record/dataset.h"
#include "record/folders.h"
#include "record/fragments.h"
#include "record/labels.h"
#include "record/participants.h"
#include "record/recorderror.h"

#include "files/beneath.h"

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {

namespace {

// What the experimenter should know of the record found.
std::string recordNotice(const Recording &recording, const RecordPlace &place,
                         const RecordFile &file) {
    const RecordContents &contents = file.contents();
    std::string notice;
    auto add = [&notice](const std::string &line) {
        notice += (notice.empty() ? "" : "\n") + line;
    };
    if (place.flat)
        add("the rows go on in " + recording.tsvPath +
            ", a record begun by version 1.0 of the program, which lies flat in the records "
            "folder; validators take records only from sub-<participant>/[ses-<session>/]beh/: "
            "move it there, with the files of the same name beside it, to make it part of the "
            "dataset");
    if (file.columnCount() < columns().size())
        add("the rows go on in " + recording.tsvPath +
            " in the columns of version 1.0 of the program, which end at response_time: the "
            "refresh counts (frame, late_frames) are not recorded in it; give another session "
            "to have them");
    if (recording.found == RecordFile::Found::LastRowWithoutNewline)
        add(recording.tsvPath +
            " ended in a whole row without its newline (the computer stopped as it was being "
            "written): the newline was added, and the row stays in the record");
    if (recording.found == RecordFile::Found::PartialLastRow)
        add(recording.tsvPath +
            " ended in an unfinished line (the computer stopped while a row was being written): "
            "the line was moved to " +
            fragmentsPath(recording.tsvPath) + ", and the new rows follow the last whole one");
    if (contents.faultyCount != 0) {
        std::string lines;
        for (std::uint64_t line : contents.faultyLines)
            lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        if (contents.faultyCount > contents.faultyLines.size())
            lines += ", ...";
        add(recording.tsvPath + " has " + std::to_string(contents.faultyCount) +
            (contents.faultyCount == 1 ? " line" : " lines") +
            " that do not match its header (line " + lines +
            "), most likely rows a power cut left unfinished under version 1.0 of the program; "
            "the fit leaves them out, and validators refuse the file while they are in it");
    }
    return notice;
}

} // namespace

namespace {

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

Recording openRecording(const RecordingSetup &setup, const Launch &launch,
                        Recorder::Listener listener) {
    if (std::string problem = labelProblem("participant", setup.participant); !problem.empty())
        throw RecordError(problem);
    if (!setup.session.empty())
        if (std::string problem = labelProblem("session", setup.session); !problem.empty())
            throw RecordError(problem);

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
    auto file = std::make_unique<RecordFile>(folder, recording.tsvPath, headerLine(),
                                             headerLine(kEarlierColumnCount));
    recording.found = file->found();
    recording.lastRun = file->contents().highestRun;
    bool wroteSidecar = false;
    std::vector<std::string> datasetFiles;
    try {
        if (file->found() == RecordFile::Found::Created ||
            files::entryAt(folder, stem + ".json") == files::Entry::Missing) {
            SidecarInfo sidecar = setup.sidecar;
            sidecar.launch = launch.iso8601;
            writeWholeFile(folder, place.folder, stem + ".json", sidecarJson(sidecar));
            wroteSidecar = true;
        }
        datasetFiles = writeDatasetFiles(root, setup.folder,
                                         {setup.sidecar.programName, setup.sidecar.programVersion});
        file->prepare(launch.iso8601);
    } catch (const RecordError &) {
        if (wroteSidecar)
            ::unlinkat(folder, (stem + ".json").c_str(), 0);
        removeDatasetFiles(root, datasetFiles);
        file->discard();
        throw;
    }
    folders.keep();
    recording.notice = recordNotice(recording, place, *file);
    if (const std::string dataset = updateParticipants(root, setup.folder); !dataset.empty())
        recording.notice += (recording.notice.empty() ? "" : "\n") + dataset;
    const RescueKey key = rescueKey(setup, root);
    Recovered recovered = recoveredRows(key, *file);
    const std::size_t rescuedRows = recovered.rows.size();
    const std::vector<std::string> rescueFiles = recovered.from;
    auto rescue = std::make_unique<RescueFile>(key, recording.tsvPath);
    recording.recorder =
        std::make_unique<Recorder>(std::move(file), std::move(listener), std::move(rescue),
                                   std::move(recovered.rows), std::move(recovered.from));
    recording.recovered = recording.recorder->recoveredWritten();
    if (!rescueFiles.empty()) {
        std::string line =
            rescuedRows == recording.recovered
                ? std::to_string(rescuedRows) + (rescuedRows == 1 ? " answer" : " answers") +
                      " that a launch could not write while the disk was full "
                      "were added to " +
                      recording.tsvPath + " from " + rescueFiles.front() + ", which was removed"
                : std::to_string(rescuedRows - recording.recovered) + " of " +
                      std::to_string(rescuedRows) + " answers of the rescue file " +
                      rescueFiles.front() + " could not be added to " + recording.tsvPath +
                      " yet; they are kept and added as soon as writing works";
        recording.notice += (recording.notice.empty() ? "" : "\n") + line;
    }
    return recording;
}

} // namespace ombrevast::record
