// One step as the participant meets it: from a Y key event delivered through
// the application to ImageV repainted with the next picture, against one bare
// QPainter::drawImage of the same 857 x 857 picture, measured alternately in
// one run. Prints rows of the benchmark table (see bench/run-all.sh).
//
//   bench_step [steps] [--try-opaque-imagev]      (default 10000 steps)
//
// --try-opaque-imagev also times every other step with ImageV marked as
// painting all its pixels (Qt::WA_OpaquePaintEvent), which spares Qt painting
// the backgrounds beneath it, and prints that as a row of its own.
#include "bench/step/bareview.h"

#include "stimuli/levels.h"
#include "stimuli/pictureset.h"
#include "trial/clockrandom.h"
#include "ui/mainwindow.h"
#include "ui/pictureview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class PaintCounter : public QObject {
public:
    using QObject::QObject;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Processes events until ImageV has painted once more than `before`.
bool waitForPaint(const PaintCounter &counter, int before) {
    QElapsedTimer guard;
    guard.start();
    while (counter.paints == before) {
        if (guard.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    int steps = 10000;
    bool tryOpaque = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--try-opaque-imagev") == 0)
            tryOpaque = true;
        else
            steps = std::atoi(argv[i]);
    }

    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    ombrevast::trial::SeededRandom random(20170416);
    ombrevast::ui::MainWindow form(pictures, random);
    // The step as painted: under X11 the program would otherwise show its
    // pictures as the X server's copies, with no paint to wait for (that path
    // is measured by bench_key_to_pixels, from the key to the server).
    form.stimulusView()->keepOnServer({});
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "bench_step: the window did not become active\n");
        return 1;
    }
    QWindow *window = form.windowHandle();
    PaintCounter counter;
    form.stimulusView()->installEventFilter(&counter);

    // For scale beside the bare drawImage.
    ombrevast::bench::BareView bareView;
    bareView.move(form.geometry().topRight() + QPoint(10, 0));
    bareView.show();
    if (!QTest::qWaitForWindowExposed(&bareView)) {
        std::fprintf(stderr, "bench_step: the bare view was not exposed\n");
        return 1;
    }
    PaintCounter bareCounter;
    bareView.installEventFilter(&bareCounter);
    // Keys go to the window under test.
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "bench_step: the window did not become active again\n");
        return 1;
    }
    QTest::qWait(100);

    // The floor paints into the format of the window's backing store on both
    // platforms measured (offscreen, and xcb at depth 24).
    QImage target(ombrevast::stimuli::kPictureSize, ombrevast::stimuli::kPictureSize,
                  QImage::Format_RGB32);
    target.fill(Qt::gray);

    std::vector<double> stepMs, bareMs, opaqueMs, viewMs;
    stepMs.reserve(static_cast<std::size_t>(steps));
    bareMs.reserve(static_cast<std::size_t>(steps));
    int wrong = 0;
    int level = 1;
    QElapsedTimer clock;
    bool opaque = false;
    while (static_cast<int>(stepMs.size()) < steps) {
        if (form.nextRunButton()->isVisible()) {
            // Run over: Enter on the focused "次の試行をやる" starts the next run. Not timed.
            const int before = counter.paints;
            QTest::keyClick(window, Qt::Key_Return);
            if (!waitForPaint(counter, before))
                ++wrong;
            continue;
        }

        const QImage &bare = pictures.level(level);
        level = level % ombrevast::stimuli::kLevelCount + 1;
        clock.start();
        {
            QPainter painter(&target);
            painter.drawImage(QPoint(0, 0), bare);
        }
        bareMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);

        const int bareBefore = bareCounter.paints;
        clock.start();
        bareView.setPicture(bare);
        const bool barePainted = waitForPaint(bareCounter, bareBefore);
        viewMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!barePainted)
            ++wrong;

        if (tryOpaque) {
            opaque = !opaque;
            form.stimulusView()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        }
        const qint64 shownBefore = form.stimulusView()->picture().cacheKey();
        const int before = counter.paints;
        clock.start();
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Y, QStringLiteral("y"), Qt::NoModifier);
        const bool painted = waitForPaint(counter, before);
        (opaque ? opaqueMs : stepMs).push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Y, QStringLiteral("y"), Qt::NoModifier);
        if (!painted || form.stimulusView()->picture().cacheKey() == shownBefore)
            ++wrong;
    }

    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const std::string where =
        std::string(platform ? platform : "default") + ", " + std::to_string(steps) + " steps";
    const double stepMedian = percentile(stepMs, 0.5), bareMedian = percentile(bareMs, 0.5);
    const double stepP99 = percentile(stepMs, 0.99), bareP99 = percentile(bareMs, 0.99);
    std::printf("| step Y to ImageV repainted, median, %s | %.3f ms | %.3f ms drawImage | %.2fx | "
                "<= 1.5x |\n",
                where.c_str(), stepMedian, bareMedian, stepMedian / bareMedian);
    std::printf("| step, 99th percentile, %s | %.3f ms | %.3f ms drawImage | %.2fx of 1.67 ms | "
                "< 1.67 ms |\n",
                where.c_str(), stepP99, bareP99, stepP99 / (1000.0 / 60 / 10));
    const double viewMedian = percentile(viewMs, 0.5);
    std::printf("| (scale) bare opaque widget repainted with the picture, median, %s | %.3f ms | "
                "%.3f ms drawImage | %.2fx | |\n",
                where.c_str(), viewMedian, bareMedian, viewMedian / bareMedian);
    std::printf(
        "| (scale) step against that bare widget, median, %s | %.3f ms | %.3f ms | %.2fx | |\n",
        where.c_str(), stepMedian, viewMedian, stepMedian / viewMedian);
    if (!opaqueMs.empty()) {
        const double m = percentile(opaqueMs, 0.5);
        std::printf("| (trial) step with ImageV opaque, median, %s | %.3f ms | %.3f ms drawImage | "
                    "%.2fx | <= 1.5x |\n",
                    where.c_str(), m, bareMedian, m / bareMedian);
        std::printf("| (trial) step with ImageV opaque, 99th percentile, %s | %.3f ms | | %.2fx of "
                    "1.67 ms | < 1.67 ms |\n",
                    where.c_str(), percentile(opaqueMs, 0.99),
                    percentile(opaqueMs, 0.99) / (1000.0 / 60 / 10));
    }
    if (wrong)
        std::printf("| steps that did not repaint a new picture, %s | %d | | | 0 |\n",
                    where.c_str(), wrong);
    return 0;
}
