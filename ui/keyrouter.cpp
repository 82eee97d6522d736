#include "ui/keyrouter.h"

#include "ui/mainwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ombrevast::ui {

namespace {

bool isAccelerator(char32_t typed) {
    return typed == U'C' || typed == U'c';
}

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

char32_t typedCharacter(const QKeyEvent &event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const int key = event.key();
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    if (mods.testFlag(Qt::ControlModifier) && letter)
        return static_cast<char32_t>(key - Qt::Key_A + 1);
    const QString text = event.text();
    if (!text.isEmpty()) {
        const QList<uint> codes = text.toUcs4();
        if (!codes.isEmpty() && (codes.front() >= 0x20 || codes.front() == u'\r' ||
                                 codes.front() == u'\b' || codes.front() == 0x1b))
            return static_cast<char32_t>(codes.front());
    }
    if (mods.testFlag(Qt::AltModifier) && letter) {
        const int offset = key - Qt::Key_A;
        return static_cast<char32_t>((mods.testFlag(Qt::ShiftModifier) ? U'A' : U'a') + offset);
    }
    return 0;
}

KeyRouter::KeyRouter(MainWindow &window)
    : QObject(&window)
    , m_window(window) {}

void KeyRouter::watch(QWidget *control) {
    control->installEventFilter(this);
    // Keeps Qt from focusing the button on a press of any mouse button; the
    // filter focuses it on a primary press.
    if (isButton(control))
        control->setFocusPolicy(Qt::TabFocus);
}

QList<QWidget *> KeyRouter::tabOrder() const {
    QList<QWidget *> order;
    for (QWidget *control : {static_cast<QWidget *>(m_window.closeButton()),
                             static_cast<QWidget *>(m_window.startButton()),
                             static_cast<QWidget *>(m_window.resetButton()),
                             static_cast<QWidget *>(m_window.answerGrid()),
                             static_cast<QWidget *>(m_window.nextRunButton())}) {
        if (control->isVisible() && control->isEnabled())
            order.append(control);
    }
    return order;
}

bool KeyRouter::isButton(const QWidget *widget) const {
    return widget == m_window.closeButton() || widget == m_window.startButton() ||
           widget == m_window.nextRunButton() || widget == m_window.resetButton();
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event) {
    auto *target = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Focused before the button sees the press, as Qt's own click focus does.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isButton(target))
            target->setFocus(Qt::MouseFocusReason);
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // A key that a control ignored travels up to the window: it was routed
    // already when it reached the focused control.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != target)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The window has no shortcuts; claiming every key keeps the close
        // button's Alt+C mnemonic from acting besides the routing below.
        event->accept();
        return true;
    }
    return keyPress(target, static_cast<QKeyEvent *>(event));
}

bool KeyRouter::keyPress(QWidget *target, QKeyEvent *event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    const bool onButton = isButton(target);
    const bool onGrid = target == m_window.answerGrid();
    const char32_t typed = typedCharacter(*event);

    if (isAccelerator(typed)) {
        QAbstractButton *close = m_window.closeButton();
        if (close->isVisible() && close->isEnabled()) {
            close->click();
            return true;
        }
    }

    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!mods.testFlag(Qt::ControlModifier) && !alt)
            moveFocus(target, key == Qt::Key_Tab && !mods.testFlag(Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onButton) {
            // The click takes the Enter: no typed character follows.
            if (mods == Qt::NoModifier)
                static_cast<QAbstractButton *>(target)->click();
            return true;
        }
        if (!alt)
            m_window.characterTyped(U'\r');
        return true;
    case Qt::Key_Space:
        if (!alt)
            m_window.characterTyped(U' ');
        // The button clicks when the key is released; the grid does nothing.
        return !onButton;
    default:
        break;
    }

    if (isArrow(key)) {
        if (onGrid)
            return false;
        if (onButton && !alt)
            moveFocus(target, key == Qt::Key_Right || key == Qt::Key_Down);
        return true;
    }

    if (typed != 0) {
        if (!alt)
            m_window.characterTyped(typed);
        // The focused control takes no typed characters.
        return true;
    }
    return false;
}

void KeyRouter::moveFocus(QWidget *from, bool forward) {
    const QList<QWidget *> order = tabOrder();
    if (order.isEmpty())
        return;
    const qsizetype at = order.indexOf(from);
    const qsizetype count = order.size();
    qsizetype next = 0;
    if (at < 0)
        next = forward ? 0 : count - 1;
    else
        next = (at + (forward ? 1 : count - 1)) % count;
    QWidget *to = order[next];
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_window.ensureVisible(to);
}

} // namespace ombrevast::ui
