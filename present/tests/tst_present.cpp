// Pictures presented into a bare Qt window on a real X server (Xvfb), the
// window and its pixmaps made on Qt's connection as the program makes its
// own, presented from the presenter's connection, and looked at by another
// client through XDamage and get_image. Xvfb's Present extension runs a
// refresh of its own: 1000000 / 60 whole microseconds a refresh (60.002 Hz).
#include "present/presentnotifier.h"
#include "present/testing/outsider.h"
#include "present/testing/stage.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace ombrevast::present;
using ombrevast::present::testing::Outsider;
using ombrevast::present::testing::Stage;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Xvfb's refresh: a whole number of microseconds.
constexpr double kXvfbIntervalUs = 1000000 / 60;

class KeyWindow : public QWindow {
public:
    std::function<void(QKeyEvent *)> onKey;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (onKey && !event->isAutoRepeat())
            onKey(event);
    }
};

// The event loop until finish() or the timeout. Not QTRY_*: its waits sleep
// 10 ms at a time between turns of the loop, which would hold the reports
// back and ask for each presentation late in its refresh.
class Loop {
public:
    void finish() {
        m_finished = true;
        m_loop.quit();
    }
    bool run(int timeoutMs) {
        QTimer::singleShot(timeoutMs, &m_loop, &QEventLoop::quit);
        if (!m_finished)
            m_loop.exec();
        return m_finished;
    }

private:
    QEventLoop m_loop;
    bool m_finished = false;
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double share(const std::vector<double> &v, double atMost) {
    if (v.empty())
        return 0;
    return static_cast<double>(
               std::count_if(v.begin(), v.end(), [&](double x) { return x <= atMost; })) /
           static_cast<double>(v.size());
}

double largest(const std::vector<double> &v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// How far a time difference lies from a whole number of refreshes, in ms.
double offGrid(double differenceUs, double intervalUs) {
    const double refreshes = differenceUs / intervalUs;
    return std::abs(refreshes - std::round(refreshes)) * intervalUs / 1000.0;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

class PresentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void describesThisServer();
    void seesACompositor();
    void onsetsLieOnTheRefreshGrid();
    void pacing_data();
    void pacing();
    void showsEachPictureWhole_data();
    void showsEachPictureWhole();
    void anOutsiderSeesEachPicture();
    void saysWhatIsNotThere();

private:
    // Presents one of the stage's pictures; its serial, 0 when refused.
    std::uint32_t presentPicture(std::size_t picture);
    xcb_connection_t *qtConnection() const;

    std::unique_ptr<KeyWindow> m_window;
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<PresentNotifier> m_notifier;
    // Another presenter on the same window that only listens: the server's
    // own stamp of every refresh, msc: ust.
    std::unique_ptr<PresentNotifier> m_observer;
    std::map<std::uint64_t, std::uint64_t> m_stamps;
    std::unique_ptr<Outsider> m_outsider;
    std::map<std::uint32_t, std::size_t> m_pictureOf; // serial: picture
};

xcb_connection_t *PresentTest::qtConnection() const {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void PresentTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_window = std::make_unique<KeyWindow>();
    m_window->setGeometry(0, 0, kWidth, kHeight);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->devicePixelRatio(), 1.0);

    std::string fault;
    m_stage = Stage::create(qtConnection(), static_cast<std::uint32_t>(m_window->winId()),
                            {testing::noise(kWidth, kHeight, 1), testing::noise(kWidth, kHeight, 2),
                             testing::noise(kWidth, kHeight, 3)},
                            fault);
    QVERIFY2(m_stage, fault.c_str());

    const QByteArray platform = QGuiApplication::platformName().toUtf8();
    std::unique_ptr<Presenter> presenter =
        Presenter::open({nullptr, std::string_view(platform.constData())}, fault);
    QVERIFY2(presenter, fault.c_str());
    QVERIFY2(presenter->canPresent(), "the X server has no Present extension");
    m_notifier = std::make_unique<PresentNotifier>(std::move(presenter));
    QString why;
    QVERIFY2(m_notifier->watch(m_stage->window(), &why), qPrintable(why));

    std::unique_ptr<Presenter> observer = Presenter::open({nullptr, "xcb"}, fault);
    QVERIFY2(observer, fault.c_str());
    m_observer = std::make_unique<PresentNotifier>(std::move(observer));
    QVERIFY2(m_observer->watch(m_stage->window(), &why), qPrintable(why));
    connect(m_observer.get(), &PresentNotifier::refreshed, this,
            [this](std::uint32_t, const Refresh &refresh) { m_stamps[refresh.msc] = refresh.ust; });

    m_outsider = Outsider::open(fault);
    QVERIFY2(m_outsider, fault.c_str());
    // A few seconds of refreshes for the rate to settle.
    QTRY_VERIFY_WITH_TIMEOUT(m_notifier->presenter().refreshRateHz(m_stage->window()), 2000);
}

void PresentTest::cleanupTestCase() {
    m_observer.reset();
    m_notifier.reset();
    m_stage.reset();
}

std::uint32_t PresentTest::presentPicture(std::size_t picture) {
    const std::optional<std::uint32_t> serial =
        m_notifier->present(m_stage->window(), m_stage->pixmap(picture));
    if (!serial)
        return 0;
    m_pictureOf[*serial] = picture;
    return *serial;
}

void PresentTest::describesThisServer() {
    const DisplayFacts &facts = m_notifier->facts();
    qInfo("X server: %s %u; Present %u.%u; compositor %s; XWayland %s; clock offsets %lld ms "
          "(stamp), %lld us (UST), round trip %lld us",
          facts.vendor.c_str(), facts.vendorRelease, facts.presentMajor, facts.presentMinor,
          facts.compositor ? "yes" : "no", facts.xwayland ? facts.xwaylandSign.c_str() : "no",
          static_cast<long long>(facts.clock.timestampOffsetMs),
          static_cast<long long>(facts.clock.ustOffsetUs),
          static_cast<long long>(facts.clock.roundTripUs));
    QVERIFY(facts.present);
    QVERIFY(facts.presentMajor >= 1);
    QVERIFY(!facts.compositor);
    QVERIFY(!facts.xwayland);
    QVERIFY(!facts.waylandPlatform);
    // Xvfb here runs on this machine's clock.
    QVERIFY(facts.clock.timestampChecked && facts.clock.timestampAgrees);
    QVERIFY(facts.clock.ustChecked && facts.clock.ustAgrees);
    QVERIFY(facts.clock.local());
    QVERIFY(std::abs(facts.clock.ustOffsetUs) <= facts.clock.roundTripUs);
}

// A compositing manager is whoever owns _NET_WM_CM_S<screen>; the check
// must see one take the selection and let it go.
void PresentTest::seesACompositor() {
    xcb_connection_t *compositor = xcb_connect(nullptr, nullptr);
    xcb_connection_t *looker = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(compositor) && !xcb_connection_has_error(looker));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(compositor)).data;
    const xcb_window_t owner = xcb_generate_id(compositor);
    xcb_create_window(compositor, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = atom(compositor, "_NET_WM_CM_S0");
    xcb_set_selection_owner(compositor, owner, selection, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(compositor, xcb_get_input_focus(compositor), nullptr));

    const DisplayFacts owned = checkDisplay(looker, 0, "xcb");
    QVERIFY(owned.compositor);
    QCOMPARE(owned.compositorOwner, owner);

    xcb_set_selection_owner(compositor, XCB_NONE, selection, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(compositor, xcb_get_input_focus(compositor), nullptr));
    QVERIFY(!checkDisplay(looker, 0, "xcb").compositor);
    QVERIFY(checkDisplay(looker, 0, "wayland").waylandPlatform);
    xcb_disconnect(compositor);
    xcb_disconnect(looker);
}

