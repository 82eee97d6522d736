// One step as the participant meets it: from a Y key event delivered through
// the application to ImageV repainted with the next picture, against one bare
// QPainter::drawImage of the same 857 x 857 picture, measured alternately in
// one run. Prints rows of the benchmark table (see bench/run-all.sh).
//
//   bench_step [steps]      (default 10000)
#include <clockrandom.h>
#include <pictureset.h>
#include <tform1.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;

    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    ombrevast::trial::SeededRandom random(20170416);
    ombrevast::ui::TForm1 form(pictures, random);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "bench_step: the window did not become active\n");
        return 1;
    }
    QWindow *window = form.windowHandle();
    PaintCounter counter;
    form.ImageV->installEventFilter(&counter);
    QTest::qWait(100);

    // The floor paints into the format of the window's backing store on both
    // platforms measured (offscreen, and xcb at depth 24).
    QImage target(857, 857, QImage::Format_RGB32);
    target.fill(Qt::gray);

    std::vector<double> stepMs, bareMs;
    stepMs.reserve(static_cast<std::size_t>(steps));
    bareMs.reserve(static_cast<std::size_t>(steps));
    int wrong = 0;
    int level = 1;
    QElapsedTimer clock;
    while (static_cast<int>(stepMs.size()) < steps) {
        if (form.BitBtn3->isVisible()) {
            // Run over: Enter on the focused "次の試行をやる" starts the next run. Not timed.
            const int before = counter.paints;
            QTest::keyClick(window, Qt::Key_Return);
            if (!waitForPaint(counter, before))
                ++wrong;
            continue;
        }

        const QImage &bare = pictures.level(level);
        level = level % 13 + 1;
        clock.start();
        {
            QPainter painter(&target);
            painter.drawImage(QPoint(0, 0), bare);
        }
        bareMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);

        const qint64 shownBefore = form.ImageV->picture().cacheKey();
        const int before = counter.paints;
        clock.start();
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Y, QStringLiteral("y"), Qt::NoModifier);
        const bool painted = waitForPaint(counter, before);
        stepMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Y, QStringLiteral("y"), Qt::NoModifier);
        if (!painted || form.ImageV->picture().cacheKey() == shownBefore)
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
    if (wrong)
        std::printf("| steps that did not repaint a new picture, %s | %d | | | 0 |\n",
                    where.c_str(), wrong);
    return 0;
}
