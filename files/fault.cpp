#include "files/fault.h"

#include <cstring>
#include <utility>

namespace ombrevast::files {

Fault systemFault(std::string operation, std::string path, int errnum) {
    Fault fault;
    fault.operation = std::move(operation);
    fault.path = std::move(path);
    fault.errnum = errnum;
    return fault;
}

std::string describe(const Fault &fault) {
    std::string message = fault.operation + ' ' + fault.path + ": ";
    if (!fault.found.empty())
        return message + "it is " + fault.found + ", not " + fault.expected;
    // strerror_r's GNU form may return a static string instead of filling the buffer.
    char buffer[256] = {};
    return message + ::strerror_r(fault.errnum, buffer, sizeof buffer);
}

FileError::FileError(Fault fault)
    : std::runtime_error(describe(fault))
    , m_fault(std::move(fault)) {}

} // namespace ombrevast::files