// Presentations asked for at random moments within a refresh appear at a
// refresh all the same: each onset is the server's stamp of the refresh it
// reports (as another client that only listens is told), and consecutive
// onsets lie a whole number of refreshes apart, as the refresh counts say.
// Xvfb stamps a refresh when its millisecond timer fires: up to a
// millisecond early, and late when the machine is busy, for every client
// alike, though its timers for the two clients may expire a millisecond
// apart and then wake it one after the other. So the onsets must match the
// listener's stamps to 0.5 ms in the median; while the server keeps its own
// stamps on the grid (nine in ten within 1.5 ms), they must also match them
// to 1.5 ms nine times in ten, and four pairs of onsets in five must lie
// within 1.5 ms of the grid.
// Presentations that did not wait for the refresh would be off by 4 ms in
// the median, four pairs in five outside 1.5 ms. The listener, a client too,
// may miss a refresh when the machine is busy; it must hear nine in ten.
void PresentTest::onsetsLieOnTheRefreshGrid() {
    constexpr int kCount = 80;
    std::vector<Presentation> shown;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(0, 24);
    QObject context;
    Loop loop;
    std::size_t picture = 0;
    const auto next = [&] {
        picture = (picture + 1) % m_stage->size();
        presentPicture(picture);
    };
    connect(m_notifier.get(), &PresentNotifier::presented, &context, [&](const Presentation &p) {
        shown.push_back(p);
        if (shown.size() < kCount)
            QTimer::singleShot(pause(random), Qt::PreciseTimer, &context, next);
        else
            loop.finish();
    });
    next();
    QVERIFY(loop.run(20000));
    // The listener has heard of the last refresh or a later one.
    QTRY_VERIFY(!m_stamps.empty() && m_stamps.rbegin()->first >= shown.back().msc);

    const std::optional<double> rate = m_notifier->presenter().refreshRateHz(m_stage->window());
    QVERIFY(rate);
    qInfo("refresh measured: %.3f Hz (Xvfb's: %.3f Hz)", *rate, 1e6 / kXvfbIntervalUs);
    QVERIFY(std::abs(*rate - 1e6 / kXvfbIntervalUs) < 0.05);
    const double interval = 1e6 / *rate;

    std::vector<double> fromStamp, off, serverOff;
    int onGrid = 0, framesAgree = 0, late = 0, moved = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Presentation &p = shown[i];
        QVERIFY2(p.shown(), modeName(p.mode));
        if (*p.lateFrames() > 0)
            ++late;
        if (p.targetMsc != p.askedMsc)
            ++moved;
        // The listener is a client too: on a busy machine it may not ask for
        // the next refresh count in time and hear of a later one instead.
        if (const auto stamp = m_stamps.find(p.msc); stamp != m_stamps.end())
            fromStamp.push_back(
                std::abs(static_cast<double>(p.ust) - static_cast<double>(stamp->second)) / 1000.0);
        if (i == 0)
            continue;
        const double difference = static_cast<double>(p.ust - shown[i - 1].ust);
        off.push_back(offGrid(difference, interval));
        if (off.back() <= 1.5)
            ++onGrid;
        if (std::llround(difference / interval) == static_cast<long long>(p.msc - shown[i - 1].msc))
            ++framesAgree;
    }
    for (auto it = m_stamps.find(shown.front().msc); it != m_stamps.end(); ++it)
        if (const auto after = std::next(it); after != m_stamps.end())
            serverOff.push_back(offGrid(static_cast<double>(after->second - it->second), interval));
    const auto pairs = static_cast<int>(off.size());
    qInfo("onsets against the listener's stamps of their refreshes: median %.3f ms, largest "
          "%.3f ms",
          median(fromStamp), largest(fromStamp));
    qInfo("onset differences off the grid: median %.3f ms, largest %.3f ms, %d of %d within "
          "1.5 ms; refresh counts agree with the onsets for %d of %d; the server's own stamps "
          "off the grid: median %.3f ms, %.0f %% within 1.5 ms; %d of %d taken by the server once "
          "the refresh asked for had begun, %d late",
          median(off), largest(off), onGrid, pairs, framesAgree, pairs, median(serverOff),
          100 * share(serverOff, 1.5), moved, kCount, late);
    qInfo("the listener heard %zu of the %d refreshes shown at", fromStamp.size(), kCount);
    QVERIFY(fromStamp.size() * 10 >= shown.size() * 9);
    QVERIFY(median(fromStamp) <= 0.5);
    QVERIFY(framesAgree * 20 >= pairs * 19);
    // A server too busy to keep its own stamps on the grid is also late to
    // wake for one client or the other; the finer checks need a server on
    // time.
    if (share(serverOff, 1.5) < 0.9)
        QSKIP("the machine was too busy for Xvfb to keep its own stamps on the refresh grid");
    QVERIFY(share(fromStamp, 1.5) >= 0.9);
    QVERIFY(median(off) <= 0.75);
    QVERIFY(share(off, 1.5) >= 0.8);
}

