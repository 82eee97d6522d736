#pragma once

#include "trial/texts.h"

#include <array>
#include <string_view>

namespace ombrevast::trial {

// What the participant reads in the window: the instructions, the start and
// next-run buttons, the step texts, the notice under the grid, the response
// row's title and the close button's caption (whose & marks C, the key that
// closes in every language). The plain
// program shows its own (programTexts); the lab edition may show another
// language's, whose strings must outlive the window.
struct ParticipantTexts {
    std::string_view yesInstruction;
    std::string_view noInstruction;
    std::string_view startRun;
    std::string_view runInProgress;
    std::string_view nextRunCaption;
    std::string_view referencePicture;
    std::string_view runFinished;
    std::string_view noAutoSave;
    std::string_view responseRowTitle;
    std::string_view closeCaption;
};

inline constexpr ParticipantTexts programTexts{
    .yesInstruction = texts::yesInstruction,
    .noInstruction = texts::noInstruction,
    .startRun = texts::startRun,
    .runInProgress = texts::runInProgress,
    .nextRunCaption = texts::nextRunCaption,
    .referencePicture = texts::referencePicture,
    .runFinished = texts::runFinished,
    .noAutoSave = texts::noAutoSave,
    .responseRowTitle = texts::responseRowTitle,
    .closeCaption = texts::closeCaption,
};

// Every text of ParticipantTexts, by its member, with a name for messages
// and tests: the one list that code going over all of them reads, so that
// nothing is paired with a text by its position.
struct ParticipantTextField {
    std::string_view name;
    std::string_view ParticipantTexts::*member;
};
inline constexpr std::array<ParticipantTextField, 10> participantTextFields{{
    {"yes instruction", &ParticipantTexts::yesInstruction},
    {"no instruction", &ParticipantTexts::noInstruction},
    {"start run", &ParticipantTexts::startRun},
    {"run in progress", &ParticipantTexts::runInProgress},
    {"next run", &ParticipantTexts::nextRunCaption},
    {"reference picture", &ParticipantTexts::referencePicture},
    {"run finished", &ParticipantTexts::runFinished},
    {"no automatic saving", &ParticipantTexts::noAutoSave},
    {"response row", &ParticipantTexts::responseRowTitle},
    {"close", &ParticipantTexts::closeCaption},
}};

} // namespace ombrevast::trial
