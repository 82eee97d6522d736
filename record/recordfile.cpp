/*
 * Opens or creates one record file, locks it, checks its header and appends whole lines to it.
 * open() runs openFile, lockFile, readHeader and readContents in that order. Each failure goes
 * through fail(), which deletes the file only if this launch created it. m_found records the state
 * the file was found in, and m_completion holds the bytes (the rest of the header, or a newline)
 * that prepare() appends before the first row. appendLine keeps m_size equal to the length of the
 * whole lines, cutting back any partial write.
 */
#include "record/recordfile.h"

#include "record/folders.h"
#include "record/fragments.h"
#include "record/recorderror.h"

#include "files/beneath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <libgen.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ombrevast::record {

namespace {

// dirname may change its argument, so it gets a copy. A bare "rec.tsv" gives ".".
std::string folderOf(const std::string &path) {
    std::string copy = path;
    return ::dirname(copy.data());
}

// Reads up to `count` bytes from `offset`; a short read only at the end.
std::string readAt(int fd, std::uint64_t offset, std::size_t count, int &error) {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return {};
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::string baseName(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string printable(std::string_view text) {
    std::string out;
    for (char c : text)
        out += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

} // namespace

RecordFile::RecordFile(const std::string &path, std::string header, std::string earlierHeader)
    : RecordFile(
          files::Descriptor(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          path, std::move(header), std::move(earlierHeader)) {}

RecordFile::RecordFile(int folder, const std::string &path, std::string header,
                       std::string earlierHeader)
    : RecordFile(files::Descriptor(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), path, std::move(header),
                 std::move(earlierHeader)) {}

RecordFile::RecordFile(files::Descriptor folder, const std::string &path, std::string header,
                       std::string earlierHeader)
    : m_folder(std::move(folder))
    , m_path(path)
    , m_name(baseName(path))
    , m_header(std::move(header)) {
    // errno still holds the failure of the open or fcntl in the delegating constructor.
    if (!m_folder.valid())
        throw RecordError(messageOf(Wording::OpenRecordFile, {path}, errno));
    open(std::move(earlierHeader));
}

void RecordFile::open(std::string earlierHeader) {
    openFile();
    lockFile();
    if (readHeader(std::move(earlierHeader)))
        readContents();
}

void RecordFile::openFile() {
    const std::string &path = m_path;
    try {
        constexpr files::Operation operation = files::Operation::Open;
        // An existing file is opened first; an invalid descriptor leads to an O_EXCL creation,
        // which fails rather than taking over a file that appeared in between.
        files::Descriptor file =
            files::openFileAt(m_folder.get(), m_name, O_RDWR | O_APPEND, operation, path);
        m_found = Found::Complete;
        if (!file.valid()) {
            file = files::openFileAt(m_folder.get(), m_name, O_RDWR | O_APPEND | O_CREAT | O_EXCL,
                                     operation, path, 0666);
            m_found = Found::Created;
        }
        m_fd = file.release();
    } catch (const files::FileError &error) {
        throw RecordError(faultMessage(error.fault(), Wording::OpenRecordFile));
    }
}

void RecordFile::fail(const Message &message) {
    discard();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    throw RecordError(message);
}

void RecordFile::lockFile() {
    const std::string &path = m_path;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        fail(messageOf(Wording::ReadRecordFile, {path}, errno));
    if (!S_ISREG(info.st_mode))
        fail(messageOf(Wording::RecordNotRegular, {path}));
    // A second launch for the same participant and session would interleave
    // its rows with ours.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        fail(errno == EWOULDBLOCK ? messageOf(Wording::RecordInUse, {path})
                                  : messageOf(Wording::LockRecordFile, {path}, errno));
    // This size is what readHeader and readContents check the file against.
    m_size = static_cast<std::uint64_t>(info.st_size);
}

// False when the file holds only the start of the header: nothing more to read.
bool RecordFile::readHeader(std::string earlierHeader) {
    const std::string &path = m_path;
    int error = 0;
    const std::string start = readAt(m_fd, 0, m_header.size(), error);
    if (error != 0)
        fail(messageOf(Wording::ReadRecordFile, {path}, error));
    // Example: header "a\tb\n" and file "a\t" give the completion "b\n", with nothing more to
    // read. A new empty file matches at size 0 and keeps Found::Created.
    if (m_size < m_header.size() && start == std::string_view(m_header).substr(0, m_size)) {
        if (m_found != Found::Created)
            m_found = Found::PartialHeader;
        m_completion = m_header.substr(m_size);
        return false;
    }
    // The earlier header is adopted only when the file starts with it, so columnCount follows the
    // file's own columns.
    if (start != m_header && !earlierHeader.empty() && m_size >= earlierHeader.size() &&
        readAt(m_fd, 0, earlierHeader.size(), error) == earlierHeader && error == 0)
        m_header = std::move(earlierHeader);
    else if (start != m_header) {
        const std::string firstLine = start.substr(0, start.find('\n'));
        fail(messageOf(Wording::NotARecord, {path, printable(firstLine)}));
    }
    return true;
}

// The whole file, for the highest run so far and where the whole lines end.
void RecordFile::readContents() {
    const std::string &path = m_path;
    int error = 0;
    RecordReader reader;
    constexpr std::size_t chunk = 1 << 16;
    for (std::uint64_t offset = 0; offset < m_size; offset += chunk) {
        reader.feed(readAt(m_fd, offset, chunk, error));
        if (error != 0)
            fail(messageOf(Wording::ReadRecordFile, {path}, error));
    }
    m_contents = reader.contents();
    // The bytes read must add up to the size seen at lockFile; otherwise the file is reported as
    // changed.
    if (m_contents.wholeSize + m_contents.unfinishedSize != m_size)
        fail(messageOf(Wording::RecordChanged, {path}));
    if (m_contents.unfinishedSize == 0)
        return;
    m_found = Found::PartialLastRow;
    // A row that has all its fields lost only its newline: it stays.
    const std::string last = readAt(m_fd, m_contents.wholeSize,
                                    static_cast<std::size_t>(m_contents.unfinishedSize), error);
    if (error != 0)
        fail(messageOf(Wording::ReadRecordFile, {path}, error));
    // With 3 columns, "1\t2\t3" (2 tabs) lacks only its newline and stays. "1\t2" remains
    // PartialLastRow, and prepare() moves it out.
    if (static_cast<std::size_t>(std::count(last.begin(), last.end(), '\t')) + 1 >= columnCount()) {
        reader.feed("\n");
        m_contents = reader.contents();
        m_found = Found::LastRowWithoutNewline;
        // assign() rather than = "\n": GCC 12 warns falsely of an overlap (-Wrestrict).
        m_completion.assign(1, '\n');
    }
}

RecordFile::~RecordFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void RecordFile::prepare(std::string_view launch) {
    // The order matters: the fragment goes first, then the completion is added, then a new file
    // and its folder are synced.
    if (m_found == Found::PartialLastRow && m_size > m_contents.wholeSize)
        moveUnfinishedLine(launch);
    if (!m_completion.empty()) {
        // Goes through appendLine so that m_size follows.
        const Message problem = appendLine(m_completion);
        if (!problem.empty())
            throw RecordError(problem);
        m_completion.clear();
    }
    if (m_found != Found::Created)
        return;
    // The new file's name and header survive a power cut from here on.
    if (::fsync(m_fd) != 0)
        throw RecordError(messageOf(Wording::FlushRecordFile, {m_path}, errno));
    if (const int error = files::syncFolder(m_folder.get()); error != 0)
        throw RecordError(messageOf(Wording::FlushFolder, {folderOf(m_path)}, error));
}

void RecordFile::moveUnfinishedLine(std::string_view launch) {
    const std::uint64_t whole = m_contents.wholeSize;
    int error = 0;
    const std::string fragment =
        readAt(m_fd, whole, static_cast<std::size_t>(m_size - whole), error);
    if (error != 0)
        throw RecordError(messageOf(Wording::ReadRecordFile, {m_path}, error));
    saveFragment(m_folder.get(), m_path, whole, fragment, launch);
    // The fragment is on the disk; only now may it leave the record.
    if (::ftruncate(m_fd, static_cast<off_t>(whole)) != 0)
        throw RecordError(messageOf(Wording::CutUnfinishedLine, {m_path}, errno));
    m_size = whole;
    if (::fsync(m_fd) != 0)
        throw RecordError(messageOf(Wording::FlushRecordFile, {m_path}, errno));
}

void RecordFile::discard() {
    // Only a file this launch created is removed; an existing record is never deleted here.
    if (m_found == Found::Created && m_fd >= 0) {
        ::unlinkat(m_folder.get(), m_name.c_str(), 0);
        ::close(m_fd);
        m_fd = -1;
    }
}

Message RecordFile::appendLine(std::string_view line) {
    if (m_fd < 0)
        return messageOf(Wording::RecordClosed, {m_path});
    // A partial write that could not be cut back is cut at the next append, before anything else
    // is written.
    if (m_partialTail) {
        if (::ftruncate(m_fd, static_cast<off_t>(m_size)) != 0)
            return messageOf(Wording::CutUnfinishedRow, {m_path}, errno);
        m_partialTail = false;
    }
    ssize_t n = 0;
    // With O_APPEND each write goes to the end; it is retried only after EINTR.
    do
        n = ::write(m_fd, line.data(), line.size());
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(line.size())) {
        m_size += line.size();
        return {};
    }
    // A short write is reported with its counts, for example "12" of "40" bytes; a failed one with
    // its errno.
    const int error = n < 0 ? errno : 0;
    // Cutting back to m_size leaves only whole rows. If that fails, m_partialTail makes the next
    // append try again.
    if (n > 0 && ::ftruncate(m_fd, static_cast<off_t>(m_size)) != 0)
        m_partialTail = true;
    if (error != 0)
        return messageOf(Wording::WriteRecordFile, {m_path}, error);
    return messageOf(Wording::ShortWrite, {m_path, std::to_string(n), std::to_string(line.size())});
}

// Reads from the start until a chunk comes back short; any text after the last newline is not
// returned.
std::vector<std::string> RecordFile::lines() const {
    std::vector<std::string> lines;
    std::string partial;
    constexpr std::size_t chunk = 1 << 16;
    for (std::uint64_t offset = 0;; offset += chunk) {
        int error = 0;
        const std::string bytes = readAt(m_fd, offset, chunk, error);
        if (error != 0)
            throw RecordError(messageOf(Wording::ReadRecordFile, {m_path}, error));
        for (char c : bytes) {
            if (c == '\n')
                lines.push_back(std::exchange(partial, {}));
            else
                partial += c;
        }
        if (bytes.size() < chunk)
            return lines;
    }
}

// The number of tabs plus one, in the header in use, which may be the adopted earlier one.
std::size_t RecordFile::columnCount() const {
    return static_cast<std::size_t>(std::count(m_header.begin(), m_header.end(), '\t')) + 1;
}

int RecordFile::sync() const {
    // After fail() closed the file, a sync reports EBADF.
    if (m_fd < 0)
        return EBADF;
    return ::fdatasync(m_fd) == 0 ? 0 : errno;
}

} // namespace ombrevast::record
