#pragma once

#include "files/descriptor.h"
#include "files/fault.h"

#include <string>
#include <string_view>

// Files and folders reached only through a folder's descriptor and never
// through a link: a folder handed over (an archive, a shared disk) may hold
// links planted to make a program write into someone else's files. The
// first folder is opened by its path, which may itself be a link the user
// chose; every entry below it is opened relative to its folder with
// O_NOFOLLOW, through openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS
// where the kernel has it. Plain C++ and POSIX.
namespace ombrevast::files {

// The entry `name` of the folder `folder`; Missing also when it cannot be
// looked at (the opening that follows says why).
Entry entryAt(int folder, const std::string &name);

// The folder at `path`, which may be a link. Throws FileError ("cannot open
// the folder <shown>").
Descriptor openFolder(const std::string &path, const std::string &shown);

// The folder `name` of `parent`, made first if missing (mode 0777 before the
// umask). `made` tells whether this call made it. Throws FileError naming
// `shown` when it cannot be made or opened, or when a link, a file or
// anything else but a folder has the name.
Descriptor openOrMakeFolderAt(int parent, const std::string &name, const std::string &shown,
                              bool *made = nullptr);

// The entry `name` of `folder` opened with `flags` (O_CLOEXEC and O_NOFOLLOW
// are added), refusing anything but a regular file: returns the descriptor,
// or an invalid one with errno ENOENT when it is missing and `flags` has no
// O_CREAT. Throws FileError: `operation` and `shown` with the system's
// reason, or the kind of entry found ("cannot use <shown>: it is a FIFO, not
// a file"). A FIFO or a
// device is never opened. With O_CREAT the file may be made (mode `mode`
// before the umask).
Descriptor openFileAt(int folder, const std::string &name, int flags, Operation operation,
                      const std::string &shown, unsigned mode = 0644);

// Throws FileError ("cannot use <shown>: it is a symbolic link, not a file")
// unless `name` in `folder` is missing or a regular file (`expect` File), or
// missing or a folder (`expect` Folder).
void checkEntryAt(int folder, const std::string &name, Entry expect, const std::string &shown);

// The whole of a regular file `name` of `folder`. Throws FileError.
std::string readFileAt(int folder, const std::string &name, const std::string &shown);

// Writes all of `bytes` to `fd`, going on after a partial write(2): 0 or the
// error number (ENOSPC when the system takes nothing without saying why).
int writeAll(int fd, std::string_view bytes);

// fsync(2) of a folder, so that what was made or renamed in it lasts a power
// cut: 0 or the error number.
int syncFolder(int folder);

// `folder` + "/" + `name`, without doubling a slash: the path shown for an entry.
std::string joinPath(std::string_view folder, std::string_view name);

} // namespace ombrevast::files
