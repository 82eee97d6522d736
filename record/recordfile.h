#pragma once

#include "record/message.h"
#include "record/recordreader.h"

#include "files/descriptor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombrevast::record {

// The open record file: opened for appending only, locked against a second
// writer, and never truncated below its whole lines: only an unfinished last
// line is taken out, into the fragments file beside it.
//
// Opening checks the file first and changes nothing; prepare() then makes it
// ready for rows. Between the two the caller can still give up (a sidecar
// that cannot be written) and discard() a file it created.
class RecordFile {
public:
    // How the file stood when it was opened.
    enum class Found {
        Created,        // it did not exist
        Complete,       // the header and whole rows, ending in a newline
        PartialHeader,  // empty, or a beginning of the header only: the rest is appended
        PartialLastRow, // the last line is a row cut short: prepare() moves it out
        // The last line is a whole row that lacks only its newline: prepare()
        // adds the newline, and the row stays.
        LastRowWithoutNewline,
    };

    // Opens or creates the file at `path` for appending. Throws RecordError
    // naming the path: the system's reason when it cannot be opened or
    // locked, or that its first line is not `header` (a file of another
    // program or another version, which is never written to).
    // A file that begins with `earlierHeader` instead (a record of an
    // earlier version) is taken too and goes on in its columns.
    //
    // The file is opened relative to `folder`, its folder open as a
    // descriptor, and never through a link: a link, FIFO, device or folder
    // of its name is refused, naming it.
    RecordFile(int folder, const std::string &path, std::string header,
               std::string earlierHeader = {});
    // The same, its folder opened by its path.
    RecordFile(const std::string &path, std::string header, std::string earlierHeader = {});
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;
    ~RecordFile();

    // Makes the file end in a whole line and flushes a new file to the disk:
    // appends the header or the rest of it, or moves an unfinished last line
    // to the fragments file (saved there, and on the disk, before the record
    // is cut back to its last newline), noting `launch` as the launch that
    // found it. Throws RecordError.
    void prepare(std::string_view launch = {});
    // Closes and removes a file that this object created. For a failed start.
    void discard();

    // The whole lines of the file, without their newlines, as they stand
    // now. Throws RecordError.
    std::vector<std::string> lines() const;

    // One write() of the whole line. If the system takes only part of it, or
    // fails, the file is cut back to its size before, so it never holds a
    // part of a row. Returns an empty message, or why the line is not in the
    // file.
    Message appendLine(std::string_view line);
    // fdatasync(); returns 0 or the error number. Safe beside appendLine on
    // another thread.
    int sync() const;

    const std::string &path() const { return m_path; }
    Found found() const { return m_found; }
    // What the file held when it was opened.
    const RecordContents &contents() const { return m_contents; }
    // The header of the file: this version's, or the earlier one it began with.
    const std::string &header() const { return m_header; }
    // How many columns each row of the file has.
    std::size_t columnCount() const;
    // The size of the file: every byte of it a whole line.
    std::uint64_t size() const { return m_size; }

private:
    RecordFile(files::Descriptor folder, const std::string &path, std::string header,
               std::string earlierHeader);
    void open(std::string earlierHeader);
    void openFile();
    void lockFile();
    bool readHeader(std::string earlierHeader);
    void readContents();
    [[noreturn]] void fail(const Message &message);

    files::Descriptor m_folder;
    std::string m_path;
    std::string m_name;
    std::string m_header;
    int m_fd = -1;
    Found m_found = Found::Created;
    RecordContents m_contents;
    std::uint64_t m_size = 0;
    void moveUnfinishedLine(std::string_view launch);

    // What prepare() appends.
    std::string m_completion;
    // A cut-back that failed: the file may hold part of a row past m_size,
    // and nothing more may be appended until it is cut back.
    bool m_partialTail = false;
};

} // namespace ombrevast::record
