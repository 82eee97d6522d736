#pragma once

namespace ombrevast::trial {

// What a typed character says about the stimulus on show.
enum class Answer { None, Yes, No };

// The one rule for which character is which answer: Y or y is yes, N or n is
// no, and every other character (a full-width Y, Ctrl+Y's control character,
// 0 for no character at all) is no answer.
constexpr Answer answerOf(char32_t typed) {
    switch (typed) {
    case U'Y':
    case U'y':
        return Answer::Yes;
    case U'N':
    case U'n':
        return Answer::No;
    default:
        return Answer::None;
    }
}

} // namespace ombrevast::trial
