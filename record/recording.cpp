#include "record/recording.h"

#include "record/columns.h"
#include "record/dataset.h"
#include "record/folders.h"
#include "record/fragments.h"
#include "record/labels.h"
#include "record/participants.h"
#include "record/recorderror.h"
#include "record/recordreader.h"

#include <optional>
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
    if (file.columnCount() < columns().size())
        notices.push_back(messageOf(Wording::EarlierColumns, {recording.tsvPath}));
    if (recording.found == RecordFile::Found::PartialLastRow)
        notices.push_back(messageOf(Wording::FragmentMoved,
                                    {recording.tsvPath, fragmentsPath(recording.tsvPath)}));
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
    // The sidecar as it was, to put back when the start fails.
    std::optional<std::string> oldSidecar;
    std::vector<Message> sidecarNotices;
    std::vector<std::string> datasetFiles;
    try {
        const SidecarInfo sidecar = sidecarOfLaunch(setup, launch);
        const std::vector<std::string> &earlier = file->contents().launches;
        struct stat info {};
        if (file->found() == RecordFile::Found::Created ||
            ::stat(recording.jsonPath.c_str(), &info) != 0) {
            writeWholeFile(place.folder, stem + ".json", sidecarJson(sidecar, earlier));
            wroteSidecar = true;
        } else {
            const std::string old = readWholeFile(recording.jsonPath);
            try {
                const SidecarUpdate update =
                    updatedSidecar(old, recording.jsonPath, sidecar, earlier);
                writeWholeFile(place.folder, stem + ".json", update.json);
                oldSidecar = old;
                if (!update.differing.empty())
                    sidecarNotices.push_back(messageOf(
                        Wording::ConditionsChanged, {recording.tsvPath, joined(update.differing)}));
            } catch (const RecordError &error) {
                if (error.message().wording != englishWording(Wording::SidecarUnreadable))
                    throw;
                // Someone's edit, or a damaged file: told, and kept as it is.
                sidecarNotices.push_back(error.message());
            }
        }
        datasetFiles = writeDatasetFiles(setup.folder,
                                         {setup.sidecar.programName, setup.sidecar.programVersion});
        file->prepare(launch.iso8601);
    } catch (const RecordError &) {
        if (wroteSidecar)
            ::unlink(recording.jsonPath.c_str());
        if (oldSidecar) {
            try {
                writeWholeFile(place.folder, stem + ".json", *oldSidecar);
            } catch (const RecordError &) {
                // The start's own fault is the one to tell.
            }
        }
        for (const std::string &path : datasetFiles)
            ::unlink(path.c_str());
        file->discard();
        throw;
    }
    folders.keep();
    recording.notices = recordNotices(recording, place, *file);
    recording.notices.insert(recording.notices.end(), sidecarNotices.begin(), sidecarNotices.end());
    for (Message &notice : updateParticipants(setup.folder))
        recording.notices.push_back(std::move(notice));
    recording.recorder = std::make_unique<Recorder>(std::move(file), std::move(listener));
    return recording;
}

} // namespace ombrevast::record

namespace ombrevast::record {

Message conditionsChanged(const RecordingSetup &setup, const Launch &launch) {
    if (!isValidLabel(setup.participant) ||
        (!setup.session.empty() && !isValidLabel(setup.session)) || setup.folder.empty())
        return {};
    const RecordPlace place = recordPlace(setup.folder, setup.participant, setup.session);
    const std::string tsvPath = joinPath(place.folder, place.stem + ".tsv");
    const std::string jsonPath = joinPath(place.folder, place.stem + ".json");
    try {
        const std::string record = readWholeFile(tsvPath);
        RecordReader reader;
        reader.feed(record);
        const std::vector<std::string> differing =
            updatedSidecar(readWholeFile(jsonPath), jsonPath, sidecarOfLaunch(setup, launch),
                           reader.contents().launches)
                .differing;
        if (differing.empty())
            return {};
        return messageOf(Wording::ConditionsChanged, {tsvPath, joined(differing)});
    } catch (const RecordError &) {
        // No record yet, or one the start itself will judge.
        return {};
    }
}

} // namespace ombrevast::record
