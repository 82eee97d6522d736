#pragma once

#include "texts.h"

#include <string_view>

namespace ombrevast::trial {

// What the participant reads in the window: the instructions, the start and
// next-run buttons, the step texts and the notice under the grid. The plain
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
};

inline constexpr ParticipantTexts programTexts{
    texts::yesInstruction, texts::noInstruction,    texts::startRun,    texts::runInProgress,
    texts::nextRunCaption, texts::referencePicture, texts::runFinished, texts::noAutoSave,
};

} // namespace ombrevast::trial
