#pragma once

#include "files/descriptor.h"

#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::record {

// The records folder, made with every missing parent, and unmade again if
// the record cannot be started after all, so that a failed start leaves
// nothing behind.
class CreatedFolders {
public:
    // Makes `path` and its missing parents. Throws RecordError naming the
    // folder that could not be made (or that is not a folder) and the reason.
    explicit CreatedFolders(const std::string &path);
    CreatedFolders(const CreatedFolders &) = delete;
    CreatedFolders &operator=(const CreatedFolders &) = delete;
    // Removes the folders it made, newest first, unless kept.
    ~CreatedFolders();

    // The start went through: the folders stay.
    void keep() { m_made.clear(); }

private:
    void undo();

    std::vector<std::string> m_made;
};

// The records folder open as a descriptor (its path may be a link the
// experimenter chose), and the folders of a record below it, each made and
// entered relative to the one above with O_NOFOLLOW, so that a link planted
// anywhere in the dataset is refused rather than followed. What it made goes
// again unless kept.
class DatasetFolders {
public:
    // Makes the records folder and its parents if missing (by its path),
    // and opens it. Throws RecordError.
    explicit DatasetFolders(const std::string &root);
    DatasetFolders(const DatasetFolders &) = delete;
    DatasetFolders &operator=(const DatasetFolders &) = delete;
    ~DatasetFolders();

    // Enters `names` below the records folder, one inside the other, making
    // those missing. Throws RecordError naming the folder: the system's
    // reason, or what is there instead of a folder (a link, a file ...).
    void enter(const std::vector<std::string> &names);
    void keep();

    int root() const { return m_folders.front().get(); }
    const std::string &rootPath() const { return m_paths.front(); }
    // The innermost folder entered (the records folder before enter()).
    int inner() const { return m_folders.back().get(); }
    const std::string &innerPath() const { return m_paths.back(); }

private:
    CreatedFolders m_parents;
    std::vector<files::Descriptor> m_folders;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_names;
    std::vector<bool> m_made;
    bool m_kept = false;
};

// `folder` + "/" + `name`, without doubling a slash.
std::string joinPath(const std::string &folder, const std::string &name);

// Writes the whole file `name` of the folder open as `folder` (shown as
// `folderPath`) with the program's atomic writer; throws RecordError naming
// the file and the reason.
void writeWholeFile(int folder, const std::string &folderPath, const std::string &name,
                    std::string_view content);

// RecordError from a fault of files/.
[[noreturn]] void throwRecordError(const std::exception &fault);

// The bytes of the file at `path`, read only (for a look before the record
// opens); throws RecordError naming the file and the reason.
std::string readWholeFile(const std::string &path);

} // namespace ombrevast::record
