/*
 * Builds Fault values and words them in English. systemFault records an errno met while doing an
 * operation, and wrongKindFault records an entry of the wrong kind. describe picks between the two
 * sentence forms by wrongKind(), and FileError carries both the message and the Fault it came
 * from.
 */
#include "files/fault.h"

#include <cstring>
#include <utility>

namespace ombrevast::files {

namespace {

const char *englishOperation(Operation operation) {
    switch (operation) {
    case Operation::Use:
        return "cannot use";
    case Operation::Open:
        return "cannot open";
    case Operation::Read:
        return "cannot read";
    case Operation::Write:
        return "cannot write";
    case Operation::Rename:
        return "cannot put in place the new copy of";
    case Operation::OpenFolder:
        return "cannot open the folder";
    case Operation::CreateFolder:
        return "cannot create the folder";
    case Operation::FlushFolder:
        return "cannot flush the folder of";
    }
    // Reached only for a value outside the listed operations, where the generic wording stands.
    return "cannot use";
}

} // namespace

Fault systemFault(Operation operation, std::string path, int errnum) {
    Fault fault;
    fault.operation = operation;
    fault.path = std::move(path);
    fault.errnum = errnum;
    return fault;
}

// operation stays Use and errnum stays 0; a found kind other than Missing is what marks the fault
// as wrong-kind.
Fault wrongKindFault(std::string path, Entry found, Entry expected) {
    Fault fault;
    fault.path = std::move(path);
    fault.found = found;
    fault.expected = expected;
    return fault;
}

const char *entryName(Entry entry) {
    switch (entry) {
    case Entry::Missing:
        return "missing";
    case Entry::File:
        return "a file";
    case Entry::Folder:
        return "a folder";
    case Entry::Link:
        return "a symbolic link";
    case Entry::Fifo:
        return "a FIFO";
    case Entry::Device:
        return "a device";
    case Entry::Socket:
        return "a socket";
    }
    // Empty for a value outside the enumeration.
    return "";
}

std::string describe(const Fault &fault) {
    if (fault.wrongKind())
        return "cannot use " + fault.path + ": it is " + entryName(fault.found) + ", not " +
               entryName(fault.expected);
    // For example, Operation::Rename with ENOSPC gives "cannot put in place the new copy of
    // <path>: " followed by the system's text.
    std::string message = std::string(englishOperation(fault.operation)) + ' ' + fault.path + ": ";
    // strerror_r's GNU form may return a static string instead of filling the buffer.
    char buffer[256] = {};
    return message + ::strerror_r(fault.errnum, buffer, sizeof buffer);
}

// The base class is initialised before the member, so describe reads fault before it is moved into
// m_fault.
FileError::FileError(Fault fault)
    : std::runtime_error(describe(fault))
    , m_fault(std::move(fault)) {}

} // namespace ombrevast::files
