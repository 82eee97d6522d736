// A key press to changed pixels on the X server, as the participant meets it:
// an XTest press of Y, to the X server's DamageNotify on the picture's
// rectangle. Measured on the program's window and on a bare client (one
// opaque widget that repaints the same 857 x 857 area with the next picture on
// Y), run by run alternately in one process, so that the machine's load hits
// both alike. The program runs twice: as it ships, with its pictures on the X
// server, and with every picture painted and sent. Prints rows of the benchmark table (see
// bench/run-all.sh).
//
//   sh tools/with-xvfb.sh -s 3900x1100x24 -- bench_key_to_pixels [runs]
//
// The presses and the damage reports go over a connection of their own on a
// thread of their own, the way another client would see the program; the
// windows run on the xcb platform. Default 30 runs of 13 steps per client.
#include "../step/bareview.h"

#include "stimuli/levels.h"
#include "stimuli/pictureset.h"
#include "trial/clockrandom.h"
#include "ui/mainwindow.h"
#include "ui/pictureview.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The bare client: Y shows the next picture, nothing else.
class KeyedBareView : public ombrevast::bench::BareView {
public:
    explicit KeyedBareView(const ombrevast::stimuli::PictureSet &pictures)
        : m_pictures(pictures) {
        setPicture(pictures.reference());
    }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() != Qt::Key_Y)
            return;
        m_level = m_level % ombrevast::stimuli::kLevelCount + 1;
        setPicture(m_pictures.level(m_level));
    }

private:
    const ombrevast::stimuli::PictureSet &m_pictures;
    int m_level = 0;
};

struct Target {
    xcb_window_t window = 0;
    xcb_rectangle_t picture{};
    xcb_damage_damage_t damage = 0;
};

class Presser {
public:
    bool open(std::string &fault) {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            fault = "cannot connect to the X server";
            return false;
        }
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        const xcb_query_extension_reply_t *test =
            xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present) {
            fault = "the X server lacks the DAMAGE or XTEST extension";
            return false;
        }
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_connection,
                                            xcb_damage_query_version(m_connection, 1, 1), nullptr));
        m_y = keycode(0x79);     // XK_y
        m_space = keycode(0x20); // XK_space
        if (!m_y || !m_space) {
            fault = "no key code for y or space in the X server's keyboard map";
            return false;
        }
        return true;
    }
    ~Presser() {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    void watch(Target &target) {
        target.damage = xcb_generate_id(m_connection);
        xcb_damage_create(m_connection, target.damage, target.window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_connection);
    }

    void focus(const Target &target) {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, target.window,
                            XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        settle(50, target);
    }

    struct Press {
        double ms = -1;       // to the first damage on the picture; -1: none within a second
        long long pixels = 0; // all the target's damage until it settled
    };

    // Presses and releases a key once the window has settled, and waits for
    // it to settle again afterwards.
    Press press(const Target &target, bool y) {
        settle(5, target);
        const xcb_keycode_t key = y ? m_y : m_space;
        const Clock::time_point sent = Clock::now();
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(m_connection);
        Press result;
        m_pixels = 0;
        while (result.ms < 0 && Clock::now() - sent < std::chrono::seconds(1)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(
                xcb_poll_for_event(m_connection), &free);
            if (!event) {
                std::this_thread::yield();
                continue;
            }
            count(event.get(), target);
            if (hitsPicture(event.get(), target))
                result.ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        }
        settle(5, target);
        result.pixels = m_pixels;
        return result;
    }

private:
    xcb_keycode_t keycode(xcb_keysym_t sym) {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> map(
            xcb_get_keyboard_mapping_reply(
                m_connection,
                xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                         static_cast<std::uint8_t>(count)),
                nullptr),
            &free);
        if (!map)
            return 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < map->keysyms_per_keycode; ++i)
                if (syms[k * map->keysyms_per_keycode + i] == sym)
                    return static_cast<xcb_keycode_t>(setup->min_keycode + k);
        return 0;
    }

    bool hitsPicture(const xcb_generic_event_t *event, const Target &target) const {
        if ((event->response_type & 0x7f) != m_damageEvent)
            return false;
        const auto *notify = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
        const xcb_rectangle_t &a = notify->area, &p = target.picture;
        return notify->damage == target.damage && a.x < p.x + p.width && p.x < a.x + a.width &&
               a.y < p.y + p.height && p.y < a.y + a.height;
    }

    void count(const xcb_generic_event_t *event, const Target &target) {
        if ((event->response_type & 0x7f) != m_damageEvent)
            return;
        const auto *notify = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
        if (notify->damage == target.damage)
            m_pixels += static_cast<long long>(notify->area.width) * notify->area.height;
    }

    // Reads events, counting the target's damage, until none has come for `quietMs`.
    void settle(int quietMs, const Target &target) {
        Clock::time_point last = Clock::now();
        while (Clock::now() - last < std::chrono::milliseconds(quietMs)) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                count(event, target);
                free(event);
                last = Clock::now();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
    }

    xcb_connection_t *m_connection = nullptr;
    std::uint8_t m_damageEvent = 0;
    xcb_keycode_t m_y = 0, m_space = 0;
    long long m_pixels = 0;
};

