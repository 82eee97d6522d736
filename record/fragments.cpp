#include "record/fragments.h"

#include "record/labels.h"
#include "record/recorderror.h"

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

// Closes the file on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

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
    const std::string path = fragmentsPath(recordPath);
    // The part after the launch is the same for every launch that finds this fragment.
    std::string found = " found this at byte " + std::to_string(offset) + " of " +
                        baseName(recordPath) +
                        ", the last line, which a power cut had left unfinished, and moved it "
                        "here:\n";
    found += fragment;
    found += '\n';
    const std::string entry = "The launch of " + std::string(launch) + found;

    Descriptor file;
    file.fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    bool created = false;
    if (file.fd < 0 && errno == ENOENT) {
        file.fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_CREAT | O_EXCL, 0644);
        created = true;
    }
    if (file.fd < 0)
        throw RecordError(systemMessage("cannot open the fragments file", path, errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw RecordError(systemMessage("cannot read the fragments file", path, errno));
    const auto size = static_cast<std::uint64_t>(info.st_size);

    bool saved = false;
    if (size >= found.size()) {
        std::string tail(found.size(), '\0');
        const ssize_t n =
            ::pread(file.fd, tail.data(), tail.size(), static_cast<off_t>(size - found.size()));
        saved = n == static_cast<ssize_t>(tail.size()) && tail == found;
    }
    if (!saved) {
        std::string_view rest = entry;
        while (!rest.empty()) {
            const ssize_t n = ::write(file.fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : ENOSPC;
                // No half entry stays behind for the next launch to read as
                // whole; if the cut fails too, the entry's own first line
                // still says where it begins.
                if (created) {
                    ::unlink(path.c_str());
                } else {
                    [[maybe_unused]] const int cut = ::ftruncate(file.fd, static_cast<off_t>(size));
                }
                throw RecordError(systemMessage("cannot write to the fragments file", path, error));
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    if (::fsync(file.fd) != 0)
        throw RecordError(systemMessage("cannot flush the fragments file", path, errno));
    if (!created)
        return;
    const std::string folder = folderOf(path);
    Descriptor dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        throw RecordError(systemMessage("cannot flush the folder of", path, errno));
}

} // namespace ombrevast::record
