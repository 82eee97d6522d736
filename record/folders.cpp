#include "record/folders.h"

#include "record/recorderror.h"

#include "files/atomicwrite.h"
#include "files/beneath.h"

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

DatasetFolders::DatasetFolders(const std::string &root)
    : m_parents(root) {
    try {
        m_folders.push_back(files::openFolder(root, root));
    } catch (const files::FileError &error) {
        throwRecordError(error);
    }
    m_paths.push_back(root);
    m_names.emplace_back();
    m_made.push_back(false);
}

DatasetFolders::~DatasetFolders() {
    if (m_kept)
        return;
    for (std::size_t i = m_folders.size(); i-- > 1;)
        if (m_made[i])
            ::unlinkat(m_folders[i - 1].get(), m_names[i].c_str(), AT_REMOVEDIR);
}

void DatasetFolders::enter(const std::vector<std::string> &names) {
    for (const std::string &name : names) {
        const std::string path = joinPath(m_paths.back(), name);
        bool made = false;
        try {
            m_folders.push_back(files::openOrMakeFolderAt(inner(), name, path, &made));
        } catch (const files::FileError &error) {
            throwRecordError(error);
        }
        m_paths.push_back(path);
        m_names.push_back(name);
        m_made.push_back(made);
    }
}

void DatasetFolders::keep() {
    m_kept = true;
    m_parents.keep();
}

std::string joinPath(const std::string &folder, const std::string &name) {
    return files::joinPath(folder, name);
}

void writeWholeFile(int folder, const std::string &folderPath, const std::string &name,
                    std::string_view content) {
    try {
        files::writeFileAtomicallyAt(folder, name, content, joinPath(folderPath, name));
    } catch (const files::FileError &error) {
        throwRecordError(error);
    }
}

void throwRecordError(const std::exception &fault) {
    if (const auto *file = dynamic_cast<const files::FileError *>(&fault))
        throw RecordError(faultMessage(file->fault()));
    throw RecordError(fault.what());
}

std::string readWholeFile(const std::string &path) {
    // read(2) rather than a stream, whose buffer throws on a folder's EISDIR;
    // never through a link at the end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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

} // namespace ombrevast::record
