#pragma once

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

// `folder` + "/" + `name`, without doubling a slash.
std::string joinPath(const std::string &folder, const std::string &name);

// The bytes of a file of the records folder; throws RecordError naming the
// file and the reason.
std::string readWholeFile(const std::string &path);

// Writes a whole file of the records folder with the program's atomic writer;
// throws RecordError naming the file and the reason.
void writeWholeFile(const std::string &folder, const std::string &name, std::string_view content);

} // namespace ombrevast::record
