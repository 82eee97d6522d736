/*
 * Generates random participant events for the soak test and turns them into readable text.
 * `candidate` draws one key press, click or double click from a weighted mix. `randomEvent` adds
 * the auto-repeat style and redraws until the model, run on a copy, says the window stays open.
 * `closingEvents` supplies the c, C and Alt+C presses that must close it. `describe` renders an
 * event for failure reports, using the model's hit test to name the cell under a click.
 */
#include "tests/soak/event.h"

#include "ui/windowlayout.h"

#include <QRect>
#include <QStringList>

namespace ombrevast::soak {

namespace {

// Builds a prefix such as "Ctrl+Shift+" in the fixed order Ctrl, Alt, Shift, Keypad, whatever the
// flag order. It is empty with no modifiers, so describe shows only the key name.
QString modifierNames(Qt::KeyboardModifiers m) {
    QString s;
    if (m & Qt::ControlModifier)
        s += QStringLiteral("Ctrl+");
    if (m & Qt::AltModifier)
        s += QStringLiteral("Alt+");
    if (m & Qt::ShiftModifier)
        s += QStringLiteral("Shift+");
    if (m & Qt::KeypadModifier)
        s += QStringLiteral("Keypad+");
    return s;
}

QString keyName(int key, const QString &text) {
    // The named keys are matched before the text test below, because Enter, Tab and Esc carry text
    // under 0x20 and would otherwise be described as control characters.
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("Enter");
    case Qt::Key_Enter:
        return QStringLiteral("Enter(keypad)");
    case Qt::Key_Space:
        return QStringLiteral("Space");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    case Qt::Key_Backtab:
        return QStringLiteral("Backtab");
    case Qt::Key_Escape:
        return QStringLiteral("Esc");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    default:
        break;
    }
    // Control characters from Ctrl+letter get the key code in hex and the character in four hex
    // digits, e.g. Ctrl+N gives "key 0x4e typing U+000e".
    if (text.size() == 1 && text.at(0).unicode() < 0x20)
        return QStringLiteral("key 0x%1 typing U+%2")
            .arg(key, 0, 16)
            .arg(text.at(0).unicode(), 4, 16, QLatin1Char('0'));
    // The generator gives Qt::Key_unknown only with one full-width character, so text.at(0) exists
    // here.
    if (key == Qt::Key_unknown)
        return QStringLiteral("'%1' (U+%2, no key code)")
            .arg(text)
            .arg(text.at(0).unicode(), 4, 16, QLatin1Char('0'));
    return QStringLiteral("'%1'").arg(text);
}

// Both bounds are inclusive. A fresh distribution on each call keeps no state outside rng, so the
// draws depend only on the seed and the order of calls.
int uniform(std::mt19937 &rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

bool chance(std::mt19937 &rng, double p) {
    return std::bernoulli_distribution(p)(rng);
}

Event key(int code, QString text, Qt::KeyboardModifiers modifiers = {}, int repeats = 0) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = code;
    e.text = std::move(text);
    e.modifiers = modifiers;
    e.repeats = repeats;
    return e;
}

// 85% of presses have no auto-repeat, the rest get 1 to 4.
int repeatsFor(std::mt19937 &rng) {
    return chance(rng, 0.85) ? 0 : uniform(rng, 1, 4);
}

// A letter other than c, y and n; the key code is the capital's.
QChar otherLetter(std::mt19937 &rng) {
    static const char letters[] = "abdefghijklmopqrstuvwxz";
    // The array holds 23 letters plus the terminating zero, so sizeof is 24 and index 22 is the
    // last letter.
    return QChar::fromLatin1(letters[uniform(rng, 0, sizeof letters - 2)]);
}

Event typedLetter(QChar lower, bool capital, Qt::KeyboardModifiers extra, int repeats) {
    // The key code comes from the letter's offset, e.g. 'y' gives Qt::Key_A + 24 = Qt::Key_Y. A
    // capital adds Shift and uppercase text, as a real Shift press would.
    const int code = Qt::Key_A + (lower.unicode() - u'a');
    const QString text = capital ? QString(lower.toUpper()) : QString(lower);
    return key(code, text, (capital ? Qt::ShiftModifier : Qt::NoModifier) | extra, repeats);
}

QPoint inside(std::mt19937 &rng, const QRect &area) {
    // QRect's right() and bottom() are its last inside pixels, so the inclusive draw always lands
    // inside the area.
    return {uniform(rng, area.left(), area.right()), uniform(rng, area.top(), area.bottom())};
}

Event mouse(Event::Kind kind, QPoint at) {
    Event e;
    e.kind = kind;
    e.at = at;
    return e;
}

Event candidate(std::mt19937 &rng, const Model &model) {
    // Weights out of 1000: answers 300, other letters 40, digits 30, full-width 30, Alt letters
    // 30, Ctrl letters 20, Enter 130, Space 80, Tab 80, arrows 110, Esc 15, clicks on the next-run
    // area 60, double clicks there 25, grid cells 40, the picture 10.
    const int roll = uniform(rng, 0, 999);
    if (roll < 300) { // an answer, Y or N in either case
        const QChar letter = chance(rng, 0.5) ? u'y' : u'n';
        return typedLetter(letter, chance(rng, 0.5), {}, repeatsFor(rng));
    }
    if (roll < 340) // another letter
        return typedLetter(otherLetter(rng), chance(rng, 0.3), {}, 0);
    if (roll < 370) { // a digit
        const int d = uniform(rng, 0, 9);
        return key(Qt::Key_0 + d, QString::number(d));
    }
    if (roll < 400) { // a full-width letter, as an input method would type it
        static const char16_t wide[] = u"ＹｙＮｎＣｃＡｚ";
        // Indexes 0..7 cover the eight characters; the terminating zero is never drawn.
        return key(Qt::Key_unknown, QString(QChar(wide[uniform(rng, 0, 7)])));
    }
    if (roll < 430) { // Alt with an answer letter or another one
        const QChar letter = chance(rng, 0.7) ? (chance(rng, 0.5) ? u'y' : u'n') : otherLetter(rng);
        return typedLetter(letter, chance(rng, 0.2), Qt::AltModifier, 0);
    }
    if (roll < 450) { // Ctrl with a letter types a control character
        static const char letters[] = "nyab";
        const char l = letters[uniform(rng, 0, 3)];
        // The text is the letter's alphabet position as a character, e.g. 'n' gives 14 (U+000E)
        // with key code Qt::Key_N.
        return key(Qt::Key_A + (l - 'a'), QString(QChar(l - 'a' + 1)), Qt::ControlModifier);
    }
    if (roll < 580) { // Enter, sometimes held, sometimes with a modifier
        Qt::KeyboardModifiers m;
        // A modifier is added only a quarter of the time; the model ignores Enter with any
        // modifier.
        if (chance(rng, 0.25)) {
            static const Qt::KeyboardModifier mods[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                                        Qt::AltModifier};
            m = mods[uniform(rng, 0, 2)];
        }
        // The keypad's Enter is Enter too.
        if (chance(rng, 0.1))
            return key(Qt::Key_Enter, QStringLiteral("\r"), m | Qt::KeypadModifier,
                       repeatsFor(rng));
        return key(Qt::Key_Return, QStringLiteral("\r"), m, repeatsFor(rng));
    }
    if (roll < 660) // Space, sometimes held
        return key(Qt::Key_Space, QStringLiteral(" "), {},
                   chance(rng, 0.8) ? 0 : uniform(rng, 1, 3));
    if (roll < 740) { // Tab, Shift+Tab (Backtab, as the platform sends it), Ctrl+Tab
        const int which = uniform(rng, 0, 9);
        if (which < 5)
            return key(Qt::Key_Tab, QStringLiteral("\t"));
        if (which < 9)
            return key(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
        return key(Qt::Key_Tab, QStringLiteral("\t"), Qt::ControlModifier);
    }
    if (roll < 850) { // arrows; Alt only where the behaviour is given, on a button
        static const int arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        const bool alt = model.focus != Control::AnswerGrid && chance(rng, 0.2);
        return key(arrows[uniform(rng, 0, 3)], QString(), alt ? Qt::AltModifier : Qt::NoModifier,
                   chance(rng, 0.9) ? 0 : uniform(rng, 1, 3));
    }
    if (roll < 865)
        return key(Qt::Key_Escape, QStringLiteral("\x1b"));
    // The mouse. The next-run button's area covers the start button and the
    // strip above it that the next-run button adds when shown.
    if (roll < 925)
        return mouse(Event::Kind::Click, inside(rng, ui::layout::nextRunButton));
    if (roll < 950)
        return mouse(Event::Kind::DoubleClick, inside(rng, ui::layout::nextRunButton));
    if (roll < 990) {
        // Columns run 1..levelCount, matching answerCell's range.
        const int c = uniform(rng, 1, Model::levelCount);
        // Inside the cell, clear of its edge pixels.
        const QPoint at = inside(rng, answerCell(c).adjusted(1, 1, -1, -1));
        // Rolls 950..984 click and 985..989 double click, so single clicks outnumber double clicks
        // seven to one here.
        return mouse(roll < 985 ? Event::Kind::Click : Event::Kind::DoubleClick, at);
    }
    // The picture: no control, the focus stays.
    return mouse(Event::Kind::Click, inside(rng, ui::layout::stimulusView));
}

} // namespace

QString Event::describe() const {
    switch (kind) {
    case Kind::Key: {
        QString s = modifierNames(modifiers) + keyName(key, text);
        if (repeats)
            s += QStringLiteral(" held through %1 auto-repeat%2%3")
                     .arg(repeats)
                     .arg(repeats > 1 ? "s" : "")
                     .arg(releaseBetweenRepeats ? " (X11 style, release before each)" : "");
        return s;
    }
    case Kind::Click:
    case Kind::DoubleClick: {
        // Passing false hides the next-run button from the hit test, so the label depends only on
        // position; the area test below names both buttons for that reason.
        const Hit hit = Model::hitAt(at.x(), at.y(), false);
        QString where;
        if (hit.control == Control::AnswerGrid)
            where = QStringLiteral(" (answer cell of column %1)").arg(hit.column);
        else if (ui::layout::nextRunButton.contains(at))
            where = QStringLiteral(" (the BitBtn2/BitBtn3 area)");
        return QStringLiteral("%1 at client (%2, %3)%4")
            .arg(kind == Kind::Click ? "click" : "double click")
            .arg(at.x())
            .arg(at.y())
            .arg(where);
    }
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}

// The model is taken by value, so the trial run changes only a copy and the caller's model is
// untouched; the no-op callback skips any reading of the order.
bool closesWindow(Model model, const Event &e) {
    applyToModel(model, e, [] {});
    return model.closed;
}

// Each rejected candidate uses more of rng, so the event stream depends on the model states met as
// well as on the seed.
Event randomEvent(std::mt19937 &rng, const Model &model) {
    for (;;) {
        Event e = candidate(rng, model);
        // Set before closesWindow so the check runs on the event exactly as it will be delivered.
        if (e.repeats > 0)
            e.releaseBetweenRepeats = chance(rng, 0.5);
        if (!closesWindow(model, e))
            return e;
    }
}

// Lowercase c, capital C (with Shift) and Alt+c, in that order.
std::vector<Event> closingEvents() {
    return {typedLetter(u'c', false, {}, 0), typedLetter(u'c', true, {}, 0),
            typedLetter(u'c', false, Qt::AltModifier, 0)};
}

} // namespace ombrevast::soak
