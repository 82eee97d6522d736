#pragma once

#include "trial/texts.h"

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
    texts::yesInstruction,   texts::noInstruction,    texts::startRun,    texts::runInProgress,
    texts::nextRunCaption,   texts::referencePicture, texts::runFinished, texts::noAutoSave,
    texts::responseRowTitle, texts::closeCaption,
};

} // namespace ombrevast::trial