// Rounds of presentations, each round asked for as soon as the last one
// appeared, after waiting `waitRefreshes` refreshes: `perRound` pictures at
// once, of which the server shows the last and reports the others skipped
// (unless its count moved on between them).
void PresentTest::pacing_data() {
    QTest::addColumn<int>("perRound");
    QTest::addColumn<int>("waitRefreshes");
    QTest::newRow("once a refresh") << 1 << 0;
    QTest::newRow("every other refresh") << 1 << 1;
    QTest::newRow("two in one refresh") << 2 << 0;
    QTest::newRow("three in one refresh") << 3 << 0;
}

void PresentTest::pacing() {
    QFETCH(int, perRound);
    QFETCH(int, waitRefreshes);
    constexpr int kRounds = 40;
    struct Round {
        Refresh after; // the refresh it was started at
        std::vector<Presentation> reports;
        std::size_t lastPicture = 0;
    };
    std::vector<Round> rounds;
    QObject context;
    Loop loop;
    std::size_t picture = 0;
    std::uint64_t waitUntil = 0;
    bool waiting = false;
    const auto startRound = [&](const Refresh &after) {
        rounds.emplace_back();
        rounds.back().after = after;
        for (int i = 0; i < perRound; ++i) {
            picture = (picture + 1) % m_stage->size();
            presentPicture(picture);
        }
        rounds.back().lastPicture = picture;
    };
    connect(m_notifier.get(), &PresentNotifier::presented, &context, [&](const Presentation &p) {
        Round &round = rounds.back();
        round.reports.push_back(p);
        if (static_cast<int>(round.reports.size()) < perRound)
            return;
        if (static_cast<int>(rounds.size()) == kRounds) {
            loop.finish();
            return;
        }
        if (waitRefreshes == 0) {
            startRound({p.msc, p.ust});
        } else {
            waitUntil = p.msc + static_cast<std::uint64_t>(waitRefreshes);
            waiting = true;
        }
    });
    connect(m_notifier.get(), &PresentNotifier::refreshed, &context,
            [&](std::uint32_t, const Refresh &refresh) {
                if (waiting && refresh.msc >= waitUntil) {
                    waiting = false;
                    startRound(refresh);
                }
            });
    startRound({});
    QVERIFY(loop.run(20000));

    // A round asked for promptly (within 4 ms of the stamp of the refresh it
    // was started at) aims at the next refresh, and appears there unless the
    // server was held back: it took a request once the refresh asked for had
    // begun, or missed the refresh it aimed at. A round asked for later says
    // nothing of the aim: this process was held back.
    int prompt = 0, byStep = 0, moved = 0, late = 0, bySteps = 0;
    std::uint64_t previousMsc = 0;
    // How long after the refresh this process asked, in ms.
    std::vector<double> asking;
    const auto step = 1u + static_cast<unsigned>(waitRefreshes);
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        Round &round = rounds[r];
        QCOMPARE(static_cast<int>(round.reports.size()), perRound);
        // The server reports the replaced ones in no set order.
        std::sort(round.reports.begin(), round.reports.end(),
                  [](const Presentation &a, const Presentation &b) { return a.serial < b.serial; });
        const Presentation &last = round.reports.back();
        // Each picture aimed at the same refresh as a later one was replaced
        // by it (the server's count can move on between two requests of a
        // round, and then both are shown). Xvfb counts each report's refresh
        // from when its timer fired, so a late one may name the next.
        for (std::size_t i = 0; i + 1 < round.reports.size(); ++i) {
            const Presentation &earlier = round.reports[i];
            const Presentation &later = round.reports[i + 1];
            QVERIFY(earlier.targetMsc <= later.targetMsc);
            if (earlier.targetMsc == later.targetMsc) {
                QVERIFY2(earlier.skipped(), modeName(earlier.mode));
                QVERIFY(!earlier.lateFrames());
                QVERIFY(earlier.msc >= earlier.targetMsc);
                QVERIFY(earlier.msc <= later.msc);
            } else if (earlier.skipped()) {
                // Xvfb's count moved on between the count asked for beside
                // the request and the request: the server aimed it a refresh
                // further than it says, at the later one's.
                QCOMPARE(earlier.targetMsc + 1, later.targetMsc);
            }
        }
        QVERIFY2(last.shown(), modeName(last.mode));
        QVERIFY(last.mode == Mode::Copy || last.mode == Mode::Flip ||
                last.mode == Mode::SuboptimalCopy);
        QCOMPARE(last.msc, last.targetMsc + *last.lateFrames());
        // Never beyond the next refresh the server could take.
        for (const Presentation &p : round.reports)
            QVERIFY(p.askedMsc <= p.countAtRequest + 1);
        QCOMPARE(m_pictureOf.at(last.serial), round.lastPicture);
        if (r > 0) {
            // Never a refresh before the one after the last shown and waited.
            QVERIFY(last.askedMsc >= previousMsc + step);
            if (last.msc == previousMsc + step)
                ++bySteps;
            const double askedAfter =
                static_cast<double>(round.reports.front().requestedAt -
                                    static_cast<std::int64_t>(round.after.ust)) /
                1000.0;
            asking.push_back(askedAfter);
            if (askedAfter <= 4.0) {
                ++prompt;
                QCOMPARE(round.reports.front().askedMsc, round.after.msc + 1);
                if (last.msc == round.after.msc + 1 && round.reports.front().msc <= last.msc &&
                    round.reports.front().targetMsc == last.targetMsc)
                    ++byStep;
                else if (*last.lateFrames() > 0)
                    ++late;
                else
                    ++moved;
            }
        }
        previousMsc = last.msc;
    }
    for (std::size_t i = 0; i < m_stage->size(); ++i)
        QVERIFY(m_notifier->presenter().idle(m_stage->pixmap(i)));
    qInfo("%d rounds, %d a refresh count %u after the last; %d asked for promptly (%.3f ms "
          "after the refresh in the median): %d at the next refresh; of the others %d taken by "
          "the server once the refresh asked for had begun, %d late",
          kRounds, bySteps, step, prompt, median(asking), byStep, moved, late);
    if (prompt < 10)
        QSKIP("this process was too busy to ask for the rounds promptly");
    // A busy machine holds the server back past a refresh now and then; a
    // target short of the next refresh would move every round's, one too far
    // would put every round a refresh late.
    QVERIFY(byStep * 4 >= prompt * 3);
}

