// Key to pixels at the display's refresh: XTest presses of Y to a bare Qt
// window that presents the next of its pictures through the X Present
// extension on each press, and the refresh at which each picture appeared.
// Run quiet and then beside three CPU-bound processes (`yes`, killed
// afterwards), in one process, and printed side by side. Prints rows of the
// benchmark table (see bench/run-all.sh); asserts nothing.
//
//   sh tools/with-xvfb.sh -s 1024x1024x24 -- bench_present_frames [presses]
//
// The presses come from another client on a thread of its own, each a random
// while (up to two refreshes) after it saw the last picture appear through
// XDamage, so that they fall anywhere in a refresh. Right behind each press
// it asks the server for its refresh count (a PresentNotifyMSC for a refresh
// that has passed, answered at once): the first refresh the press could reach
// is the one after that. Xvfb's count moves on half a refresh before it
// stamps the refresh (it rounds the time to the nearest refresh), so a press
// in the second half of a refresh cannot reach the next stamp: the rows on
// the first refresh stamped after the press show that, and the floor of key
// to pixels there is half a refresh to one and a half (on a display whose
// count moves at the vertical blank: none to one). Default 1000 presses each
// way.
#include "present/presentnotifier.h"
#include "present/testing/outsider.h"
#include "present/testing/stage.h"
#include "stimuli/bmpfile.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace ombrevast::present;
namespace testing = ombrevast::present::testing;

namespace {

constexpr int kSide = ombrevast::stimuli::kPictureSize;

class KeyWindow : public QWindow {
public:
    std::function<void(QKeyEvent *)> onKey;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (onKey && !event->isAutoRepeat())
            onKey(event);
    }
};

