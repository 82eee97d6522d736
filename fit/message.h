#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Marks the class whose wordings the translation tools collect: lupdate reads
// it as Q_DECLARE_TR_FUNCTIONS and Message::of as tr (fit/cli's CMakeLists.txt
// gives it the aliases), so every wording is in the context "Message" of the
// fit command's translations. The context is the bare name because lupdate,
// which does not read the standard headers, cannot always tell which
// Message a call names (in a function returning std::string, say) and then
// takes it as written. It adds nothing to the class.
#define OMBREVAST_FIT_MESSAGES(context)

namespace ombrevast::fit {

// A message for a person: its English wording, with %1, %2 ... where the
// arguments go (file names, numbers, column names: never translated). The
// wording is also the key of its translation: the command shows a message
// in the experimenter's language, the JSON and TSV reports in English.
struct Message {
    OMBREVAST_FIT_MESSAGES(Message)

    std::string wording;
    std::vector<std::string> arguments;

    // Every message is made here, so that its wording can be found and translated.
    static Message of(const char *wording, std::vector<std::string> arguments = {}) {
        return {wording, std::move(arguments)};
    }

    bool empty() const { return wording.empty(); }
    // The wording with its arguments in place.
    std::string english() const;

    bool operator==(const Message &) const = default;
};

// `wording` with %1 ... %9 replaced by `arguments` in one pass, so that an
// argument's own "%2" stays as it is.
std::string fillIn(const std::string &wording, const std::vector<std::string> &arguments);

std::ostream &operator<<(std::ostream &out, const Message &message);

// The English of every message, for the reports that scripts read.
std::vector<std::string> english(const std::vector<Message> &messages);

// How a message reads to the person running the command: its English
// (englishWording) unless the command translates it.
using Wording = std::function<std::string(const Message &)>;
std::string englishWording(const Message &message);

// "warning: <text>", as `say` words it.
std::string warningLine(const std::string &text, const Wording &say);

// Answers that cannot be fitted at all; what() is the English.
class FitError : public std::invalid_argument {
public:
    explicit FitError(Message message)
        : std::invalid_argument(message.english())
        , m_message(std::move(message)) {}

    const Message &message() const { return m_message; }

private:
    Message m_message;
};

} // namespace ombrevast::fit
