#pragma once

#include "files/fault.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The one way this program's code and its build tools write a whole file.
// Plain C++ and POSIX, no Qt: the record and the picture tools link it alike.
namespace ombrevast::files {

// A file that could not be written: what() is "cannot write <path>: <reason>",
// "cannot use <path>: it is a symbolic link, not a file" or, once the file is
// in place, "cannot flush the folder of <path>: <reason>".
using WriteError = FileError;

// Writes `content` to the entry `name` of the folder open as `folder` so that
// the file is either absent or old, or whole and new, whatever happens on the
// way, a power cut included: a temporary file made beside it (relative to
// the folder's descriptor, never through a link), flushed to the disk,
// renamed over the name, then the folder flushed so that the rename itself
// lasts. The file is readable by all and writable by its owner (0644). An
// entry of that name that is not a regular file (a link, a FIFO, a folder) is
// refused and left as it is. Throws WriteError naming `shown` and the reason;
// the temporary file is gone either way.
void writeFileAtomicallyAt(int folder, const std::string &name, std::string_view content,
                           const std::string &shown);

// The same for a path: its folder is opened by its path, the rest as above.
void writeFileAtomically(const std::filesystem::path &path, std::string_view content);
void writeFileAtomically(const std::filesystem::path &path, std::span<const std::uint8_t> bytes);

} // namespace ombrevast::files
