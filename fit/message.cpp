#include "fit/message.h"

namespace ombrevast::fit {

std::string fillIn(const std::string &wording, const std::vector<std::string> &arguments) {
    std::string out;
    out.reserve(wording.size());
    for (std::size_t i = 0; i < wording.size(); ++i) {
        const char next = i + 1 < wording.size() ? wording[i + 1] : '\0';
        if (wording[i] == '%' && next >= '1' && next <= '9' &&
            static_cast<std::size_t>(next - '1') < arguments.size()) {
            out += arguments[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            out += wording[i];
        }
    }
    return out;
}

std::string Message::english() const {
    return fillIn(wording, arguments);
}

std::ostream &operator<<(std::ostream &out, const Message &message) {
    return out << message.english();
}

std::string englishWording(const Message &message) {
    return message.english();
}

namespace {

Message warning(const std::string &text) {
    return Message::of("warning: %1", {text});
}

} // namespace

std::string warningLine(const std::string &text, const Wording &say) {
    return say(warning(text));
}

std::vector<std::string> english(const std::vector<Message> &messages) {
    std::vector<std::string> texts;
    texts.reserve(messages.size());
    for (const Message &message : messages)
        texts.push_back(message.english());
    return texts;
}

} // namespace ombrevast::fit
