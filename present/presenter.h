#pragma once

#include "present/displaycheck.h"
#include "present/presentation.h"
#include "present/refreshclock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct xcb_connection_t;

namespace ombrevast::present {

// Shows pictures kept on the X server at the display's refresh, through the
// Present extension, and reports when each appeared by the server's own
// clock.
//
// It has an X connection of its own: windows and pixmaps are the server's,
// so the ones Qt's connection made can be presented from here, once that
// connection has made them (a round trip on it after creating them), and the
// Present events come here without passing through Qt. The refresh count is
// kept current from the server's notifications: a PresentNotifyMSC for each
// coming refresh of a watched window (asked two refreshes ahead), and every
// completed presentation.
//
// Beside each presentation it asks for the server's refresh count at the
// moment the server takes the request (a PresentNotifyMSC for a refresh that
// has passed, which the server answers at once, sent just before), so that a
// presentation counts as late only when the server showed it after the
// first refresh it could still take.
//
// Nothing here blocks but open() and watch(). Events are read from the
// connection by dispatch() (call it when fd() is readable), and by present()
// and watch() too, which need the latest refresh; what they read is handed to
// the callbacks at the next dispatch(), never from inside present().
class Presenter {
public:
    struct Options {
        // The X display; null for $DISPLAY.
        const char *display = nullptr;
        // Qt's platform name, for the facts.
        std::string_view platformName;
    };

    // Null with `fault` set when no X connection could be made. Without the
    // Present extension it opens all the same (facts() says why nothing can
    // be presented, and canPresent() is false).
    static std::unique_ptr<Presenter> open(const Options &options, std::string &fault);
    ~Presenter();
    Presenter(const Presenter &) = delete;
    Presenter &operator=(const Presenter &) = delete;

    const DisplayFacts &facts() const { return m_facts; }
    bool canPresent() const { return m_facts.present; }
    // The connection's socket, for a QSocketNotifier or poll().
    int fd() const;
    // The root window of the connection's screen.
    std::uint32_t rootWindow() const;

    // Makes `window` ready for present(): asks for its Present events and
    // its current refresh, and waits (at most about a second) for the
    // answer. False with `fault` set when the window does not exist on the
    // server or no answer came.
    bool watch(std::uint32_t window, std::string &fault);
    // Stops watching; nothing more is reported for the window, not even
    // what becomes of the presentations still waiting.
    void forget(std::uint32_t window);
    bool watching(std::uint32_t window) const { return m_windows.count(window) != 0; }

    // Shows `pixmap` (the window's depth, placed at its top-left corner) in
    // a watched `window` at the refresh after the one under way. The serial
    // of its report, or nothing when the window is not watched.
    std::optional<std::uint32_t> present(std::uint32_t window, std::uint32_t pixmap);

    // Reads what the server sent and calls the callbacks.
    void dispatch();
    // Whether reports read by present() or watch() wait for dispatch().
    bool hasUndelivered() const { return !m_undelivered.empty(); }

    // The refresh rate measured from the server's notifications.
    std::optional<double> refreshRateHz(std::uint32_t window) const;
    // Whether the pixmap may be drawn into: no presentation of it waits for
    // the server or is on the screen as a flip.
    bool idle(std::uint32_t pixmap) const;

    std::function<void(const Presentation &)> onPresented;
    // Each refresh the server reported for a watched window.
    std::function<void(std::uint32_t window, const Refresh &)> onRefresh;
    std::function<void(std::uint32_t serial, std::uint32_t pixmap)> onIdle;
    // A fault not tied to one presentation: the connection broke, a watched
    // window was destroyed.
    std::function<void(const std::string &)> onFault;

private:
    Presenter(xcb_connection_t *connection, int screen);

    struct Window {
        std::uint32_t context = 0;
        std::optional<std::uint64_t> msc; // the latest refresh count seen, from any report
        RefreshClock refreshes;           // refreshes whose UST is the refresh's own
        // The PresentNotifyMSCs waiting, by serial: two refreshes ahead, so
        // that one asked for late is still ahead of the server's count.
        struct Tick {
            std::uint64_t target = 0;
            std::int64_t sentAt = 0; // local microseconds
        };
        std::map<std::uint32_t, Tick> ticks;
    };
    struct Pending {
        Presentation presentation;
        std::uint32_t sequence = 0;
        std::uint32_t query = 0; // the serial of the count asked for beside it
    };
    struct Report {
        enum Kind { Presented, Refreshed, Idle, Fault } kind;
        Presentation presentation;
        std::uint32_t window = 0;
        Refresh refresh;
        std::uint32_t serial = 0, pixmap = 0;
        std::string fault;
    };

    void pump();
    void handle(const void *event);
    void handleComplete(const void *event);
    void handleIdle(const void *event);
    void handleError(const void *event);
    void seen(std::uint32_t window, Window &state, const Refresh &refresh, bool refreshOwn);
    void tick(std::uint32_t window, Window &state);
    std::uint64_t nextRefresh(const Window &state) const;
    std::uint32_t nextSerial();
    void lost(std::uint32_t window, const std::string &why);
    // Drops the presentations waiting for `window`, reporting them failed
    // when `report`.
    void dropPending(std::uint32_t window, bool report);
    // The pixmap of presentation `serial` is the program's again.
    void released(std::uint32_t serial);

    xcb_connection_t *m_connection;
    DisplayFacts m_facts;
    std::uint8_t m_presentOpcode = 0;
    std::uint32_t m_serial = 0;
    std::map<std::uint32_t, Window> m_windows;
    std::map<std::uint32_t, Pending> m_pending;       // by serial
    std::map<std::uint32_t, std::uint32_t> m_queries; // count asked: presentation's serial
    std::map<std::uint32_t, int> m_busy;              // pixmap: presentations not idle yet
    std::map<std::uint32_t, std::uint32_t> m_unidle;  // serial: pixmap, until idle
    std::deque<Report> m_undelivered;
    bool m_brokenReported = false;
};

} // namespace ombrevast::present
