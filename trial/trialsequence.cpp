#include "trialsequence.h"

#include "texts.h"

#include <string>

namespace ombrevast::trial {

namespace {

constexpr int responseRow = 1;
constexpr int headerRow = 0;

// "00", "05", ... "60": the level value 5 * (k - 1) in two digits.
std::string columnTitle(int levelIndex) {
    const int value = 5 * (levelIndex - 1);
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace

TrialSequence::TrialSequence(WindowView &view, RandomSource &random)
    : m_view(view)
    , m_random(random) {}

void TrialSequence::start() {
    m_random.randomize();
    shuffle();
    m_view.setCell(0, responseRow, texts::responseRowTitle);
    for (int k = 1; k <= levelCount; ++k)
        m_view.setCell(k, headerRow, columnTitle(k));
    m_view.makeActive(Control::BitBtn2);
}

void TrialSequence::shuffle() {
    drawOrder();
    for (int p = 1; p <= levelCount; ++p)
        m_view.setCaption(orderLabel(p), std::to_string(m_order[p]));
    m_nn = 0;
    m_view.setCaption(Control::Label14, texts::referencePicture);
    m_view.showPicture(Picture::reference());
}

// Rejection sampling: each position takes draws until a level not yet used
// comes up. Every one of the 13! orders is equally likely with a uniform
// generator; about 41 draws per shuffle on average.
void TrialSequence::drawOrder() {
    for (int i = 1; i <= levelCount; ++i)
        m_order[i] = -1;
    for (int i = 1; i <= levelCount; ++i) {
        bool atta = true;
        while (atta) {
            const int a = m_random.random(levelCount) + 1;
            atta = false;
            for (int j = 1; j <= levelCount; ++j)
                if (m_order[j] == a)
                    atta = true;
            if (!atta)
                m_order[i] = a;
        }
    }
}

void TrialSequence::advance() {
    m_view.setCaption(Control::BitBtn2, texts::runInProgress);
    ++m_nn;
    m_view.setVisible(Control::BitBtn3, false);
    m_view.setCaption(Control::Label14, std::to_string(m_nn));
    if (stimulusOnShow())
        m_view.showPicture(Picture::level(m_order[m_nn]));
    if (m_nn > levelCount) {
        m_view.showPicture(Picture::reference());
        m_view.setCaption(Control::Label14, texts::runFinished);
        m_view.setCaption(Control::BitBtn2, texts::startRun);
        m_view.setVisible(Control::BitBtn3, true);
        m_view.makeActive(Control::BitBtn3);
    }
}

void TrialSequence::respond(char32_t typed) {
    if (m_nn > levelCount)
        return;
    std::string_view answer;
    if (typed == U'y' || typed == U'Y')
        answer = texts::answerYes;
    else if (typed == U'n' || typed == U'N')
        answer = texts::answerNo;
    else
        return;
    // Written before advancing, so the answer lands under the level that was on show.
    if (stimulusOnShow())
        m_view.setCell(m_order[m_nn], responseRow, answer);
    advance();
}

void TrialSequence::nextRun() {
    shuffle();
    m_view.setCell(0, responseRow, texts::responseRowTitle);
    for (int k = 1; k <= levelCount; ++k)
        m_view.setCell(k, responseRow, {});
    m_view.setVisible(Control::BitBtn3, false);
    m_view.makeActive(Control::BitBtn2);
    advance();
}

} // namespace ombrevast::trial
