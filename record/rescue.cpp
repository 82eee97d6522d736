/*
 * Keeps answer rows that could not reach the record in a rescue file outside the records folder,
 * and finds them again at a later launch. The file name hashes the whole RescueKey, so a later
 * launch with the same key looks for the same name in each of rescueFolders(). RescueFile opens
 * nothing until its first append(), which picks a folder, writes a '#' heading and then appends
 * flushed rows. findRescues() reads those rows back, and remove() or removeRescue() deletes the
 * file once the record has them.
 */
#include "record/rescue.h"

#include "record/folders.h"
#include "record/recorderror.h"

#include "files/beneath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ombrevast::record {

namespace {

constexpr const char *programFolder = "ombrevast-lab";

// Returns the variable's value only when it is an absolute path; unset or relative gives an empty
// string, which rescueFolders() treats as absent.
std::string environment(const char *name) {
    const char *value = std::getenv(name);
    // The XDG base directory rules ignore a relative path.
    return value && value[0] == '/' ? value : "";
}

// FNV-1a, 64 bits: the same digits from every build, unlike std::hash.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3u;
    }
    return hash;
}

// The device of `path`, or of the nearest folder above it that exists.
std::uint64_t deviceOf(std::string path) {
    // Each pass drops the last component: for a missing "/a/b/c" it tries "/a/b", then "/a", then
    // "/". A path with no slash, or "/" itself failing, gives 0.
    for (;;) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            return info.st_dev;
        const auto slash = path.rfind('/');
        if (slash == std::string::npos || path.size() <= 1)
            return 0;
        path.resize(slash == 0 ? 1 : slash);
    }
}

// Makes `path` and its missing parents, private to the user (mode 0700).
bool makeFolders(const std::string &path) {
    // i starts at 1 so the leading '/' makes no empty mkdir. Each prefix that ends before a '/',
    // and then the whole path, is made in turn, and one that already exists (EEXIST) is passed
    // over. For "/tmp" this is one mkdir that fails with EEXIST and returns true.
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            if (::mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST)
                return false;
    return true;
}

std::string heading(const RescueKey &key, const std::string &recordPath) {
    return "# ombrevast-lab: answers that could not be written to " + recordPath +
           " (records folder " + key.recordsFolder + ", device " + std::to_string(key.device) +
           ", inode " + std::to_string(key.inode) + ", participant " + key.participant +
           ", session " + (key.session.empty() ? "none" : key.session) +
           "); the next launch of the same participant and session in the same records folder "
           "adds those the record lacks to it and removes this file\n";
}

} // namespace

std::vector<std::string> rescueFolders() {
    std::vector<std::string> folders;
    std::string state = environment("XDG_STATE_HOME");
    if (state.empty() && !environment("HOME").empty())
        state = joinPath(environment("HOME"), ".local/state");
    if (!state.empty())
        folders.push_back(joinPath(state, programFolder));
    const std::string temp = environment("TMPDIR");
    folders.push_back(temp.empty() ? "/tmp" : temp);
    return folders;
}

std::string rescueFileName(const RescueKey &key) {
    std::string whole = key.recordsFolder;
    // NUL bytes go between the parts, so participant "ab" with session "c" hashes differently from
    // "a" with "bc".
    for (const std::string &part :
         {std::to_string(key.device), std::to_string(key.inode), key.participant, key.session})
        (whole += '\0') += part;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(fnv1a(whole)));
    std::string stem = "sub-" + key.participant;
    if (!key.session.empty())
        stem += "_ses-" + key.session;
    return "ombrevast-lab-rescue_" + stem + "_" + digits + ".tsv";
}

RescueFile::RescueFile(RescueKey key, std::string recordPath)
    : m_key(std::move(key))
    , m_recordPath(std::move(recordPath))
    , m_name(rescueFileName(m_key)) {}

namespace {

// The system's reason errno gives now, after `wording`.
[[noreturn]] void failWith(Wording wording, const std::string &path) {
    // errno is copied first because building the message may run calls that change it.
    const int error = errno;
    throw RecordError(messageOf(wording, {path}, error));
}

} // namespace

