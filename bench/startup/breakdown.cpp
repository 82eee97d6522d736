// Where the program's own start goes, piece by piece, in one process: the
// pictures, the application icon, the window with its controls, and the
// first frame. Prints rows of the benchmark table (see bench/run-all.sh).
// The icon is loaded by the same function as app/main.cpp loads it with.
#include "app/applicationicon.h"
#include "stimuli/pictureset.h"
#include "trial/clockrandom.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void row(const char *what, double ms) {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("|   start-up piece, %s: %s | %.1f ms | | | |\n", platform ? platform : "default",
                what, ms);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QElapsedTimer clock;

    clock.start();
    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    row("the fourteen pictures (first load in the process)", clock.nsecsElapsed() / 1e6);

    clock.start();
    const QIcon icon = ombrevast::app::applicationIcon();
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    row("the application icon", clock.nsecsElapsed() / 1e6);

    clock.start();
    ombrevast::trial::SeededRandom random(1);
    ombrevast::ui::MainWindow form(pictures, random);
    row("the main window with its controls and the trial's start", clock.nsecsElapsed() / 1e6);

    FirstPaint firstPaint;
    form.stimulusView()->installEventFilter(&firstPaint);
    clock.start();
    form.show();
    while (!firstPaint.painted && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    row("show to the first frame painted", clock.nsecsElapsed() / 1e6);
    return firstPaint.painted ? 0 : 1;
}
