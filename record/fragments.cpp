#include "record/fragments.h"

#include "record/folders.h"
#include "record/labels.h"
#include "record/recorderror.h"

#include "files/beneath.h"

#include <cerrno>
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::record {

namespace {

std::string baseName(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string &path) {
    std::string copy = path;
    return ::dirname(copy.data());
}

} // namespace

std::string fragmentsPath(const std::string &recordPath) {
    constexpr std::string_view extension = ".tsv";
    std::string stem = recordPath;
    if (stem.size() >= extension.size() &&
        std::string_view(stem).substr(stem.size() - extension.size()) == extension)
        stem.resize(stem.size() - extension.size());
    return stem + std::string(fragmentsSuffix);
}

void saveFragment(const std::string &recordPath, std::uint64_t offset, std::string_view fragment,
                  std::string_view launch) {
    const std::string folder = folderOf(recordPath);
    const files::Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        throw RecordError(messageOf(Wording::OpenFragments, {fragmentsPath(recordPath)}, errno));
    saveFragment(dir.get(), recordPath, offset, fragment, launch);
}

namespace {

// The part after the launch is the same for every launch that finds this fragment.
std::string foundText(const std::string &recordPath, std::uint64_t offset,
                      std::string_view fragment) {
    std::string found = " found this at byte " + std::to_string(offset) + " of " +
                        baseName(recordPath) +
                        ", the last line, which a power cut had left unfinished, and moved it "
                        "here:\n";
    found += fragment;
    found += '\n';
    return found;
}

struct FragmentsFile {
    files::Descriptor opened;
    bool created = false;
};

FragmentsFile openFragmentsFile(int folder, const std::string &name, const std::string &path) {
    FragmentsFile file;
    try {
        constexpr files::Operation operation = files::Operation::Open;
        file.opened = files::openFileAt(folder, name, O_RDWR | O_APPEND, operation, path);
        if (!file.opened.valid()) {
            file.opened = files::openFileAt(folder, name, O_RDWR | O_APPEND | O_CREAT | O_EXCL,
                                            operation, path, 0644);
            file.created = true;
        }
    } catch (const files::FileError &error) {
        throw RecordError(faultMessage(error.fault(), Wording::OpenFragments));
    }
    return file;
}

bool endsWith(int fd, std::uint64_t size, const std::string &found) {
    if (size < found.size())
        return false;
    std::string tail(found.size(), '\0');
    const ssize_t n =
        ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - found.size()));
    return n == static_cast<ssize_t>(tail.size()) && tail == found;
}

void appendEntry(int folder, const std::string &name, const std::string &path,
                 const FragmentsFile &file, std::uint64_t size, std::string_view entry) {
    const int fd = file.opened.get();
    std::string_view rest = entry;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // No half entry stays behind for the next launch to read as
            // whole; if the cut fails too, the entry's own first line
            // still says where it begins.
            if (file.created) {
                ::unlinkat(folder, name.c_str(), 0);
            } else {
                [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(size));
            }
            throw RecordError(messageOf(Wording::WriteFragments, {path}, error));
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

void saveFragment(int folder, const std::string &recordPath, std::uint64_t offset,
                  std::string_view fragment, std::string_view launch) {
    const std::string path = fragmentsPath(recordPath);
    const std::string name = baseName(path);
    const std::string found = foundText(recordPath, offset, fragment);
    const std::string entry = "The launch of " + std::string(launch) + found;

    const FragmentsFile file = openFragmentsFile(folder, name, path);
    const int fd = file.opened.get();
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw RecordError(messageOf(Wording::ReadFragments, {path}, errno));
    const auto size = static_cast<std::uint64_t>(info.st_size);

    if (!endsWith(fd, size, found))
        appendEntry(folder, name, path, file, size, entry);
    if (::fsync(fd) != 0)
        throw RecordError(messageOf(Wording::FlushFragments, {path}, errno));
    if (file.created)
        if (const int error = files::syncFolder(folder); error != 0)
            throw RecordError(messageOf(Wording::FlushFolderOf, {path}, error));
}

} // namespace ombrevast::record