Message RescueFile::open() {
    // Folders on a device other than the records folder's come first, then those on the same
    // device, each group in rescueFolders() order. Rows then avoid the record's file system when
    // another is available, and same-device folders remain a last resort.
    std::vector<std::string> order;
    for (const std::string &folder : rescueFolders())
        if (deviceOf(folder) != m_key.device)
            order.push_back(folder);
    for (const std::string &folder : rescueFolders())
        if (deviceOf(folder) == m_key.device)
            order.push_back(folder);
    // Each failed folder replaces this with its own message, so the caller learns why the last
    // folder tried failed.
    Message problem = messageOf(Wording::NoRescueFolder);
    for (const std::string &folder : order) {
        const std::string path = joinPath(folder, m_name);
        try {
            if (!makeFolders(folder))
                failWith(Wording::CreateFolder, folder);
            files::Descriptor dir = files::openFolder(folder, folder);
            files::Descriptor file =
                files::openFileAt(dir.get(), m_name, O_WRONLY | O_APPEND | O_CREAT,
                                  files::Operation::Write, path, 0600);
            struct stat info {};
            if (::fstat(file.get(), &info) != 0)
                failWith(Wording::WriteRescue, path);
            // Only a new, empty file gets the heading, so a file reopened by a later launch with
            // the same key keeps its single first line.
            if (info.st_size == 0)
                if (const int error = files::writeAll(file.get(), heading(m_key, m_recordPath));
                    error) {
                    // No empty file stays where no row could go.
                    ::unlinkat(dir.get(), m_name.c_str(), 0);
                    throw RecordError(messageOf(Wording::WriteRescue, {path}, error));
                }
            // Syncing the folder as well as the file lets the new directory entry itself survive a
            // power cut.
            if (::fsync(file.get()) != 0 || files::syncFolder(dir.get()) != 0)
                failWith(Wording::FlushRescue, path);
            m_folder = std::move(dir);
            m_file = std::move(file);
            m_path = path;
            return {};
        } catch (const files::FileError &error) {
            problem = error.fault().operation == files::Operation::Write
                          ? faultMessage(error.fault(), Wording::WriteRescue)
                          : faultMessage(error.fault());
        } catch (const RecordError &error) {
            problem = error.message();
        }
    }
    return problem;
}

Message RescueFile::append(std::string_view rows) {
    if (!m_file.valid())
        if (Message problem = open(); !problem.empty())
            return problem;
    // A partial write is cut back to this offset; -1 from lseek leaves the file as it is.
    const off_t before = ::lseek(m_file.get(), 0, SEEK_END);
    int error = files::writeAll(m_file.get(), rows);
    if (error == 0 && ::fdatasync(m_file.get()) != 0)
        error = errno;
    if (error == 0)
        return {};
    // No part of a row stays for the next launch to take as whole.
    if (before >= 0) [[maybe_unused]]
        const int cut = ::ftruncate(m_file.get(), before);
    return messageOf(Wording::WriteRescue, {m_path}, error);
}

// Does nothing unless this object opened the file. The entry is removed relative to the held
// folder descriptor, so the same folder is used even if the environment changed, and failures are
// ignored.
void RescueFile::remove() {
    if (!m_file.valid())
        return;
    ::unlinkat(m_folder.get(), m_name.c_str(), 0);
    files::syncFolder(m_folder.get());
    m_file.reset();
    m_path.clear();
}

std::vector<FoundRescue> findRescues(const RescueKey &key) {
    std::vector<FoundRescue> found;
    const std::string name = rescueFileName(key);
    for (const std::string &folder : rescueFolders()) {
        const std::string path = joinPath(folder, name);
        std::string text;
        try {
            const files::Descriptor dir = files::openFolder(folder, folder);
            if (files::entryAt(dir.get(), name) == files::Entry::Missing)
                continue;
            text = files::readFileAt(dir.get(), name, path);
        } catch (const files::FileError &) {
            continue;
        }
        FoundRescue rescue;
        rescue.path = path;
        std::size_t start = 0;
        // Only lines ending in a newline count: "# heading\nr1\nr2" gives the single row r1, since
        // r2 has no newline. Heading lines and empty lines are dropped.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            if (text[start] != '#' && end > start)
                rescue.rows.push_back(text.substr(start, end - start));
        found.push_back(std::move(rescue));
    }
    return found;
}

void removeRescue(const std::string &path) {
    ::unlink(path.c_str());
}

} // namespace ombrevast::record
