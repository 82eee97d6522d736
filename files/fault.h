#pragma once

#include <stdexcept>
#include <string>

// A fault of a file or folder as data: what was being done, to which path,
// and why (the system's error number, or what was found where a file or
// folder belongs). Whoever shows it words it by these values (what() is
// its English); nothing reads the words back.
namespace ombrevast::files {

// What an entry of a folder is, looked at without following a link.
enum class Entry { Missing, File, Folder, Link, Fifo, Device, Socket };

// What was being done when the fault came: one value per thing files/ does.
enum class Operation {
    Use,          // looking at an entry before using it
    Open,         // opening a file
    Read,         // reading a file
    Write,        // making and writing a file (or its temporary copy)
    Rename,       // putting a written copy in place of the file
    OpenFolder,   // opening a folder
    CreateFolder, // making a folder
    FlushFolder,  // flushing the folder of a file just put in place
};

struct Fault {
    Operation operation = Operation::Use;
    std::string path;
    // The system's error number, or 0 when `found` says why.
    int errnum = 0;
    // Or, for an entry of the wrong kind, what is at `path` and what belongs
    // there (Entry::File or Entry::Folder); Missing when errnum says why.
    Entry found = Entry::Missing;
    Entry expected = Entry::Missing;

    bool wrongKind() const { return found != Entry::Missing; }
};

// The system's error `errnum` while doing `operation` to `path`.
Fault systemFault(Operation operation, std::string path, int errnum);

// An entry of the kind `found` at `path`, where `expected` belongs.
Fault wrongKindFault(std::string path, Entry found, Entry expected);

// "a symbolic link", "a FIFO", ...; "a file", "a folder": in English.
const char *entryName(Entry entry);

// In English: "cannot write <path>: <the system's reason>", or for an entry
// of the wrong kind "cannot use <path>: it is a FIFO, not a file".
std::string describe(const Fault &fault);

// A file or folder that could not be opened, made or written.
class FileError : public std::runtime_error {
public:
    explicit FileError(Fault fault);
    const Fault &fault() const { return m_fault; }

private:
    Fault m_fault;
};

} // namespace ombrevast::files
