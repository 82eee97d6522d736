#include "record/dataset.h"

#include "record/folders.h"
#include "record/labels.h"
#include "record/recorderror.h"

#include <nlohmann/json.hpp>

#include "files/beneath.h"

#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace ombrevast::record {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char *readmeNames[] = {"README", "README.md", "README.rst", "README.txt"};

bool exists(int folder, const std::string &name) {
    return files::entryAt(folder, name) != files::Entry::Missing;
}

std::string readAll(int folder, const std::string &name, const std::string &shown) {
    try {
        return files::readFileAt(folder, name, shown);
    } catch (const files::FileError &error) {
        throwRecordError(error);
    }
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

RecordPlace recordPlace(int root, const std::string &rootPath, const std::string &participant,
                        const std::string &session) {
    RecordPlace place;
    place.stem = recordStem(participant, session);
    if (exists(root, place.stem + ".tsv")) {
        place.folder = rootPath;
        place.flat = true;
        return place;
    }
    place.folder = joinPath(rootPath, "sub-" + participant);
    if (!session.empty())
        place.folder = joinPath(place.folder, "ses-" + session);
    place.folder = joinPath(place.folder, "beh");
    return place;
}

std::vector<std::string> placeFolders(const RecordPlace &place, const std::string &participant,
                                      const std::string &session) {
    if (place.flat)
        return {};
    std::vector<std::string> names{"sub-" + participant};
    if (!session.empty())
        names.push_back("ses-" + session);
    names.emplace_back("beh");
    return names;
}

void checkDatasetEntries(int root, const std::string &rootPath, const std::string &participant,
                         const std::string &session) {
    std::vector<std::string> fileNames{"dataset_description.json", "participants.json",
                                       "participants.tsv", ".bidsignore"};
    fileNames.insert(fileNames.end(), std::begin(readmeNames), std::end(readmeNames));
    try {
        for (const std::string &name : fileNames)
            files::checkEntryAt(root, name, files::Entry::File, joinPath(rootPath, name));
        files::checkEntryAt(root, "sub-" + participant, files::Entry::Folder,
                            joinPath(rootPath, "sub-" + participant));
    } catch (const files::FileError &error) {
        throwRecordError(error);
    }
    // A record version 1.0 began flat in the records folder.
    checkRecordEntries(root, rootPath, recordStem(participant, session));
}

void checkRecordEntries(int folder, const std::string &folderPath, const std::string &stem) {
    try {
        for (const std::string &name :
             {stem + ".tsv", stem + ".json", stem + std::string(fragmentsSuffix)})
            files::checkEntryAt(folder, name, files::Entry::File, joinPath(folderPath, name));
    } catch (const files::FileError &error) {
        throwRecordError(error);
    }
}

std::vector<std::string> writeDatasetFiles(int root, const std::string &rootPath,
                                           const DatasetProgram &program) {
    std::vector<std::string> created;
    auto create = [&](const std::string &name, const std::string &content) {
        if (exists(root, name))
            return;
        writeWholeFile(root, rootPath, name, content);
        created.push_back(name);
    };
    try {
        create("dataset_description.json", descriptionJson(program));
        // Validators refuse a second README of another extension.
        bool hasReadme = false;
        for (const char *name : readmeNames)
            hasReadme = hasReadme || exists(root, name);
        if (!hasReadme)
            create("README", readme(program));
        create("participants.json", participantsJson());

        const std::string ignorePattern = "*" + std::string(fragmentsSuffix);
        if (!exists(root, ".bidsignore")) {
            create(".bidsignore", ignorePattern + "\n");
        } else {
            std::string ignore = readAll(root, ".bidsignore", joinPath(rootPath, ".bidsignore"));
            if (!hasLine(ignore, ignorePattern)) {
                if (!ignore.empty() && ignore.back() != '\n')
                    ignore += '\n';
                writeWholeFile(root, rootPath, ".bidsignore", ignore + ignorePattern + "\n");
            }
        }
    } catch (const RecordError &) {
        removeDatasetFiles(root, created);
        throw;
    }
    return created;
}

void removeDatasetFiles(int root, const std::vector<std::string> &names) {
    for (const std::string &name : names)
        ::unlinkat(root, name.c_str(), 0);
}

} // namespace ombrevast::record
