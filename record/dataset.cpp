#include "record/dataset.h"

#include "record/folders.h"
#include "record/labels.h"
#include "record/recorderror.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {

namespace {

using Json = nlohmann::ordered_json;

bool exists(const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string descriptionJson(const DatasetProgram &program) {
    Json generatedBy = Json::object();
    generatedBy["Name"] = program.name;
    generatedBy["Version"] = program.version;
    generatedBy["Description"] =
        "Recorded every answer of the colour-constancy experiment the moment it was given.";
    Json description = Json::object();
    description["Name"] = "Colour constancy thresholds (ombrevast-lab)";
    description["BIDSVersion"] = bidsVersion;
    description["DatasetType"] = "raw";
    description["GeneratedBy"] = Json::array({generatedBy});
    return description.dump(2) + "\n";
}

// Long enough that validators do not call it too small: it says what to add.
std::string readme(const DatasetProgram &program) {
    return "Colour-constancy experiment, recorded with " + program.name + " " + program.version +
           ".\n"
           "\n"
           "This folder is a BIDS dataset of behavioural data. Each participant has a folder\n"
           "sub-<label>, with a folder ses-<label> for each session when sessions were given;\n"
           "in it, beh/ holds the record (_beh.tsv, one line per picture answered or passed\n"
           "over) and its description (_beh.json, every column explained). participants.tsv\n"
           "lists the participants; add columns such as age there and describe them in\n"
           "participants.json. A line that a power cut left unfinished is moved from a\n"
           "record into the _fragments.txt file beside it, which .bidsignore keeps out of\n"
           "validation.\n"
           "\n"
           "Write here what the study is, who ran it and how to reach them, and add the\n"
           "authors to dataset_description.json. The program wrote this file because there\n"
           "was none, and never changes it.\n";
}

std::string participantsJson() {
    Json id = Json::object();
    id["LongName"] = "Participant";
    id["Description"] =
        "sub- followed by the participant label given when the lab edition was started.";
    Json participants = Json::object();
    participants["participant_id"] = id;
    return participants.dump(2) + "\n";
}

// Whether `text` has `line` as one of its lines.
bool hasLine(std::string_view text, std::string_view line) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view current = text.substr(0, end);
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        if (current == line)
            return true;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

RecordPlace recordPlace(const std::string &root, const std::string &participant,
                        const std::string &session) {
    RecordPlace place;
    place.stem = recordStem(participant, session);
    if (exists(joinPath(root, place.stem + ".tsv"))) {
        place.folder = root;
        place.flat = true;
        return place;
    }
    place.folder = joinPath(root, "sub-" + participant);
    if (!session.empty())
        place.folder = joinPath(place.folder, "ses-" + session);
    place.folder = joinPath(place.folder, "beh");
    return place;
}

std::vector<std::string> writeDatasetFiles(const std::string &root, const DatasetProgram &program) {
    std::vector<std::string> created;
    auto create = [&](const std::string &name, const std::string &content) {
        if (exists(joinPath(root, name)))
            return;
        writeWholeFile(root, name, content);
        created.push_back(joinPath(root, name));
    };
    try {
        create("dataset_description.json", descriptionJson(program));
        // Validators refuse a second README of another extension.
        bool hasReadme = false;
        for (const char *name : {"README", "README.md", "README.rst", "README.txt"})
            hasReadme = hasReadme || exists(joinPath(root, name));
        if (!hasReadme)
            create("README", readme(program));
        create("participants.json", participantsJson());

        const std::string ignorePattern = "*" + std::string(fragmentsSuffix);
        const std::string ignorePath = joinPath(root, ".bidsignore");
        if (!exists(ignorePath)) {
            create(".bidsignore", ignorePattern + "\n");
        } else {
            std::string ignore = readWholeFile(ignorePath);
            if (!hasLine(ignore, ignorePattern)) {
                if (!ignore.empty() && ignore.back() != '\n')
                    ignore += '\n';
                writeWholeFile(root, ".bidsignore", ignore + ignorePattern + "\n");
            }
        }
    } catch (const RecordError &) {
        for (const std::string &path : created)
            ::unlink(path.c_str());
        throw;
    }
    return created;
}

} // namespace ombrevast::record
