#include "trial/trialsequence.h"

#include "trial/answer.h"
#include "trial/texts.h"

#include <string>
#include <string_view>

namespace ombrevast::trial {

namespace {

constexpr int responseRow = 1;
constexpr int headerRow = 0;

std::string_view columnTitle(int levelIndex) {
    return stimuli::levelAt(levelIndex).title;
}

} // namespace

TrialSequence::TrialSequence(WindowView &view, RandomSource &random, const ParticipantTexts &texts)
    : m_view(view)
    , m_random(random)
    , m_texts(texts) {}

void TrialSequence::setTexts(const ParticipantTexts &texts) {
    m_texts = texts;
    m_view.setCell(0, responseRow, m_texts.responseRowTitle);
    if (m_step == 0)
        m_view.setCaption(Control::StepLabel, m_texts.referencePicture);
    else if (m_step > levelCount)
        m_view.setCaption(Control::StepLabel, m_texts.runFinished);
    m_view.setCaption(Control::StartButton,
                      stimulusOnShow() ? m_texts.runInProgress : m_texts.startRun);
}

void TrialSequence::start() {
    m_random.randomize();
    shuffle();
    m_view.setCell(0, responseRow, m_texts.responseRowTitle);
    for (int k = 1; k <= levelCount; ++k)
        m_view.setCell(k, headerRow, columnTitle(k));
    m_view.makeActive(Control::StartButton);
}

void TrialSequence::shuffle() {
    drawOrder();
    for (int p = 1; p <= levelCount; ++p)
        m_view.setCaption(orderLabel(p), std::to_string(m_order[p]));
    m_step = 0;
    m_view.setCaption(Control::StepLabel, m_texts.referencePicture);
    m_view.showPicture(Picture::reference());
}

// Rejection sampling: each position takes draws until a level not yet used
// comes up. Every one of the 13! orders is equally likely with a uniform
// generator; about 41 draws per shuffle on average.
void TrialSequence::drawOrder() {
    for (int position = 1; position <= levelCount; ++position)
        m_order[position] = -1;
    for (int position = 1; position <= levelCount; ++position) {
        bool alreadyDrawn = true;
        while (alreadyDrawn) {
            const int candidate = m_random.random(levelCount) + 1;
            alreadyDrawn = false;
            for (int other = 1; other <= levelCount; ++other)
                if (m_order[other] == candidate)
                    alreadyDrawn = true;
            if (!alreadyDrawn)
                m_order[position] = candidate;
        }
    }
}

// From the start button: a stimulus on show is passed over without an answer.
void TrialSequence::advance() {
    if (stimulusOnShow())
        stepEnded(0);
    stepOn();
}

void TrialSequence::stepEnded(char32_t typed) {
    if (m_observer)
        m_observer->stepEnded({m_step, m_order[m_step], typed});
}

void TrialSequence::stepOn() {
    m_view.setCaption(Control::StartButton, m_texts.runInProgress);
    ++m_step;
    m_view.setVisible(Control::NextRunButton, false);
    m_view.setCaption(Control::StepLabel, std::to_string(m_step));
    if (stimulusOnShow())
        m_view.showPicture(Picture::level(m_order[m_step]));
    if (m_step > levelCount) {
        m_view.showPicture(Picture::reference());
        m_view.setCaption(Control::StepLabel, m_texts.runFinished);
        m_view.setCaption(Control::StartButton, m_texts.startRun);
        m_view.setVisible(Control::NextRunButton, true);
        m_view.makeActive(Control::NextRunButton);
    }
}

void TrialSequence::respond(char32_t typed) {
    if (m_step > levelCount)
        return;
    const Answer answer = answerOf(typed);
    if (answer == Answer::None)
        return;
    // Written before advancing, so the answer lands under the level that was on show.
    if (stimulusOnShow()) {
        m_view.setCell(m_order[m_step], responseRow,
                       answer == Answer::Yes ? texts::answerYes : texts::answerNo);
        stepEnded(typed);
    }
    stepOn();
}

void TrialSequence::nextRun() {
    shuffle();
    m_view.setCell(0, responseRow, m_texts.responseRowTitle);
    for (int k = 1; k <= levelCount; ++k)
        m_view.setCell(k, responseRow, {});
    m_view.setVisible(Control::NextRunButton, false);
    m_view.makeActive(Control::StartButton);
    stepOn();
}

} // namespace ombrevast::trial
