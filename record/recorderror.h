#pragma once

#include "record/message.h"

#include "files/fault.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace ombrevast::record {

// A record that cannot be started: message() says what was being done, with
// what and why, as a value that each language words in its own way; what()
// is its English.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(Message message)
        : std::runtime_error(message.english())
        , m_message(std::move(message)) {}
    // A message that is English text alone, shown as it is in every language.
    explicit RecordError(const std::string &english)
        : RecordError(Message{english, {}, 0}) {}

    const Message &message() const { return m_message; }

private:
    Message m_message;
};

// A fault of files/ as a message of the record: what was being done, the
// path and the system's reason, or the entry of the wrong kind found.
Message faultMessage(const files::Fault &fault);
// The same, with the system's reason said after `systemWording` (a path
// as %1): for a file the record names ("cannot open the record file %1").
Message faultMessage(const files::Fault &fault, Wording systemWording);

} // namespace ombrevast::record
