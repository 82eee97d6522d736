// The step of the lab edition with recording on against the same step with
// recording off, alternately in one window and one run: from a Y key event
// delivered through the application to ImageV having painted the next
// picture. Prints rows of the benchmark table (see bench/run-all.sh).
//
//   bench_step_recording [steps] [folder]    (default 10000 steps, the current folder)
//
// The steps are timed twice: back to back, so that every step meets the
// flush of the rows before it, and then a tenth as many 30 ms apart, as the
// quickest participant's answers come, each after the last flush is done.
// The record goes to a temporary folder inside `folder`: the disk the
// records would be on, not a memory file system.
#include "lab/labsession.h"
#include "lab/sidecarinfo.h"
#include "stimuli/pictureset.h"
#include "trial/clockrandom.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ombrevast;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The recording's own share of a step: the session's work, timed around it.
class TimedSession final : public trial::StepObserver {
public:
    explicit TimedSession(lab::LabSession &session)
        : m_session(session) {}
    void stepEnded(const trial::StepEnd &step) override {
        QElapsedTimer clock;
        clock.start();
        m_session.stepEnded(step);
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::vector<double> ms;

private:
    lab::LabSession &m_session;
};

// Processes events until the stimulus view has painted its new picture.
bool waitForPaint(const ui::MainWindow &window) {
    return QTest::qWaitFor([&] { return window.stimulusView()->paintedAt().has_value(); }, 2000);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    // Quicker than any participant answers, slower than a flush takes.
    constexpr int pacedMs = 30;
    QTemporaryDir folder(base + QStringLiteral("/bench-lab-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "bench_step_recording: cannot make a folder in %s\n",
                     qPrintable(base));
        return 1;
    }

    const auto pictures = stimuli::PictureSet::loadEmbedded();
    trial::SeededRandom random(20170416);
    ui::MainWindow window(pictures, random);
    lab::LabSession session({QStringLiteral("bench"), {}, folder.path()},
                            lab::sidecarInfo(pictures.reference(), window.screen(), {}),
                            record::Launch::now());
    session.attach(window);
    TimedSession timed(session);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "bench_step_recording: the window did not become active\n");
        return 1;
    }
    QTest::qWait(100);
    QWindow *handle = window.windowHandle();

    // Steps on and off alternately; `pace` ms of idle event processing before each.
    struct Times {
        std::vector<double> on, off;
    };
    int wrong = 0;
    auto measure = [&](int count, int pace) {
        Times times;
        bool recording = false;
        QElapsedTimer clock;
        while (static_cast<int>(times.on.size() + times.off.size()) < count) {
            if (window.nextRunButton()->isVisible()) {
                // Run over: Enter on the focused next-run button. Not timed.
                QTest::keyClick(handle, Qt::Key_Return);
                if (!waitForPaint(window))
                    ++wrong;
                continue;
            }
            if (pace > 0)
                QTest::qWait(pace);
            recording = !recording;
            window.setStepObserver(recording ? &timed : nullptr);
            clock.start();
            QTest::sendKeyEvent(QTest::Press, handle, Qt::Key_Y, QStringLiteral("y"),
                                Qt::NoModifier);
            const bool painted = waitForPaint(window);
            (recording ? times.on : times.off)
                .push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            QTest::sendKeyEvent(QTest::Release, handle, Qt::Key_Y, QStringLiteral("y"),
                                Qt::NoModifier);
            if (!painted)
                ++wrong;
        }
        return times;
    };
    // Back to back, every step while the last rows are still being flushed;
    // then at the pace of a very quick participant, each after the last flush.
    const Times burst = measure(steps, 0);
    const std::size_t burstRows = timed.ms.size();
    const int pacedSteps = std::max(2, steps / 10);
    const Times paced = measure(pacedSteps, pacedMs);
    window.setStepObserver(nullptr);

    QFile record(QString::fromStdString(session.recording().tsvPath));
    qint64 rows = -1;
    if (record.open(QIODevice::ReadOnly))
        rows = record.readAll().count('\n') - 1;

    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const std::string where = platform ? platform : "default";
    auto print = [&](const Times &times, const std::string &how) {
        const double onMedian = percentile(times.on, 0.5), offMedian = percentile(times.off, 0.5);
        const double onP99 = percentile(times.on, 0.99), offP99 = percentile(times.off, 0.99);
        std::printf("| lab step Y to ImageV repainted, recording on, median, %s | %.3f ms | "
                    "%.3f ms recording off | %.2fx | <= 1.1x |\n",
                    how.c_str(), onMedian, offMedian, onMedian / offMedian);
        std::printf("| lab step, recording on, 99th percentile, %s | %.3f ms | %.3f ms recording "
                    "off | %.2fx | |\n",
                    how.c_str(), onP99, offP99, onP99 / offP99);
    };
    print(burst, where + ", " + std::to_string(steps) + " steps back to back");
    print(paced, where + ", " + std::to_string(pacedSteps) + " steps " + std::to_string(pacedMs) +
                     " ms apart");
    const std::vector<double> burstPart(timed.ms.begin(), timed.ms.begin() + burstRows);
    const std::vector<double> pacedPart(timed.ms.begin() + burstRows, timed.ms.end());
    std::printf("| (scale) the recording's part of a step (row made and written), median / 99th "
                "percentile, back to back / %d ms apart, %s | %.3f / %.3f ms, %.3f / %.3f ms | | | "
                "|\n",
                pacedMs, where.c_str(), percentile(burstPart, 0.5), percentile(burstPart, 0.99),
                percentile(pacedPart, 0.5), percentile(pacedPart, 0.99));
    if (wrong || rows != static_cast<qint64>(timed.ms.size()))
        std::printf("| lab steps that did not repaint, rows missing from the record, %s | %d, %lld "
                    "| | | 0, 0 |\n",
                    where.c_str(), wrong, static_cast<long long>(timed.ms.size()) - rows);
    return 0;
}
