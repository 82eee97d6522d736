#pragma once

#include "stimuli/levels.h"

#include <QRect>
#include <QString>

#include <array>

// The window's behaviour as the participant meets it, written down once more
// from how the window must behave and not from the program's code: what each
// key press, key release, mouse press and mouse release does to the state of
// the run, the captions, the grid, the focus and the picture on show. Only
// facts are shared with the program: the level count, the window's layout
// (windowlayout.h), the texts and which character is which answer.
namespace ombrevast::soak {

enum class Control { None, CloseButton, StartButton, AnswerGrid, NextRunButton };

const char *controlName(Control control);

// Where a mouse press lands, in the client area's pixels, as the window's
// layout places the controls: the next-run button lies above the start button
// and covers it when shown. Only the answer cells of the grid count as cells;
// `column` is 1..13.
struct Hit {
    Control control = Control::None;
    int column = 0;
};

// Answer cell c (1..13) of the grid, in the client area's pixels.
QRect answerCell(int column);

struct Model {
    static constexpr int levelCount = stimuli::kLevelCount;

    // order[p], p = 1..13, as read from the order labels after each shuffle.
    std::array<int, levelCount + 1> order{};
    int step = 0;
    // Row 1 of the grid, columns 1..13.
    std::array<QString, levelCount + 1> answers;
    QString startCaption;
    QString stepCaption;
    bool nextRunShown = false;
    Control focus = Control::StartButton;
    int currentColumn = 1;
    // 0: the reference picture; p: the level at position p of the order.
    int shownPosition = 0;
    bool closed = false;
    // A shuffle ran since the order was last read from the labels.
    bool orderStale = true;

    // The state right after start-up, before the order has been read.
    static Model atStart();

    // Input, one delivery at a time.
    void keyPress(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    void keyRelease(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    void mousePress(Hit hit);
    void mouseRelease(Hit hit);

    // The level on show, 0 for the reference picture.
    int levelOnShow() const { return shownPosition == 0 ? 0 : order[shownPosition]; }
    static Hit hitAt(int x, int y, bool nextRunShown);

private:
    // The trial operations.
    void shuffle();
    void advance();
    void respond(QChar typed);
    void nextRun();
    void click(Control button);

    void moveFocus(bool forward);
    static bool isButton(Control c) {
        return c == Control::CloseButton || c == Control::StartButton ||
               c == Control::NextRunButton;
    }

    // The button that a mouse press or a Space press is holding down.
    Control m_mouseDown = Control::None;
    Control m_spaceDown = Control::None;
};

} // namespace ombrevast::soak
