#include "recording.h"

#include "columns.h"
#include "folders.h"
#include "labels.h"
#include "recorderror.h"

#include <atomicwrite.h>

#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {

Recording openRecording(const RecordingSetup &setup, const Launch &launch,
                        Recorder::Listener listener) {
    if (std::string problem = labelProblem("participant", setup.participant); !problem.empty())
        throw RecordError(problem);
    if (!setup.session.empty())
        if (std::string problem = labelProblem("session", setup.session); !problem.empty())
            throw RecordError(problem);

    const std::string stem = recordStem(setup.participant, setup.session);
    Recording recording;
    recording.tsvPath = joinPath(setup.folder, stem + ".tsv");
    recording.jsonPath = joinPath(setup.folder, stem + ".json");

    CreatedFolders folders(setup.folder);
    auto file = std::make_unique<RecordFile>(recording.tsvPath, headerLine());
    recording.found = file->found();
    bool wroteSidecar = false;
    try {
        struct stat info {};
        if (file->found() == RecordFile::Found::Created ||
            ::stat(recording.jsonPath.c_str(), &info) != 0) {
            SidecarInfo sidecar = setup.sidecar;
            sidecar.launch = launch.iso8601;
            try {
                files::writeFileAtomically(recording.jsonPath, sidecarJson(sidecar));
            } catch (const files::WriteError &error) {
                throw RecordError(error.what());
            }
            wroteSidecar = true;
        }
        file->prepare();
    } catch (const RecordError &) {
        if (wroteSidecar)
            ::unlink(recording.jsonPath.c_str());
        file->discard();
        throw;
    }
    if (recording.found == RecordFile::Found::PartialLastRow)
        recording.notice = recording.tsvPath +
                           " ended in an unfinished row (the computer stopped while it was being "
                           "written); that line is kept as it was, the new rows start on the "
                           "next line";
    folders.keep();
    recording.recorder = std::make_unique<Recorder>(std::move(file), std::move(listener));
    return recording;
}

} // namespace ombrevast::record
