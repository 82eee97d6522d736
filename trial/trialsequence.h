#pragma once

#include "trial/participanttexts.h"
#include "trial/randomsource.h"
#include "trial/stepobserver.h"
#include "trial/windowview.h"

#include "stimuli/levels.h"

#include <array>
#include <cstdint>

namespace ombrevast::trial {

// The measuring procedure: thirteen stimulus levels in a random order per
// run, one yes/no answer per level written into the response grid.
//
// The five operations are the whole behaviour; the window runs each from one
// event handler, start to end, and the screen changes only through the view.
class TrialSequence {
public:
    static constexpr int levelCount = stimuli::kLevelCount;

    TrialSequence(WindowView &view, RandomSource &random,
                  const ParticipantTexts &texts = programTexts);
    TrialSequence(const TrialSequence &) = delete;
    TrialSequence &operator=(const TrialSequence &) = delete;

    // Once, after the window is built and before it is first shown.
    void start();
    // Draws a new presentation order and goes back to the reference picture.
    void shuffle();
    // One step on: the next stimulus, or the end of the run after the 13th.
    void advance();
    // A character typed while the window is active (Unicode code point).
    void respond(char32_t typed);
    // Clears the answers, draws a new order and shows its first stimulus.
    void nextRun();

    // order[p] is the level index shown at position p (1..13); element 0 is unused.
    const std::array<std::int32_t, levelCount + 1> &order() const { return m_order; }
    // Steps taken in this run: 0 before the first stimulus, 14 or more once over.
    std::int32_t step() const { return m_step; }

    // Shows `texts` from now on: the step text at once, the captions at their
    // next change. Meant for before the first step, while the reference
    // picture is on show.
    void setTexts(const ParticipantTexts &texts);
    const ParticipantTexts &texts() const { return m_texts; }

    // Tells `observer` (or no one, with nullptr) of every step that ends on a stimulus.
    void setStepObserver(StepObserver *observer) { m_observer = observer; }

private:
    void drawOrder();
    void stepOn();
    void stepEnded(char32_t typed);
    bool stimulusOnShow() const { return m_step >= 1 && m_step <= levelCount; }

    WindowView &m_view;
    RandomSource &m_random;
    ParticipantTexts m_texts;
    // Starts with -1 marks, not garbage: nothing reads it before start() anyway.
    std::array<std::int32_t, levelCount + 1> m_order{-1, -1, -1, -1, -1, -1, -1,
                                                     -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_step = 0;
    StepObserver *m_observer = nullptr;
};

} // namespace ombrevast::trial
