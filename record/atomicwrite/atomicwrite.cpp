#include "record/atomicwrite/atomicwrite.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::files {

namespace {

// "<what> <path>: <the system's reason for errnum>".
WriteError writeError(const char *what, const std::filesystem::path &path, int errnum) {
    // strerror_r's GNU form may return a static string instead of filling the buffer.
    char buffer[256] = {};
    return WriteError(std::string(what) + ' ' + path.string() + ": " +
                          ::strerror_r(errnum, buffer, sizeof buffer),
                      std::strcmp(what, "cannot write") != 0, errnum);
}

int writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Flushes the folder's entries, so that a rename into it survives a power cut.
int syncFolder(const std::filesystem::path &folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return error;
}

} // namespace

void writeFileAtomically(const std::filesystem::path &path, std::string_view content) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw writeError("cannot write", path, errno);
    int error = writeAll(fd, content);
    if (error == 0 && ::fchmod(fd, 0644) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw writeError("cannot write", path, error);
    }
    if (const int folderError = syncFolder(folder); folderError != 0)
        throw writeError("cannot flush the folder of", path, folderError);
}

void writeFileAtomically(const std::filesystem::path &path, std::span<const std::uint8_t> bytes) {
    writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

} // namespace ombrevast::files
