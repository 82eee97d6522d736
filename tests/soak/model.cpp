/*
 * Models the window as a state machine that ignores how the program is built. Each key press, key
 * release, mouse press and mouse release is mapped to the trial operations click, respond,
 * advance, nextRun and shuffle, which change the step, captions, answers, focus and picture on
 * show. Step 0 shows the reference picture. Steps 1..levelCount each show order[step], and an
 * answer there is written under column order[step]. Passing levelCount ends the run and shows the
 * next-run button. The model never draws an order itself: shuffle only marks it stale for the
 * session to read from the window's labels.
 */
#include "tests/soak/model.h"

#include "trial/answer.h"
#include "trial/texts.h"
#include "ui/windowlayout.h"

#include <QRect>

#include <string_view>

namespace ombrevast::soak {

namespace {

// Converts the shared UTF-8 texts once, at load, so captions can be compared with the window's by
// plain QString equality.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

const QString startRun = text(trial::texts::startRun);
const QString runInProgress = text(trial::texts::runInProgress);
const QString referencePicture = text(trial::texts::referencePicture);
const QString runFinished = text(trial::texts::runFinished);
const QString answerYes = text(trial::texts::answerYes);
const QString answerNo = text(trial::texts::answerNo);

} // namespace

// The returned names are the window's own control names, used in reports.
const char *controlName(Control control) {
    switch (control) {
    case Control::None:
        return "nothing";
    case Control::CloseButton:
        return "BitBtn1";
    case Control::StartButton:
        return "BitBtn2";
    case Control::AnswerGrid:
        return "StringGrid1";
    case Control::NextRunButton:
        return "BitBtn3";
    }
    return "?";
}

QRect answerCell(int column) {
    // gridCell gives grid-relative coordinates; shifting by the grid's top-left gives client
    // pixels. Row 1 is the answer row.
    return ui::layout::gridCell(column, 1).translated(ui::layout::answerGrid.topLeft());
}

Hit Model::hitAt(int x, int y, bool nextRunShown) {
    // The checks run in priority order: the next-run button comes first because it covers the
    // start button when shown, and the same point hits the start button when it is hidden. Column
    // titles and the row header are not cells here and give Control::None.
    const QPoint p(x, y);
    if (nextRunShown && ui::layout::nextRunButton.contains(p))
        return {Control::NextRunButton, 0};
    if (ui::layout::startButton.contains(p))
        return {Control::StartButton, 0};
    if (ui::layout::closeButton.contains(p))
        return {Control::CloseButton, 0};
    for (int c = 1; c <= levelCount; ++c) {
        if (answerCell(c).contains(p))
            return {Control::AnswerGrid, c};
    }
    return {};
}

Model Model::atStart() {
    Model m;
    m.step = 0;
    m.startCaption = startRun;
    m.stepCaption = referencePicture;
    m.nextRunShown = false;
    m.focus = Control::StartButton;
    m.currentColumn = 1;
    m.shownPosition = 0;
    // Stale from the start, so the session must read the labels before the order is used.
    m.orderStale = true;
    return m;
}

void Model::shuffle() {
    // Only marks the order stale and goes back to step 0 with the reference picture; the new order
    // is read later from the window.
    orderStale = true;
    step = 0;
    stepCaption = referencePicture;
    shownPosition = 0;
}

// Example with 13 levels: step 0 to 1 shows order[1]. From step 13 the next advance reaches 14,
// which shows the reference picture, the finished caption and the start caption, and shows and
// focuses the next-run button. Later advances keep counting up and land in the same finished
// state.
void Model::advance() {
    startCaption = runInProgress;
    ++step;
    nextRunShown = false;
    stepCaption = QString::number(step);
    if (step >= 1 && step <= levelCount)
        shownPosition = step;
    if (step > levelCount) {
        shownPosition = 0;
        stepCaption = runFinished;
        startCaption = startRun;
        nextRunShown = true;
        focus = Control::NextRunButton;
    }
}

void Model::respond(QChar typed) {
    // Nothing is recorded after the end, and characters with no answer are dropped without
    // advancing. At step 0 an answer only starts the run. Example: at step 3 with order[3] = 7,
    // 'y' writes answerYes into column 7 and moves to step 4.
    if (step > levelCount)
        return;
    const trial::Answer answer = trial::answerOf(typed.unicode());
    if (answer == trial::Answer::None)
        return;
    if (step >= 1 && step <= levelCount)
        answers[order[step]] = answer == trial::Answer::Yes ? answerYes : answerNo;
    advance();
}

void Model::nextRun() {
    // Shuffles before advancing so the stale flag is already set when the session reads the
    // labels. The one advance means a new run starts at step 1, not at step 0.
    shuffle();
    for (int c = 1; c <= levelCount; ++c)
        answers[c].clear();
    nextRunShown = false;
    focus = Control::StartButton;
    advance();
}

void Model::click(Control button) {
    switch (button) {
    case Control::CloseButton:
        closed = true;
        break;
    case Control::StartButton:
        advance();
        break;
    case Control::NextRunButton:
        nextRun();
        break;
    default:
        break;
    }
}

// Tab order: close, start, grid, then next-run only while it is shown. The order wraps at both
// ends. If the focus is outside the chain, e.g. on a hidden next-run button with n = 3, forward
// gives (2 + 1) % 3 = 0, the close button.
void Model::moveFocus(bool forward) {
    Control chain[4] = {Control::CloseButton, Control::StartButton, Control::AnswerGrid,
                        Control::NextRunButton};
    const int n = nextRunShown ? 4 : 3;
    int at = 0;
    while (at < n && chain[at] != focus)
        ++at;
    if (at == n) // nothing of the chain has the focus: Tab starts at its beginning
        at = forward ? n - 1 : 0;
    focus = chain[(at + (forward ? 1 : n - 1)) % n];
}

void Model::keyPress(int key, Qt::KeyboardModifiers modifiers, const QString &text) {
    const bool alt = modifiers & Qt::AltModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Every case except Space and unhandled Enter returns here. Enter with a modifier, or with no
    // button focused, falls through so its "\r" reaches respond as a character.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks a focused button on the press and on each auto-repeat,
        // and the click takes the key; with a modifier it does nothing.
        if (!alt && !ctrl && !shift && isButton(focus)) {
            click(focus);
            return;
        }
        break;
    case Qt::Key_Space:
        // Only the first press records the button, so auto-repeats do not re-arm it; the click
        // comes on the release.
        if (isButton(focus) && m_spaceDown == Control::None)
            m_spaceDown = focus;
        break;
    case Qt::Key_Tab:
        if (!ctrl && !alt)
            moveFocus(!shift);
        // Tab returns even with Ctrl or Alt held, so its "\t" never reaches respond.
        return;
    case Qt::Key_Backtab:
        if (!ctrl && !alt)
            moveFocus(false);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        // In the grid only Left and Right act, clamped to columns 1..levelCount, and the focus
        // stays. On a button, Alt with an arrow does nothing.
        if (focus == Control::AnswerGrid) {
            if (key == Qt::Key_Left && currentColumn > 1)
                --currentColumn;
            if (key == Qt::Key_Right && currentColumn < levelCount)
                ++currentColumn;
        } else if (isButton(focus) && !alt) {
            moveFocus(forward);
        }
        return;
    }
    default:
        break;
    }
    // Empty text (Backtab, arrows) and text longer than one character do nothing.
    if (text.size() != 1)
        return;
    const QChar typed = text.at(0);
    // The close button's accelerator: the ordinary letter C or c, Alt or not.
    if (typed == u'c' || typed == u'C') {
        closed = true;
        return;
    }
    // A character typed with Alt held never reaches the window's handler.
    if (alt)
        return;
    respond(typed);
}

void Model::keyRelease(int key, Qt::KeyboardModifiers, bool autoRepeat) {
    // Space clicks on the real release only; the key is still held through
    // an auto-repeat release.
    if (key == Qt::Key_Space && !autoRepeat && m_spaceDown != Control::None) {
        const Control button = m_spaceDown;
        m_spaceDown = Control::None;
        // The click happens only if the focus is still on that button, e.g. a Tab pressed while
        // Space is held makes the release do nothing.
        if (button == focus)
            click(button);
    }
}

void Model::mousePress(Hit hit) {
    // Any press clears the held button first. A press on the picture (Control::None) leaves the
    // focus as it is.
    m_mouseDown = Control::None;
    if (isButton(hit.control)) {
        focus = hit.control;
        m_mouseDown = hit.control;
    } else if (hit.control == Control::AnswerGrid) {
        focus = Control::AnswerGrid;
        currentColumn = hit.column;
    }
}

void Model::mouseRelease(Hit hit) {
    const Control down = m_mouseDown;
    m_mouseDown = Control::None;
    // The click needs the release on the same button as the press. A double click comes as two
    // press/release pairs, so it clicks twice.
    if (down != Control::None && hit.control == down)
        click(down);
}

} // namespace ombrevast::soak
