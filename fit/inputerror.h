#pragma once

#include "fit/message.h"

#include <stdexcept>
#include <string>

namespace ombrevast::fit {

// A fault in an input file, with the place it was found. Line 0 means the
// file as a whole (it could not be opened, or it holds no data). what() is
// the English, "file:line: fault".
class InputError : public std::runtime_error {
public:
    InputError(std::string file, int line, Message fault)
        : std::runtime_error(format(file, line, fault.english()))
        , m_file(std::move(file))
        , m_line(line)
        , m_fault(std::move(fault)) {}

    const std::string &file() const { return m_file; }
    int line() const { return m_line; }
    // The fault alone, without the file and line.
    const Message &fault() const { return m_fault; }

private:
    static std::string format(const std::string &file, int line, const std::string &message) {
        return line > 0 ? file + ":" + std::to_string(line) + ": " + message
                        : file + ": " + message;
    }

    std::string m_file;
    int m_line;
    Message m_fault;
};

} // namespace ombrevast::fit
