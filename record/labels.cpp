#include "record/labels.h"

#include <algorithm>

namespace ombrevast::record {

namespace {

bool isLabelCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// How the first wrong character reads in a message: control characters and
// bytes outside ASCII by code, so the message itself stays one clean line.
std::string describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ')
        return "a space";
    if (byte > ' ' && byte < 0x7f)
        return std::string("'") + c + "'";
    if (byte >= 0x80)
        return "a character outside ASCII";
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("the control character 0x") + hex[byte >> 4] + hex[byte & 0xf];
}

} // namespace

bool isValidLabel(std::string_view label) {
    return !label.empty() && label.size() <= maxLabelLength &&
           std::all_of(label.begin(), label.end(), isLabelCharacter);
}

std::string labelProblem(std::string_view field, std::string_view label) {
    std::string message(field);
    if (label.empty())
        return message + ": empty; give a label of ASCII letters and digits (for example 01 or P7)";
    const auto bad = std::find_if_not(label.begin(), label.end(), isLabelCharacter);
    if (bad == label.end()) {
        if (label.size() <= maxLabelLength)
            return {};
        return message + ": " + std::to_string(label.size()) +
               " characters; a label may have at most " + std::to_string(maxLabelLength) +
               " (the record's file names would be too long)";
    }
    message += ": \"";
    // Only the part before the fault is echoed, so nothing unprintable reaches a terminal.
    message.append(label.begin(), bad);
    message += "...\" has " + describe(*bad) + " at position " +
               std::to_string(bad - label.begin() + 1) +
               "; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9";
    return message;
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
