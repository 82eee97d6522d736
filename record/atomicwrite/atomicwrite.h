#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// The one way this program's code and its build tools write a whole file.
// Plain C++ and POSIX, no Qt: the record and the picture tools link it alike.
namespace ombrevast::files {

// A file that could not be written: what() is "cannot write <path>: <reason>"
// or, once the file is in place, "cannot flush the folder of <path>: <reason>".
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string &what, bool folderFlush, int errnum)
        : std::runtime_error(what)
        , m_folderFlush(folderFlush)
        , m_errnum(errnum) {}

    // Whether the file was in place and only its folder's flush failed.
    bool folderFlush() const { return m_folderFlush; }
    // The system's reason.
    int errnum() const { return m_errnum; }

private:
    bool m_folderFlush;
    int m_errnum;
};

// Writes `content` to `path` so that the file is either absent or old, or
// whole and new, whatever happens on the way, a power cut included: a
// temporary file in the same folder, flushed to the disk, renamed over the
// name, then the folder flushed so that the rename itself lasts. The file is
// readable by all and writable by its owner (0644). Throws WriteError naming
// the file and the reason; the temporary file is gone either way.
void writeFileAtomically(const std::filesystem::path &path, std::string_view content);
void writeFileAtomically(const std::filesystem::path &path, std::span<const std::uint8_t> bytes);

} // namespace ombrevast::files