// What the window holds once a presentation is reported is its picture,
// pixel for pixel, read back by another client; with two asked for in one
// refresh, the second.
void PresentTest::showsEachPictureWhole_data() {
    QTest::addColumn<int>("perRound");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("two in one refresh") << 2;
}

void PresentTest::showsEachPictureWhole() {
    QFETCH(int, perRound);
    QSignalSpy presented(m_notifier.get(), &PresentNotifier::presented);
    std::size_t picture = 0;
    for (int round = 0; round < 9; ++round) {
        std::uint32_t last = 0;
        for (int i = 0; i < perRound; ++i) {
            picture = (picture + 1) % m_stage->size();
            last = presentPicture(picture);
        }
        QVERIFY(last);
        QTRY_COMPARE(presented.count(), perRound);
        bool lastShown = false;
        for (const QList<QVariant> &report : std::as_const(presented)) {
            const auto p = report.at(0).value<Presentation>();
            if (p.serial == last)
                lastShown = p.shown();
        }
        presented.clear();
        QVERIFY(lastShown);
        QVERIFY2(
            m_outsider->pixels(m_stage->window(), kWidth, kHeight) ==
                m_stage->picture(picture).pixels,
            qPrintable(
                QStringLiteral("round %1: the window is not picture %2").arg(round).arg(picture)));
    }
}