// The X server's resident set from /proc, when with-xvfb.sh says which
// process it is; -1 otherwise.
long long serverResidentKiB() {
    const QByteArray pid = qgetenv("XVFB_PID");
    if (pid.isEmpty())
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid)));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

xcb_rectangle_t rectangleOf(const QWidget *widget) {
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return {static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
            static_cast<std::uint16_t>(widget->width()),
            static_cast<std::uint16_t>(widget->height())};
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus for accessibility to start and leave running.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs]\n", argv[0]);
        return 2;
    }

    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    ombrevast::trial::SeededRandom random(20170416), paintedRandom(20170416);
    // The program as it ships, with its pictures on the X server, and the
    // same window told of no pictures in advance, so that it paints and
    // sends every one as it would on any other platform.
    ombrevast::ui::MainWindow form(pictures, random);
    ombrevast::ui::MainWindow paintedForm(pictures, paintedRandom);
    paintedForm.stimulusView()->keepOnServer({});
    // The upload waits until every window is up, so that what the X server
    // takes on for it can be read off the server's resident memory.
    form.stimulusView()->keepOnServer({});
    form.move(0, 0);
    form.show();
    paintedForm.move(form.frameGeometry().right() + 16, 0);
    paintedForm.show();
    KeyedBareView bare(pictures);
    bare.move(paintedForm.frameGeometry().right() + 16, 0);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&paintedForm) ||
        !QTest::qWaitForWindowExposed(&bare)) {
        std::fprintf(stderr, "bench_key_to_pixels: the windows were not exposed\n");
        return 1;
    }
    if (form.devicePixelRatio() != 1.0) {
        std::fprintf(stderr, "bench_key_to_pixels: needs a scale factor of 1\n");
        return 1;
    }
    QTest::qWait(200);
    const long long serverBefore = serverResidentKiB();
    const QList<QImage> kept = pictures.all();
    form.stimulusView()->keepOnServer(kept);
    form.stimulusView()->update();
    if (!QTest::qWaitFor([&] { return form.stimulusView()->keptOnServer(); }, 5000)) {
        std::fprintf(stderr, "bench_key_to_pixels: the pictures did not reach the X server\n");
        return 1;
    }
    QTest::qWait(200);
    const long long serverAfter = serverResidentKiB();

    Target program{static_cast<xcb_window_t>(form.winId()), rectangleOf(form.stimulusView())};
    Target painted{static_cast<xcb_window_t>(paintedForm.winId()),
                   rectangleOf(paintedForm.stimulusView())};
    Target floor{static_cast<xcb_window_t>(bare.winId()), rectangleOf(&bare)};
    Presser presser;
    std::string fault;
    if (!presser.open(fault)) {
        std::fprintf(stderr, "bench_key_to_pixels: %s\n", fault.c_str());
        return 1;
    }
    for (Target *target : {&program, &painted, &floor})
        presser.watch(*target);

    struct Series {
        std::vector<double> ms, pixels;
    };
    Series programSeries, paintedSeries, bareSeries;
    int missed = 0;
    int notFromServer = 0;
    std::thread driver([&] {
        const auto steps = [&](const Target &target, Series &series) {
            for (int step = 0; step < ombrevast::stimuli::kLevelCount; ++step) {
                const Presser::Press press = presser.press(target, true);
                if (press.ms < 0)
                    ++missed;
                else
                    series.ms.push_back(press.ms);
                series.pixels.push_back(static_cast<double>(press.pixels));
            }
        };
        // Space on the focused start button draws the first picture (not
        // timed), then thirteen answers, the last of which brings the
        // reference picture back.
        const auto run = [&](const Target &target, Series &series) {
            presser.focus(target);
            if (presser.press(target, false).ms < 0)
                ++missed;
            steps(target, series);
        };
        for (int r = 0; r < runs; ++r) {
            run(program, programSeries);
            bool fromServer = false;
            QMetaObject::invokeMethod(
                &form, [&] { fromServer = form.stimulusView()->shownFromServer(); },
                Qt::BlockingQueuedConnection);
            if (!fromServer)
                ++notFromServer;
            run(painted, paintedSeries);
            presser.focus(floor);
            steps(floor, bareSeries);
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    driver.join();
    if (programSeries.ms.empty() || paintedSeries.ms.empty() || bareSeries.ms.empty()) {
        std::fprintf(stderr, "bench_key_to_pixels: no press changed the pictures\n");
        return 1;
    }

    const std::string where =
        "xcb on Xvfb, " + std::to_string(programSeries.ms.size()) + " presses each";
    struct Figure {
        const char *what;
        double share;
        const char *goal;
    };
    for (const Figure &f :
         {Figure{"median", 0.5, "<= 1.8 ms"}, Figure{"99th percentile", 0.99, "< 3 ms"}}) {
        const double ms = percentile(programSeries.ms, f.share);
        const double paintedMs = percentile(paintedSeries.ms, f.share);
        const double bareMs = percentile(bareSeries.ms, f.share);
        std::printf("| key to pixels, XTest Y to DamageNotify on the picture, %s, %s | %.2f ms | "
                    "%.2f ms bare client | %.2fx | %s |\n",
                    f.what, where.c_str(), ms, bareMs, ms / bareMs, f.goal);
        std::printf("| (same, pictures painted and sent at every step) | %.2f ms | %.2f ms "
                    "pictures on the server | %.2fx | |\n",
                    paintedMs, ms, paintedMs / ms);
    }
    const auto pixels = [](const Series &s) { return percentile(s.pixels, 0.5); };
    std::printf(
        "| (scale) pixels the X server reported changed per press, median, %s | %.0f | %.0f "
        "bare client | %.2fx | |\n",
        where.c_str(), pixels(programSeries), pixels(bareSeries),
        pixels(programSeries) / pixels(bareSeries));
    if (serverBefore >= 0 && serverAfter >= 0) {
        double pictureMiB = 0;
        for (const QImage &picture : std::as_const(kept))
            pictureMiB += static_cast<double>(picture.sizeInBytes()) / (1024.0 * 1024.0);
        const double heldMiB = static_cast<double>(serverAfter - serverBefore) / 1024.0;
        std::printf(
            "| X server's resident memory taken on for the pictures kept on it | %.1f MiB | "
            "%.1f MiB pictures | %.2fx | |\n",
            heldMiB, pictureMiB, heldMiB / pictureMiB);
    }
    if (missed)
        std::printf("| presses with no damage on the picture within 1 s | %d | | | 0 |\n", missed);
    if (notFromServer)
        std::printf("| runs whose pictures were not the server's copies | %d | | | 0 |\n",
                    notFromServer);
    return 0;
}
