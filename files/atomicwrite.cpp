/*
 * Replaces a file's whole content so that either the old file or the complete new one is left. The
 * bytes go to a freshly made hidden temporary file beside it, which is written, set to 0644,
 * flushed, closed and renamed over the name, and then the folder itself is flushed. All opening
 * goes through beneath.h, relative to the folder's descriptor. Errors are collected as a single
 * errno (the first one met) and thrown as a WriteError naming the path the caller shows.
 */
#include "files/atomicwrite.h"

#include "files/beneath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrevast::files {

namespace {

// ".<name>.<8 random hex digits>", hidden beside the file.
std::string temporaryName(const std::string &name) {
    // If getrandom fails or gives fewer bytes, a value derived from the process id is used
    // instead.
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
        random = static_cast<std::uint32_t>(::getpid()) * 2654435761u;
    // ".%08x" is 9 characters plus the terminator, well within 16. For example, name "a.json" with
    // 0x1f gives ".a.json.0000001f".
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", random);
    return "." + name + suffix;
}

// A new temporary file beside `name`; its name in `temporary`.
Descriptor makeTemporary(int folder, const std::string &name, const std::string &shown,
                         std::string &temporary) {
    // O_EXCL makes the open fail rather than reuse an existing entry. On EEXIST a new name is
    // tried, 17 tries in all (attempts 0 to 16), and then the error is rethrown. Any other error
    // is rethrown at once.
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryName(name);
        try {
            // Made 0600 while it is only partly written; fchmod widens it once the content is
            // complete.
            return openFileAt(folder, temporary, O_WRONLY | O_CREAT | O_EXCL, Operation::Write,
                              shown, 0600);
        } catch (const FileError &error) {
            if (error.fault().errnum != EEXIST || attempt == 16)
                throw;
        }
    }
}

} // namespace

void writeFileAtomicallyAt(int folder, const std::string &name, std::string_view content,
                           const std::string &shown) {
    checkEntryAt(folder, name, Entry::File, shown);
    std::string temporary;
    Descriptor file = makeTemporary(folder, name, shown, temporary);
    // Each later step runs only while error is still 0, so the first failure is the one reported.
    int error = writeAll(file.get(), content);
    // Unlike the creation mode, fchmod is not reduced by the umask, so the file ends up exactly
    // 0644.
    if (error == 0 && ::fchmod(file.get(), 0644) != 0)
        error = errno;
    // The data is flushed before the rename, so the name never points at a file whose content has
    // not reached the disk.
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    // close runs even after an earlier error. release() hands it the descriptor so the Descriptor
    // does not close it again, and close's own error counts only if nothing failed before.
    if (::close(file.release()) != 0 && error == 0)
        error = errno;
    Operation failed = Operation::Write;
    // A link planted since the look above is replaced, never followed.
    if (error == 0 && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        error = errno;
        failed = Operation::Rename;
    }
    // On any failure the temporary file is removed and the existing file, if there is one, is left
    // as it was.
    if (error != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        throw WriteError(systemFault(failed, shown, error));
    }
    // By now the new file is in place, so a failed folder flush is reported under its own
    // operation and nothing is removed.
    if (const int folderError = syncFolder(folder); folderError != 0)
        throw WriteError(systemFault(Operation::FlushFolder, shown, folderError));
}

void writeFileAtomically(const std::filesystem::path &path, std::string_view content) {
    // A bare name is written in the current folder.
    const std::filesystem::path folderPath =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The folder is opened by its path, which may be a link; only the entry inside it is opened
    // without following links.
    const Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        throw WriteError(systemFault(Operation::Write, path.string(), errno));
    writeFileAtomicallyAt(folder.get(), path.filename().string(), content, path.string());
}

void writeFileAtomically(const std::filesystem::path &path, std::span<const std::uint8_t> bytes) {
    // The same bytes viewed as characters, without a copy.
    writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

} // namespace ombrevast::files
