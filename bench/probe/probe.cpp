#include "bench/probe/probe.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ombrevast::bench {
namespace {

long long nowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

// Process start from /proc/self/stat (field 22, clock ticks since boot, the
// same origin as CLOCK_BOOTTIME). Its resolution is one tick, 10 ms here.
long long processStartBoottimeNs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in field 2 may hold spaces; fields are counted after its ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n) {
        if (n == 22)
            return std::stoll(field) * (1'000'000'000LL / sysconf(_SC_CLK_TCK));
    }
    return -1;
}

// Rss, Pss, Private_Clean, Private_Dirty, Anonymous ... in kB.
std::map<std::string, long long> memoryRollup() {
    std::map<std::string, long long> kb;
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || line.find(" kB") == std::string::npos)
            continue;
        kb[line.substr(0, colon)] = std::stoll(line.substr(colon + 1));
    }
    return kb;
}

void printMemory(const char *when) {
    auto kb = memoryRollup();
    std::printf("%s_anon_kb=%lld\n%s_private_kb=%lld\n%s_rss_kb=%lld\n", when, kb["Anonymous"],
                when, kb["Private_Clean"] + kb["Private_Dirty"], when, kb["Rss"]);
}

[[noreturn]] void finish() {
    std::fflush(stdout);
    // Skip the program's shutdown: nothing of it is being measured.
    std::_Exit(0);
}

class Probe : public QObject {
public:
    explicit Probe(QByteArray mode)
        : QObject(QCoreApplication::instance())
        , m_mode(std::move(mode)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (m_seen || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // The program's own start ends when it shows its window.
        if (event->type() == QEvent::Show && widget->isWindow() && m_shownNs == 0)
            m_shownNs = nowNs(CLOCK_MONOTONIC);
        if (event->type() != QEvent::Paint)
            return false;
        if (probeTarget(widget->window()) != widget)
            return false;
        m_seen = true;
        m_window = widget->window();
        // The paint has not happened yet: look once the frame is painted and
        // flushed, that is, when the event loop is next idle.
        QTimer::singleShot(0, this, [this] { ready(); });
        return false;
    }

private:
    void ready() {
        if (m_mode == "startup") {
            std::printf("ready_monotonic_ns=%lld\nready_boottime_ns=%lld\nstart_boottime_ns=%lld\n"
                        "application_monotonic_ns=%lld\nshown_monotonic_ns=%lld\n",
                        nowNs(CLOCK_MONOTONIC), nowNs(CLOCK_BOOTTIME), processStartBoottimeNs(),
                        m_applicationNs, m_shownNs);
            finish();
        }
        // Let deferred work (fonts, style polish, the window system's replies) settle.
        QTimer::singleShot(300, this, [this] {
            printMemory("ready");
            if (m_window && driveRuns(m_window, 1)) {
                printMemory("run1");
                if (m_window && driveRuns(m_window, 100))
                    printMemory("run101");
                if (m_window && driveRuns(m_window, 900))
                    printMemory("run1001");
            }
            finish();
        });
    }

    QByteArray m_mode;
    bool m_seen = false;
    // When the application object was made (this probe with it), and when the
    // window was first shown.
    long long m_applicationNs = nowNs(CLOCK_MONOTONIC);
    long long m_shownNs = 0;
    QPointer<QWidget> m_window;
};

void installProbe() {
    const QByteArray mode = qgetenv("OMBREVAST_PROBE");
    if (mode.isEmpty())
        return;
    QCoreApplication::instance()->installEventFilter(new Probe(mode));
}

} // namespace
} // namespace ombrevast::bench

static void installOmbrevastProbe() {
    ombrevast::bench::installProbe();
}
Q_COREAPP_STARTUP_FUNCTION(installOmbrevastProbe)
