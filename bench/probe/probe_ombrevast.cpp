#include "bench/probe/probe.h"

#include "stimuli/levels.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ombrevast::bench {

namespace {

// Input as the application delivers it to a widget; QtTest is left out so that
// the harness loads the same libraries as the program.
void click(QWidget *button) {
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(button, &release);
    QApplication::processEvents();
}

void type(QWidget *window, QChar letter) {
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    const int key = Qt::Key_A + (letter.toLower().unicode() - u'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter));
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

} // namespace

QWidget *probeTarget(QWidget *window) {
    auto *form = qobject_cast<ui::MainWindow *>(window);
    return form ? form->stimulusView() : nullptr;
}

// A complete run as the participant makes it: the start button (after the
// first run, "次の試行をやる" in its place) and thirteen answers.
bool driveRuns(QWidget *window, int runs) {
    auto *form = qobject_cast<ui::MainWindow *>(window);
    if (!form)
        return false;
    for (int r = 0; r < runs; ++r) {
        click(form->nextRunButton()->isVisible() ? form->nextRunButton() : form->startButton());
        for (int i = 0; i < stimuli::kLevelCount; ++i)
            type(form, i % 3 ? u'y' : u'n');
    }
    return form->trial().step() > stimuli::kLevelCount;
}

} // namespace ombrevast::bench