// The participant's loop as another client sees it: it sees the picture
// change through XDamage, waits, presses a key through XTest; the window
// presents the next picture on the key. Measured for the agreement of the
// program's times (the key's server stamp less the presentation's UST) with
// the outsider's (its press less its sight of the change).
void PresentTest::anOutsiderSeesEachPicture() {
    constexpr int kPresses = 40;
    const std::uint8_t key = m_outsider->keycode(0x79); // XK_y
    QVERIFY(key);
    struct Answer {
        std::uint32_t serial = 0;
        quint64 stamp = 0;        // the key event's, ms
        std::int64_t takenAt = 0; // when the window had it, local us
    };
    std::vector<Answer> answers;
    std::map<std::uint32_t, Presentation> reports;
    QObject context;
    Loop loop;
    std::size_t picture = 0;
    m_window->onKey = [&](QKeyEvent *event) {
        Answer answer;
        answer.stamp = event->timestamp();
        answer.takenAt = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
        picture = (picture + 1) % m_stage->size();
        answer.serial = presentPicture(picture);
        answers.push_back(answer);
    };
    connect(m_notifier.get(), &PresentNotifier::presented, &context,
            [&](const Presentation &p) { reports[p.serial] = p; });

    m_outsider->focus(static_cast<std::uint32_t>(m_window->winId()));
    QTRY_VERIFY(m_window->isActive());
    m_outsider->watch(m_stage->window());
    m_outsider->settle(std::chrono::milliseconds(100));

    std::vector<testing::Round> rounds;
    std::string fault;
    std::thread participant([&] {
        rounds =
            testing::pressOnEachChange(*m_outsider, key, kPresses, std::chrono::milliseconds(30),
                                       std::chrono::milliseconds(200), 11, fault);
        QMetaObject::invokeMethod(
            &context, [&] { loop.finish(); }, Qt::QueuedConnection);
    });
    const bool finished = loop.run(60000);
    participant.join();
    QVERIFY(finished);
    m_window->onKey = nullptr;
    QVERIFY2(fault.empty(), fault.c_str());
    QCOMPARE(static_cast<int>(rounds.size()), kPresses);
    QCOMPARE(static_cast<int>(answers.size()), kPresses);
    QTRY_COMPARE(reports.size(), std::size_t(kPresses));

    std::vector<double> damageDelay, damageStampOff, keyDelay, agreement;
    for (int i = 0; i < kPresses; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const testing::Round &round = rounds[n];
        const Answer &answer = answers[n];
        const Presentation &shown = reports.at(answer.serial);
        QVERIFY2(shown.shown(), modeName(shown.mode));
        const auto ust = static_cast<std::int64_t>(shown.ust);
        // The copy is made at the refresh's stamp and reported after it.
        QVERIFY(round.change.arrivedAt >= ust);
        damageDelay.push_back(static_cast<double>(round.change.arrivedAt - ust) / 1000.0);
        damageStampOff.push_back(static_cast<double>(static_cast<std::int32_t>(
            round.change.stamp - static_cast<std::uint32_t>(ust / 1000))));
        // The server stamps the press once it has it (in whole milliseconds
        // of a clock that may lag by up to one), before the window reads it.
        const auto sentMs = static_cast<std::uint32_t>(round.press.sentAt / 1000);
        const auto takenMs = static_cast<std::uint32_t>(answer.takenAt / 1000);
        const auto stamp = static_cast<std::uint32_t>(answer.stamp);
        QVERIFY(static_cast<std::int32_t>(stamp - sentMs) >= -2);
        QVERIFY(static_cast<std::int32_t>(takenMs - stamp) >= -1);
        keyDelay.push_back(static_cast<double>(static_cast<std::int32_t>(stamp - sentMs)) -
                           static_cast<double>(round.press.sentAt % 1000) / 1000.0);
        if (i == 0)
            continue;
        // The answer to the previous picture, as the program times it and as
        // the outsider does.
        const testing::Round &before = rounds[n - 1];
        const Presentation &previous = reports.at(answers[n - 1].serial);
        const double program = static_cast<double>(static_cast<std::int32_t>(
                                   stamp - static_cast<std::uint32_t>(previous.ust / 1000))) -
                               static_cast<double>(previous.ust % 1000) / 1000.0;
        const double outsider =
            static_cast<double>(round.press.sentAt - before.change.arrivedAt) / 1000.0;
        agreement.push_back(std::abs(program - outsider));
    }
    qInfo("XDamage seen after the UST: median %.3f ms, largest %.3f ms; its stamp less the UST's "
          "millisecond: median %.0f ms",
          median(damageDelay), largest(damageDelay), median(damageStampOff));
    qInfo("key event's stamp (whole milliseconds) after the XTest press left: median %.3f ms, "
          "largest %.3f ms",
          median(keyDelay), largest(keyDelay));
    qInfo("response time, program's (key stamp - UST) against the outsider's (press - damage "
          "seen): median difference %.3f ms, largest %.3f ms",
          median(agreement), largest(agreement));
    QVERIFY(median(agreement) <= 2.0);
}

