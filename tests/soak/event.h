#pragma once

#include "tests/soak/model.h"

#include <QPoint>
#include <QString>

#include <random>
#include <vector>

namespace ombrevast::soak {

// One thing the participant does: a key held through `repeats` auto-repeats
// and released (with its modifiers pressed first and released last), a
// click, or a double click. Mouse positions are client-area pixels.
// Auto-repeat comes as repeated presses (as on Windows) or, with
// `releaseBetweenRepeats`, as X11 sends it: an auto-repeat release before
// each auto-repeat press.
struct Event {
    enum class Kind { Key, Click, DoubleClick };

    Kind kind = Kind::Key;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int repeats = 0;
    bool releaseBetweenRepeats = false;
    QPoint at;

    QString describe() const;
};

// The same deliveries the window gets, one at a time, applied to the model.
// `afterEach` runs after each one (the session reads the order there).
template <typename AfterEach> void applyToModel(Model &model, const Event &e, AfterEach afterEach) {
    if (e.kind == Event::Kind::Key) {
        model.keyPress(e.key, e.modifiers, e.text);
        afterEach();
        for (int r = 0; r < e.repeats && !model.closed; ++r) {
            if (e.releaseBetweenRepeats)
                model.keyRelease(e.key, e.modifiers, true);
            model.keyPress(e.key, e.modifiers, e.text);
            afterEach();
        }
        if (!model.closed) {
            model.keyRelease(e.key, e.modifiers, false);
            afterEach();
        }
        return;
    }
    const int clicks = e.kind == Event::Kind::DoubleClick ? 2 : 1;
    for (int c = 0; c < clicks && !model.closed; ++c) {
        model.mousePress(Model::hitAt(e.at.x(), e.at.y(), model.nextRunShown));
        model.mouseRelease(Model::hitAt(e.at.x(), e.at.y(), model.nextRunShown));
        afterEach();
    }
}

// Would this event close the window, by the model?
bool closesWindow(Model model, const Event &e);

// A random event that the model says leaves the window open. The mix leans
// on answers, Enter and focus moves, which reach the most states.
Event randomEvent(std::mt19937 &rng, const Model &model);

// The final events that must each close the window: c, C and Alt+C.
std::vector<Event> closingEvents();

} // namespace ombrevast::soak