// CPU-bound processes beside the benchmark, gone with it whatever happens.
class Load {
public:
    explicit Load(int processes) {
        for (int i = 0; i < processes; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Only async-signal-safe calls between fork and exec.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                const int null = open("/dev/null", O_WRONLY);
                if (null >= 0 && dup2(null, STDOUT_FILENO) >= 0)
                    execlp("yes", "yes", static_cast<char *>(nullptr));
                _exit(127);
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~Load() {
        for (const pid_t pid : m_pids)
            kill(pid, SIGKILL);
        for (const pid_t pid : m_pids)
            waitpid(pid, nullptr, 0);
    }
    Load(const Load &) = delete;
    Load &operator=(const Load &) = delete;
    std::size_t size() const { return m_pids.size(); }

private:
    std::vector<pid_t> m_pids;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

struct Figures {
    int presses = 0;
    int reachable[3] = {0, 0, 0};  // at the first refresh the press could reach, one later, 2+
    int afterPress[3] = {0, 0, 0}; // at the first refresh after the press, one later, 2+
    int late[3] = {0, 0, 0};       // late_frames reported: 0, 1, 2+
    int moved = 0;                 // taken once the refresh asked for had begun
    int notShown = 0;
    std::vector<double> keyToPixels;  // ms, press (server) to the picture's refresh
    std::vector<double> floor;        // ms, press to the first refresh it could reach
    std::vector<double> refreshAfter; // ms, press to the first refresh after it
    std::vector<double> toRequest;    // ms, press sent to present() called
    double rateHz = 0;
    std::string fault;
};

struct Bench {
    KeyWindow window;
    std::unique_ptr<testing::Stage> stage;
    std::unique_ptr<PresentNotifier> notifier;
    std::unique_ptr<testing::Outsider> outsider;
    std::uint8_t key = 0;
    std::size_t picture = 0;
    std::map<std::uint64_t, std::uint64_t> refreshes; // msc: ust

    Figures run(int presses, std::uint32_t seed) {
        Figures figures;
        figures.presses = presses;
        std::vector<std::uint32_t> serials;
        std::map<std::uint32_t, Presentation> reports;
        QObject context;
        window.onKey = [&](QKeyEvent *) {
            picture = (picture + 1) % stage->size();
            const std::optional<std::uint32_t> serial =
                notifier->present(stage->window(), stage->pixmap(picture));
            serials.push_back(serial.value_or(0));
        };
        QObject::connect(notifier.get(), &PresentNotifier::presented, &context,
                         [&](const Presentation &p) { reports[p.serial] = p; });
        std::vector<testing::Round> rounds;
        QEventLoop loop;
        const double interval =
            1e6 / notifier->presenter().refreshRateHz(stage->window()).value_or(60.0);
        std::thread participant([&] {
            rounds = testing::pressOnEachChange(
                *outsider, key, presses, std::chrono::microseconds(0),
                std::chrono::microseconds(static_cast<long long>(2 * interval)), seed,
                figures.fault);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        participant.join();
        window.onKey = nullptr;
        // The last reports may still be on their way.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        if (!figures.fault.empty())
            return figures;
        if (rounds.size() != serials.size()) {
            figures.fault = std::to_string(rounds.size()) + " presses but " +
                            std::to_string(serials.size()) + " keys taken";
            return figures;
        }
        figures.rateHz = notifier->presenter().refreshRateHz(stage->window()).value_or(0);
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const testing::Round &round = rounds[i];
            const auto found = reports.find(serials[i]);
            if (found == reports.end() || !found->second.shown() || !round.press.serverMsc) {
                ++figures.notShown;
                continue;
            }
            const Presentation &p = found->second;
            const std::uint64_t pressUst = *round.press.serverUst;
            const std::uint64_t reachable = *round.press.serverMsc + 1;
            // The first refresh the server stamped after the press.
            std::uint64_t after = reachable;
            const auto next = refreshes.upper_bound(*round.press.serverMsc - 1);
            for (auto it = next; it != refreshes.end(); ++it) {
                if (it->second > pressUst) {
                    after = it->first;
                    break;
                }
            }
            const auto bucket = [](std::uint64_t a, std::uint64_t b) {
                return a <= b ? 0 : static_cast<int>(std::min<std::uint64_t>(a - b, 2));
            };
            ++figures.reachable[bucket(p.msc, reachable)];
            ++figures.afterPress[bucket(p.msc, after)];
            ++figures.late[std::min<int>(static_cast<int>(*p.lateFrames()), 2)];
            if (p.targetMsc != p.askedMsc)
                ++figures.moved;
            const auto ms = [](std::uint64_t from, std::uint64_t to) {
                return (static_cast<double>(to) - static_cast<double>(from)) / 1000.0;
            };
            figures.keyToPixels.push_back(ms(pressUst, p.ust));
            const auto reachedAt = refreshes.find(reachable);
            if (reachedAt != refreshes.end())
                figures.floor.push_back(ms(pressUst, reachedAt->second));
            const auto afterAt = refreshes.find(after);
            if (afterAt != refreshes.end())
                figures.refreshAfter.push_back(ms(pressUst, afterAt->second));
            figures.toRequest.push_back(static_cast<double>(p.requestedAt - round.press.sentAt) /
                                        1000.0);
        }
        return figures;
    }
};

double share(int count, const Figures &f) {
    const int shown = f.presses - f.notShown;
    return shown > 0 ? 100.0 * count / shown : 0;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QGuiApplication app(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (presses < 1) {
        std::fprintf(stderr, "usage: %s [presses]\n", argv[0]);
        return 2;
    }
    const auto fail = [](const std::string &why) {
        std::fprintf(stderr, "bench_present_frames: %s\n", why.c_str());
        return 1;
    };

    Bench bench;
    bench.window.setGeometry(0, 0, kSide, kSide);
    bench.window.show();
    QEventLoop exposed;
    QTimer::singleShot(500, &exposed, &QEventLoop::quit);
    exposed.exec();
    if (!bench.window.isExposed())
        return fail("the window was not exposed");
    auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    std::string fault;
    std::vector<testing::Picture> pictures;
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
        pictures.push_back(testing::noise(kSide, kSide, seed));
    bench.stage =
        testing::Stage::create(x11 ? x11->connection() : nullptr,
                               static_cast<std::uint32_t>(bench.window.winId()), pictures, fault);
    if (!bench.stage)
        return fail(fault);
    std::unique_ptr<Presenter> presenter = Presenter::open({nullptr, "xcb"}, fault);
    if (!presenter)
        return fail(fault);
    if (!presenter->canPresent())
        return fail("the X server has no Present extension");
    const DisplayFacts facts = presenter->facts();
    bench.notifier = std::make_unique<PresentNotifier>(std::move(presenter));
    QString why;
    if (!bench.notifier->watch(bench.stage->window(), &why))
        return fail(why.toStdString());
    QObject::connect(bench.notifier.get(), &PresentNotifier::refreshed, &bench.window,
                     [&](std::uint32_t, const Refresh &r) { bench.refreshes[r.msc] = r.ust; });
    bench.outsider = testing::Outsider::open(fault);
    if (!bench.outsider)
        return fail(fault);
    bench.key = bench.outsider->keycode(0x79); // XK_y
    if (!bench.key)
        return fail("no key code for y in the X server's keyboard map");
    bench.outsider->focus(static_cast<std::uint32_t>(bench.window.winId()));
    bench.outsider->watch(bench.stage->window());
    bench.outsider->settle(std::chrono::milliseconds(200));

    const Figures quiet = bench.run(presses, 1);
    if (!quiet.fault.empty())
        return fail(quiet.fault);
    Figures loaded;
    {
        Load load(3);
        // Let the scheduler spread them first.
        QEventLoop spread;
        QTimer::singleShot(300, &spread, &QEventLoop::quit);
        spread.exec();
        loaded = bench.run(presses, 2);
    }
    if (!loaded.fault.empty())
        return fail(loaded.fault);

    const std::string where = "Xvfb, Present " + std::to_string(facts.presentMajor) + "." +
                              std::to_string(facts.presentMinor) + ", " + std::to_string(presses) +
                              " XTest presses";
    const auto ratio = [](double a, double b) { return b != 0 ? a / b : 0.0; };
    const char *names[3] = {"at the first refresh the press could reach", "one refresh later",
                            "two or more refreshes later"};
    for (int k = 0; k < 3; ++k) {
        const double q = share(quiet.reachable[k], quiet), l = share(loaded.reachable[k], loaded);
        std::printf("| frames: pictures %s, %s | %.1f %% | %.1f %% beside 3 CPU-bound processes "
                    "| %.2fx | %s |\n",
                    names[k], where.c_str(), q, l, ratio(l, q), k == 0 ? "100 %" : "0 %");
    }
    const char *afterNames[3] = {"at the first refresh stamped after the press",
                                 "one refresh after that", "two or more after that"};
    for (int k = 0; k < 3; ++k) {
        const double q = share(quiet.afterPress[k], quiet), l = share(loaded.afterPress[k], loaded);
        std::printf("| (same) pictures %s | %.1f %% | %.1f %% beside 3 CPU-bound processes | "
                    "%.2fx | |\n",
                    afterNames[k], q, l, ratio(l, q));
    }
    const char *lateNames[3] = {"0", "1", "2 or more"};
    for (int k = 0; k < 3; ++k) {
        const double q = share(quiet.late[k], quiet), l = share(loaded.late[k], loaded);
        std::printf("| (same) late_frames %s (after the first refresh the server could take) | "
                    "%.1f %% | %.1f %% beside 3 CPU-bound processes | %.2fx | |\n",
                    lateNames[k], q, l, ratio(l, q));
    }
    std::printf("| (same) presentations the server took once the refresh asked for had begun | "
                "%.1f %% | %.1f %% beside 3 CPU-bound processes | %.2fx | |\n",
                share(quiet.moved, quiet), share(loaded.moved, loaded),
                ratio(share(loaded.moved, loaded), share(quiet.moved, quiet)));
    struct Row {
        const char *what;
        const std::vector<double> Figures::*series;
    };
    for (const Row &row :
         {Row{"key to pixels (press to the picture's refresh, server clock)",
              &Figures::keyToPixels},
          Row{"floor: press to the first refresh it could reach", &Figures::floor},
          Row{"press to the first refresh stamped after it", &Figures::refreshAfter},
          Row{"press sent to present() called", &Figures::toRequest}}) {
        for (const double p : {0.5, 0.99}) {
            const double q = percentile(quiet.*row.series, p),
                         l = percentile(loaded.*row.series, p);
            std::printf("| %s, %s, %s | %.2f ms | %.2f ms beside 3 CPU-bound processes | %.2fx "
                        "| |\n",
                        row.what, p == 0.5 ? "median" : "99th percentile", where.c_str(), q, l,
                        ratio(l, q));
        }
    }
    std::printf("| refresh measured from the server's notifications | %.3f Hz | %.3f Hz beside 3 "
                "CPU-bound processes | %.5fx | |\n",
                quiet.rateHz, loaded.rateHz, ratio(loaded.rateHz, quiet.rateHz));
    if (quiet.notShown || loaded.notShown)
        std::printf("| presses whose picture was not reported shown | %d | %d beside 3 CPU-bound "
                    "processes | | 0 |\n",
                    quiet.notShown, loaded.notShown);
    return 0;
}
