#include "record/labels.h"

#include <algorithm>

namespace ombrevast::record {

namespace {

bool isLabelCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first wrong character, named so that the message stays one clean
// line: control characters and bytes outside ASCII by code or kind.
Message badCharacter(std::string_view field, std::string_view label,
                     std::string_view::const_iterator bad) {
    // Only the part before the fault is echoed, so nothing unprintable reaches a terminal.
    std::vector<std::string> arguments{std::string(field), std::string(label.begin(), bad),
                                       std::to_string(bad - label.begin() + 1)};
    const auto byte = static_cast<unsigned char>(*bad);
    if (byte == ' ')
        return messageOf(Wording::LabelSpace, std::move(arguments));
    if (byte >= 0x80)
        return messageOf(Wording::LabelOutsideAscii, std::move(arguments));
    static constexpr char hex[] = "0123456789ABCDEF";
    if (byte < ' ' || byte == 0x7f)
        arguments.push_back(std::string("0x") + hex[byte >> 4] + hex[byte & 0xf]);
    else
        arguments.emplace_back(1, *bad);
    return messageOf(byte < ' ' || byte == 0x7f ? Wording::LabelControl : Wording::LabelCharacter,
                     std::move(arguments));
}

} // namespace

bool isValidLabel(std::string_view label) {
    return !label.empty() && label.size() <= maxLabelLength &&
           std::all_of(label.begin(), label.end(), isLabelCharacter);
}

Message labelProblem(std::string_view field, std::string_view label) {
    if (label.empty())
        return messageOf(Wording::LabelEmpty, {std::string(field)});
    const auto bad = std::find_if_not(label.begin(), label.end(), isLabelCharacter);
    if (bad != label.end())
        return badCharacter(field, label, bad);
    if (label.size() <= maxLabelLength)
        return {};
    return messageOf(Wording::LabelTooLong, {std::string(field), std::to_string(label.size()),
                                             std::to_string(maxLabelLength)});
}

std::string recordStem(std::string_view participant, std::string_view session) {
    std::string stem = "sub-";
    stem += participant;
    if (!session.empty()) {
        stem += "_ses-";
        stem += session;
    }
    stem += "_task-";
    stem += taskLabel;
    stem += "_beh";
    return stem;
}

} // namespace ombrevast::record