// A window or pixmap the server does not have is named in the fault, and a
// window destroyed under a presentation fails it rather than leaving it
// waiting for ever.
void PresentTest::saysWhatIsNotThere() {
    xcb_connection_t *qt = qtConnection();
    // An id of Qt's connection that names nothing yet.
    const xcb_window_t nothing = xcb_generate_id(qt);
    QString why;
    QVERIFY(!m_notifier->watch(nothing, &why));
    QVERIFY2(why.contains(QStringLiteral("window 0x%1").arg(nothing, 0, 16)), qPrintable(why));

    QSignalSpy presented(m_notifier.get(), &PresentNotifier::presented);
    const xcb_pixmap_t noPixmap = xcb_generate_id(qt);
    const std::optional<std::uint32_t> refused = m_notifier->present(m_stage->window(), noPixmap);
    QVERIFY(refused);
    QVERIFY(presented.wait(2000));
    const auto report = presented.takeFirst().at(0).value<Presentation>();
    QCOMPARE(report.serial, *refused);
    QCOMPARE(report.mode, Mode::Failed);
    QCOMPARE(report.error, std::uint8_t(XCB_PIXMAP));
    QVERIFY(!report.lateFrames());
    QVERIFY(m_notifier->presenter().idle(noPixmap));

    // A window of Qt's that goes while a picture waits for the refresh.
    const xcb_window_t brief = xcb_generate_id(qt);
    xcb_create_window(qt, XCB_COPY_FROM_PARENT, brief, static_cast<xcb_window_t>(m_window->winId()),
                      0, 0, kWidth, kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      0, nullptr);
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    QVERIFY2(m_notifier->watch(brief, &why), qPrintable(why));
    QSignalSpy faulted(m_notifier.get(), &PresentNotifier::faulted);
    const std::optional<std::uint32_t> stranded = m_notifier->present(brief, m_stage->pixmap(0));
    QVERIFY(stranded);
    xcb_destroy_window(qt, brief);
    xcb_flush(qt);
    QVERIFY(faulted.wait(2000));
    QVERIFY2(faulted.at(0).at(0).toString().contains(
                 QStringLiteral("window 0x%1 was destroyed").arg(brief, 0, 16)),
             qPrintable(faulted.at(0).at(0).toString()));
    QTRY_VERIFY(!presented.isEmpty());
    const auto gone = presented.takeFirst().at(0).value<Presentation>();
    QCOMPARE(gone.serial, *stranded);
    // Either the refresh came first or the window's end did.
    QVERIFY(gone.mode == Mode::Failed || gone.shown());
    QVERIFY(!m_notifier->presenter().watching(brief));
    QVERIFY(!m_notifier->present(brief, m_stage->pixmap(0)));
}

QTEST_MAIN(PresentTest)
#include "tst_present.moc"
