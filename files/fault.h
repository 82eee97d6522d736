#pragma once

#include <stdexcept>
#include <string>

// A fault of a file or folder as data: what was being done, to which path,
// and why (the system's error number, or what was found where a file or
// folder belongs). One place turns it into a sentence (what()).
namespace ombrevast::files {

struct Fault {
    // "cannot write", "cannot open", "cannot use" ...
    std::string operation;
    std::string path;
    // The system's error number, or 0 when `found` says why.
    int errnum = 0;
    // Or, for an entry of the wrong kind, what is at `path` ("a symbolic
    // link", "a FIFO", "a device", "a socket", "a folder", "a file") and what
    // belongs there ("a file", "a folder").
    std::string found;
    std::string expected;
};

// The system's error `errnum` while doing `operation` to `path`.
Fault systemFault(std::string operation, std::string path, int errnum);

// "<operation> <path>: <the system's reason>", or for an entry of the wrong
// kind "<operation> <path>: it is <found>, not <expected>".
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
