/*
 * Opens files and folders as entries of an already open folder descriptor, never following a
 * symbolic link at that entry. openBeneath does the opening: it prefers openat2, and once openat2
 * proves unavailable it switches for the rest of the process to openat with O_NOFOLLOW. Each
 * public opener looks at the entry with fstatat first, so that a wrong kind is refused with a
 * clear message. It looks again after a failed opening, so that an entry changed in between is
 * named by its kind rather than by a bare errno. Reading and writing loop over EINTR and partial
 * transfers.
 */
#include "files/beneath.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace ombrevast::files {

namespace {

// Anything not matched above, such as a character or block device, is reported as Device.
Entry entryOf(mode_t mode) {
    if (S_ISREG(mode))
        return Entry::File;
    if (S_ISDIR(mode))
        return Entry::Folder;
    if (S_ISLNK(mode))
        return Entry::Link;
    if (S_ISFIFO(mode))
        return Entry::Fifo;
    if (S_ISSOCK(mode))
        return Entry::Socket;
    return Entry::Device;
}

FileError wrongKind(const std::string &shown, Entry found, Entry expected) {
    return FileError(wrongKindFault(shown, found, expected));
}

// Kernels before 5.6, and sandboxes that filter it, have no openat2; there
// O_NOFOLLOW on every step the program takes does the same.
std::atomic<bool> withoutOpenat2{false};

int openBeneath(int folder, const std::string &name, int flags, unsigned mode) {
    flags |= O_CLOEXEC | O_NOFOLLOW;
    // Relaxed order is enough: the flag only ever goes from false to true, and a thread that
    // misses the change merely tries openat2 once more.
    if (!withoutOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags);
        // openat2 refuses a nonzero mode unless a file is being created, so the mode is passed
        // only with O_CREAT.
        how.mode = (flags & O_CREAT) != 0 ? mode : 0;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        long fd = -1;
        do
            fd = ::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how);
        while (fd < 0 && errno == EINTR);
        // Only ENOSYS and EPERM mean openat2 itself is unavailable. Any other result, success or
        // an error such as a refused link, is the answer, with errno left as the call set it.
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return static_cast<int>(fd);
        withoutOpenat2.store(true, std::memory_order_relaxed);
    }
    int fd = -1;
    do
        fd = ::openat(folder, name.c_str(), flags, static_cast<mode_t>(mode));
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

Entry entryAt(int folder, const std::string &name) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW looks at a link itself, so a link is reported as Link rather than as
    // whatever it points to.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Entry::Missing;
    return entryOf(info.st_mode);
}

Descriptor openFolder(const std::string &path, const std::string &shown) {
    Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        throw FileError(systemFault(Operation::OpenFolder, shown, errno));
    return folder;
}

void checkEntryAt(int folder, const std::string &name, Entry expect, const std::string &shown) {
    const Entry found = entryAt(folder, name);
    // A missing entry passes, since the caller may be about to make it.
    if (found != Entry::Missing && found != expect)
        throw wrongKind(shown, found, expect);
}

Descriptor openOrMakeFolderAt(int parent, const std::string &name, const std::string &shown,
                              bool *made) {
    if (made)
        *made = false;
    checkEntryAt(parent, name, Entry::Folder, shown);
    // EEXIST is accepted because the folder may already exist or have been made meanwhile. Whether
    // the entry really is a folder is settled by the O_DIRECTORY opening below.
    if (::mkdirat(parent, name.c_str(), 0777) == 0) {
        if (made)
            *made = true;
    } else if (errno != EEXIST) {
        throw FileError(systemFault(Operation::CreateFolder, shown, errno));
    }
    Descriptor folder(openBeneath(parent, name, O_RDONLY | O_DIRECTORY, 0));
    if (!folder.valid()) {
        // errno is saved before checkEntryAt, whose fstatat may overwrite it.
        const int error = errno;
        // Looked at again, so that an entry replaced since the first look is reported by its kind;
        // otherwise the saved error is thrown.
        checkEntryAt(parent, name, Entry::Folder, shown);
        throw FileError(systemFault(Operation::OpenFolder, shown, error));
    }
    return folder;
}

Descriptor openFileAt(int folder, const std::string &name, int flags, Operation operation,
                      const std::string &shown, unsigned mode) {
    checkEntryAt(folder, name, Entry::File, shown);
    // Non-blocking, so that a FIFO planted between the look and the opening
    // cannot hold the program; fstat refuses it then.
    Descriptor file(openBeneath(folder, name, flags | O_NONBLOCK, mode));
    if (!file.valid()) {
        const int error = errno;
        checkEntryAt(folder, name, Entry::File, shown);
        // A missing file without O_CREAT is not an error: the invalid descriptor tells the caller.
        if (error == ENOENT && (flags & O_CREAT) == 0)
            return file;
        throw FileError(systemFault(operation, shown, error));
    }
    struct stat info {};
    // fstat checks the object actually opened rather than the name, so a swap between the look and
    // the opening is still caught.
    if (::fstat(file.get(), &info) != 0)
        throw FileError(systemFault(operation, shown, errno));
    if (!S_ISREG(info.st_mode))
        throw wrongKind(shown, entryOf(info.st_mode), Entry::File);
    // O_NONBLOCK is cleared again unless the caller asked for it, so later reads and writes block
    // as usual.
    if ((flags & O_NONBLOCK) == 0)
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::string readFileAt(int folder, const std::string &name, const std::string &shown) {
    const Descriptor file = openFileAt(folder, name, O_RDONLY, Operation::Read, shown);
    // For a whole-file read, a missing file is an error, reported as ENOENT.
    if (!file.valid())
        throw FileError(systemFault(Operation::Read, shown, ENOENT));
    std::string text;
    // Reads in 16 KiB pieces until read returns 0 at end of file; an interrupted read is retried.
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(systemFault(Operation::Read, shown, errno));
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes 0 bytes of a non-empty rest would otherwise loop forever, so it ends
        // the loop as ENOSPC. For example, 10 bytes with a first write of 6 leave 4 bytes for the
        // next call.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int syncFolder(int folder) {
    return ::fsync(folder) == 0 ? 0 : errno;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // "a" and "b" give "a/b", and "a/" and "b" also give "a/b". An empty folder gives just "b",
    // with no leading slash.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path += name;
}

} // namespace ombrevast::files
