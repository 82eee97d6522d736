#include "record/folders.h"

#include "record/recorderror.h"

#include "record/atomicwrite/atomicwrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {

CreatedFolders::CreatedFolders(const std::string &path) {
    if (path.empty())
        throw RecordError(messageOf(Wording::RecordsFolderEmpty));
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
                undo();
                throw RecordError(
                    messageOf(prefix == path ? Wording::UseRecordsFolder : Wording::UseFolder,
                              {prefix}, ENOTDIR));
            }
            continue;
        }
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            const int error = errno;
            undo();
            throw RecordError(messageOf(Wording::CreateFolder, {prefix}, error));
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

std::string readWholeFile(const std::string &path) {
    // read(2) rather than a stream, whose buffer throws on a folder's EISDIR.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw RecordError(messageOf(Wording::ReadFile, {path}, errno));
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw RecordError(messageOf(Wording::ReadFile, {path}, error));
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

void writeWholeFile(const std::string &folder, const std::string &name, std::string_view content) {
    try {
        files::writeFileAtomically(joinPath(folder, name), content);
    } catch (const files::WriteError &error) {
        throw RecordError(
            messageOf(error.folderFlush() ? Wording::FlushFolderOf : Wording::WriteFile,
                      {joinPath(folder, name)}, error.errnum()));
    }
}

} // namespace ombrevast::record
