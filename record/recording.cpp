#include "record/recording.h"

#include "record/columns.h"
#include "record/dataset.h"
#include "record/folders.h"
#include "record/fragments.h"
#include "record/labels.h"
#include "record/participants.h"
#include "record/recorderror.h"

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

Recording openRecording(const RecordingSetup &setup, const Launch &launch,
                        Recorder::Listener listener) {
    if (std::string problem = labelProblem("participant", setup.participant); !problem.empty())
        throw RecordError(problem);
    if (!setup.session.empty())
        if (std::string problem = labelProblem("session", setup.session); !problem.empty())
            throw RecordError(problem);

    const RecordPlace place = recordPlace(setup.folder, setup.participant, setup.session);
    const std::string &stem = place.stem;
    Recording recording;
    recording.tsvPath = joinPath(place.folder, stem + ".tsv");
    recording.jsonPath = joinPath(place.folder, stem + ".json");

    CreatedFolders folders(place.folder);
    auto file = std::make_unique<RecordFile>(recording.tsvPath, headerLine(),
                                             headerLine(kEarlierColumnCount));
    recording.found = file->found();
    recording.lastRun = file->contents().highestRun;
    bool wroteSidecar = false;
    std::vector<std::string> datasetFiles;
    try {
        struct stat info {};
        if (file->found() == RecordFile::Found::Created ||
            ::stat(recording.jsonPath.c_str(), &info) != 0) {
            SidecarInfo sidecar = setup.sidecar;
            sidecar.launch = launch.iso8601;
            writeWholeFile(place.folder, stem + ".json", sidecarJson(sidecar));
            wroteSidecar = true;
        }
        datasetFiles = writeDatasetFiles(setup.folder,
                                         {setup.sidecar.programName, setup.sidecar.programVersion});
        file->prepare(launch.iso8601);
    } catch (const RecordError &) {
        if (wroteSidecar)
            ::unlink(recording.jsonPath.c_str());
        for (const std::string &path : datasetFiles)
            ::unlink(path.c_str());
        file->discard();
        throw;
    }
    folders.keep();
    recording.notice = recordNotice(recording, place, *file);
    if (const std::string dataset = updateParticipants(setup.folder); !dataset.empty())
        recording.notice += (recording.notice.empty() ? "" : "\n") + dataset;
    recording.recorder = std::make_unique<Recorder>(std::move(file), std::move(listener));
    return recording;
}

} // namespace ombrevast::record
