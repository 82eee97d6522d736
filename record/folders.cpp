#include "record/folders.h"

#include "record/recorderror.h"

#include "files/atomicwrite.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {

CreatedFolders::CreatedFolders(const std::string &path) {
    if (path.empty())
        throw RecordError("the records folder is empty: give a folder");
    // Each prefix ending before a slash, then the whole path.
    std::vector<std::string> prefixes;
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/' && path[i - 1] != '/')
            prefixes.push_back(path.substr(0, i));
    prefixes.push_back(path);

    for (const std::string &prefix : prefixes) {
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                const std::string what = prefix == path ? "the records folder" : "the folder";
                undo();
                throw RecordError(systemMessage("cannot use " + what, prefix, ENOTDIR));
            }
            continue;
        }
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            const int error = errno;
            undo();
            throw RecordError(systemMessage("cannot create the folder", prefix, error));
        }
        m_made.push_back(prefix);
    }
}

CreatedFolders::~CreatedFolders() {
    undo();
}

void CreatedFolders::undo() {
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
        ::rmdir(it->c_str());
    m_made.clear();
}

std::string joinPath(const std::string &folder, const std::string &name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

void writeWholeFile(const std::string &folder, const std::string &name, std::string_view content) {
    try {
        files::writeFileAtomically(joinPath(folder, name), content);
    } catch (const files::WriteError &error) {
        throw RecordError(error.what());
    }
}

} // namespace ombrevast::record
