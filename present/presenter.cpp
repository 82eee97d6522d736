/*
 * Presenter drives the Present extension on a connection of its own: it watches windows, sends
 * PresentPixmap requests aimed at the next refresh, and turns the server's answers into reports.
 * Events are read by pump(), or by waitForEvent inside watch(), and handle() routes them to
 * handleComplete, handleIdle or handleError. These update the per-window state in m_windows and
 * four maps: m_pending (presentations awaiting completion, by serial), m_queries (refresh-count
 * query serial to presentation serial), m_unidle (presentation serial to pixmap) and m_busy
 * (pixmap to presentations still holding it). Each watched window keeps two NotifyMSC ticks
 * outstanding so refresh times keep coming. Reports wait in m_undelivered, and callbacks run only
 * inside dispatch().
 */
#include "present/presenter.h"

#include "present/xcbwait.h"

#include <xcb/present.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

namespace ombrevast::present {

namespace {

using detail::Clock;
using detail::localMicroseconds;
using detail::own;

// Formats an X id for fault text, e.g. 0x3a00005.
std::string hex(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

// Any mode other than copy, flip or skip is treated as a suboptimal copy.
Mode modeOf(std::uint8_t mode) {
    switch (mode) {
    case XCB_PRESENT_COMPLETE_MODE_COPY:
        return Mode::Copy;
    case XCB_PRESENT_COMPLETE_MODE_FLIP:
        return Mode::Flip;
    case XCB_PRESENT_COMPLETE_MODE_SKIP:
        return Mode::Skip;
    default:
        return Mode::SuboptimalCopy;
    }
}

} // namespace

// xcb_connect returns a connection object even on failure, and that object must still be
// disconnected. checkDisplay runs first, while no window is watched, so the events it drops cost
// nothing. The Present opcode is cached only when Present is there, because handle() compares
// every generic event against it.
std::unique_ptr<Presenter> Presenter::open(const Options &options, std::string &fault) {
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(options.display, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        // The fault names the display asked for, else $DISPLAY, else nothing.
        const char *name = options.display ? options.display : std::getenv("DISPLAY");
        fault = std::string("cannot connect to the X display '") + (name ? name : "") + "'";
        return nullptr;
    }
    std::unique_ptr<Presenter> presenter(new Presenter(connection, screen));
    presenter->m_facts = checkDisplay(connection, screen, options.platformName);
    if (presenter->m_facts.present)
        presenter->m_presentOpcode =
            xcb_get_extension_data(connection, &xcb_present_id)->major_opcode;
    return presenter;
}

Presenter::Presenter(xcb_connection_t *connection, int screen)
    : m_connection(connection) {
    m_facts.screen = screen;
    // Every client that listens to a window hears every client's
    // notifications for it, told apart only by their serials: ours start
    // anywhere, so that another's do not pass for ours.
    m_serial = std::random_device()();
}

Presenter::~Presenter() {
    // The server drops the event selections with the connection.
    xcb_disconnect(m_connection);
}

// The connection's descriptor for a poll loop; when it turns readable, dispatch() reads the events
// and delivers the reports.
int Presenter::fd() const {
    return xcb_get_file_descriptor(m_connection);
}

std::uint32_t Presenter::rootWindow() const {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < m_facts.screen && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    return screens.data->root;
}

// Succeeds at once for a window already watched. Otherwise it selects complete and idle
// notifications and structure events, checks both requests synchronously, and then waits up to a
// second for the window's current refresh count. On any failure fault is set and the window is
// left unwatched.
bool Presenter::watch(std::uint32_t window, std::string &fault) {
    if (!canPresent()) {
        fault = "the X server has no Present extension";
        return false;
    }
    if (watching(window))
        return true;
    const xcb_present_event_t context = xcb_generate_id(m_connection);
    const xcb_void_cookie_t selected = xcb_present_select_input_checked(
        m_connection, context, window,
        XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY | XCB_PRESENT_EVENT_MASK_IDLE_NOTIFY);
    // Our own selection on another client's window: to hear that it went.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const xcb_void_cookie_t structure =
        xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    // Checking each cookie waits for its round trip; the first error found decides the fault.
    for (const xcb_void_cookie_t cookie : {selected, structure}) {
        if (auto error = own(xcb_request_check(m_connection, cookie))) {
            fault = "window " + hex(window) + " cannot be presented into (X error " +
                    std::to_string(error->error_code) + "; does it exist on the server?)";
            return false;
        }
    }
    // The entry is made only after both selections succeeded.
    Window &state = m_windows[window];
    state.context = context;
    const std::uint32_t query = nextSerial();
    // A target that has passed: the server answers at once with its count.
    xcb_present_notify_msc(m_connection, window, query, 0, 0, 0);
    xcb_flush(m_connection);
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    // seen() sets state.msc when the answer comes: its serial is in no table, so handleComplete
    // takes it through its last branch. Other events handled meanwhile, such as the window's
    // destruction, can remove the entry.
    while (!state.msc) {
        auto event = detail::waitForEvent(m_connection, deadline);
        if (!event) {
            forget(window);
            fault = "the X server did not say which refresh window " + hex(window) + " is at";
            return false;
        }
        handle(event.get());
        if (!watching(window)) {
            fault = "window " + hex(window) + " went away while it was being watched";
            return false;
        }
    }
    // Ticks start from the count just learned.
    tick(window, state);
    return true;
}

// Selecting no events on the context stops the window's notifications. Pending presentations are
// dropped without a report, and their pixmaps' busy counts go down.
void Presenter::forget(std::uint32_t window) {
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    xcb_present_select_input(m_connection, found->second.context, window,
                             XCB_PRESENT_EVENT_MASK_NO_EVENT);
    xcb_flush(m_connection);
    m_windows.erase(found);
    dropPending(window, false);
}

// Returns the presentation's serial, or nothing when the window is unwatched or pump() found it
// gone. Two serials are used: a zero-target NotifyMSC, sent just before the pixmap, makes the
// server answer with its count at that moment, and m_queries links that answer to the
// presentation.
std::optional<std::uint32_t> Presenter::present(std::uint32_t window, std::uint32_t pixmap) {
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return std::nullopt;
    // The latest word from the server on where the display is.
    pump();
    if (!watching(window))
        return std::nullopt;
    Window &state = found->second;
    Presentation presentation;
    const std::uint32_t query = nextSerial();
    presentation.serial = nextSerial();
    presentation.window = window;
    presentation.pixmap = pixmap;
    presentation.askedMsc = nextRefresh(state);
    presentation.targetMsc = presentation.askedMsc;
    presentation.requestedAt = localMicroseconds();
    // Taken just before the presentation: the server's count when it takes
    // the request.
    xcb_present_notify_msc(m_connection, window, query, 0, 0, 0);
    // Sent unchecked, so an X error arrives as an event; the stored sequence lets handleError
    // match it to this presentation.
    const xcb_void_cookie_t cookie = xcb_present_pixmap(
        m_connection, window, pixmap, presentation.serial, XCB_NONE, XCB_NONE, 0, 0, XCB_NONE,
        XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, presentation.askedMsc, 0, 0, 0, nullptr);
    xcb_flush(m_connection);
    m_pending[presentation.serial] = {presentation, cookie.sequence, query};
    m_queries[query] = presentation.serial;
    m_unidle[presentation.serial] = pixmap;
    // idle() is true only when this count is gone, i.e. every presentation of the pixmap is
    // finished.
    ++m_busy[pixmap];
    return presentation.serial;
}

void Presenter::dispatch() {
    pump();
    // Taking the queue first means reports queued by the callbacks wait for the next dispatch()
    // instead of changing the list being walked.
    std::deque<Report> reports = std::exchange(m_undelivered, {});
    for (const Report &report : reports) {
        switch (report.kind) {
        case Report::Presented:
            if (onPresented)
                onPresented(report.presentation);
            break;
        case Report::Refreshed:
            if (onRefresh)
                onRefresh(report.window, report.refresh);
            break;
        case Report::Idle:
            if (onIdle)
                onIdle(report.serial, report.pixmap);
            break;
        case Report::Fault:
            if (onFault)
                onFault(report.fault);
            break;
        }
    }
}

// Whatever the watched window's refresh history gives; nothing for an unwatched window.
std::optional<double> Presenter::refreshRateHz(std::uint32_t window) const {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? std::nullopt : found->second.refreshes.rateHz();
}

bool Presenter::idle(std::uint32_t pixmap) const {
    return m_busy.count(pixmap) == 0;
}

// Reads only events already there, without blocking; a broken connection is reported once.
void Presenter::pump() {
    while (auto event = own(xcb_poll_for_event(m_connection)))
        handle(event.get());
    if (xcb_connection_has_error(m_connection) && !m_brokenReported) {
        m_brokenReported = true;
        m_undelivered.push_back(
            {Report::Fault, {}, 0, {}, 0, 0, "the connection to the X server broke"});
    }
}

void Presenter::handle(const void *raw) {
    const auto *event = static_cast<const xcb_generic_event_t *>(raw);
    // The mask clears the sent-event bit; type 0 marks an X error.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == 0) {
        handleError(raw);
    } else if (type == XCB_GE_GENERIC) {
        const auto *generic = static_cast<const xcb_ge_generic_event_t *>(raw);
        if (generic->extension != m_presentOpcode)
            return;
        if (generic->event_type == XCB_PRESENT_EVENT_COMPLETE_NOTIFY)
            handleComplete(raw);
        else if (generic->event_type == XCB_PRESENT_EVENT_IDLE_NOTIFY)
            handleIdle(raw);
    } else if (type == XCB_DESTROY_NOTIFY) {
        const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(raw);
        // Heard through the structure selection made in watch().
        if (watching(destroyed->window))
            lost(destroyed->window, "window " + hex(destroyed->window) + " was destroyed");
    }
}

// A completion is one of four things: our pixmap done, the answer to a presentation's count query,
// the answer to one of the window's ticks, or anything else (watch()'s first query or another
// client's). Only pixmap completions and ticks that fell at a refresh feed the refresh history.
void Presenter::handleComplete(const void *raw) {
    const auto *complete = static_cast<const xcb_present_complete_notify_event_t *>(raw);
    const auto found = m_windows.find(complete->window);
    if (found == m_windows.end())
        return;
    Window &state = found->second;
    const Refresh refresh{complete->msc, complete->ust};
    if (complete->kind == XCB_PRESENT_COMPLETE_KIND_PIXMAP) {
        const auto pending = m_pending.find(complete->serial);
        if (pending == m_pending.end() || pending->second.presentation.window != complete->window) {
            // Another client's presentation into the same window.
            seen(complete->window, state, refresh, false);
            return;
        }
        // Copied out because the map entry is erased next.
        Presentation presentation = pending->second.presentation;
        m_queries.erase(pending->second.query);
        m_pending.erase(pending);
        presentation.msc = complete->msc;
        presentation.ust = complete->ust;
        presentation.mode = modeOf(complete->mode);
        // A presentation executes at the refresh it waited for: its UST is
        // that refresh's.
        seen(complete->window, state, refresh, true);
        m_undelivered.push_back({Report::Presented, presentation, 0, {}, 0, 0, {}});
        return;
    }
    // The count query sent just before a presentation, answered while that presentation is still
    // pending.
    if (const auto query = m_queries.find(complete->serial); query != m_queries.end()) {
        const auto pending = m_pending.find(query->second);
        m_queries.erase(query);
        if (pending != m_pending.end()) {
            // The server moves a target it has reached to its next refresh.
            Presentation &p = pending->second.presentation;
            p.countAtRequest = complete->msc;
            // asked 100 with the server at 100 aims at 101; with the server at 98 it stays at 100.
            p.targetMsc = std::max(p.askedMsc, complete->msc + 1);
        }
        seen(complete->window, state, refresh, false);
        return;
    }
    if (const auto tick = state.ticks.find(complete->serial); tick != state.ticks.end()) {
        const Window::Tick asked = tick->second;
        state.ticks.erase(tick);
        // A notification the server took once its count had reached the
        // target comes at once, stamped with the time it came, not the
        // refresh's: Xvfb's count moves on half a refresh before the refresh.
        bool atRefresh = complete->msc == asked.target;
        const std::optional<double> interval = state.refreshes.intervalUs();
        // sentAt is local time and ust is server time, so the test is made only when the clocks
        // agree. With a 16667 us interval, a tick sent at 1000000 us and stamped 1002000 us came
        // 2000 us later, under a quarter interval, so it is not taken as a refresh time.
        if (atRefresh && m_facts.clock.local() && interval)
            atRefresh = static_cast<double>(static_cast<std::int64_t>(complete->ust) -
                                            asked.sentAt) >= *interval / 4;
        seen(complete->window, state, refresh, atRefresh);
        this->tick(complete->window, state);
    } else {
        // The first answer of watch() (the time it was asked, not a
        // refresh's), or another client's.
        seen(complete->window, state, refresh, false);
    }
}

// Matches the notification's serial to the pixmap this client presented with it.
void Presenter::handleIdle(const void *raw) {
    const auto *idleNotify = static_cast<const xcb_present_idle_notify_event_t *>(raw);
    // Another client's presentation of the same pixmap is not ours to count.
    if (!m_unidle.count(idleNotify->serial) || m_unidle[idleNotify->serial] != idleNotify->pixmap)
        return;
    released(idleNotify->serial);
    m_undelivered.push_back({Report::Idle, {}, 0, {}, idleNotify->serial, idleNotify->pixmap, {}});
}

// Errors are matched to pending presentations by full sequence; one that matches none becomes a
// fault report.
void Presenter::handleError(const void *raw) {
    const auto *error = static_cast<const xcb_generic_error_t *>(raw);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.sequence != error->full_sequence)
            continue;
        Presentation presentation = it->second.presentation;
        m_queries.erase(it->second.query);
        m_pending.erase(it);
        presentation.mode = Mode::Failed;
        presentation.error = error->error_code;
        // No idle notification follows a refused request.
        released(presentation.serial);
        m_undelivered.push_back({Report::Presented, presentation, 0, {}, 0, 0, {}});
        return;
    }
    m_undelivered.push_back({Report::Fault,
                             {},
                             0,
                             {},
                             0,
                             0,
                             "X error " + std::to_string(error->error_code) + " on request " +
                                 std::to_string(error->major_code) + "." +
                                 std::to_string(error->minor_code) + " (resource " +
                                 hex(error->resource_id) + ")"});
}

// state.msc only moves forward. With refreshOwn the stamp is a refresh's start: it goes into the
// history, and Refreshed is reported only when the history's latest count changes, so two stamps
// of refresh 500 give one report.
void Presenter::seen(std::uint32_t window, Window &state, const Refresh &refresh, bool refreshOwn) {
    if (!state.msc || refresh.msc > *state.msc)
        state.msc = refresh.msc;
    if (!refreshOwn)
        return;
    const std::optional<Refresh> before = state.refreshes.last();
    state.refreshes.add(refresh);
    const std::optional<Refresh> after = state.refreshes.last();
    if (after && (!before || after->msc != before->msc))
        m_undelivered.push_back({Report::Refreshed, {}, window, *after, 0, 0, {}});
}

// Keeps two NotifyMSC requests outstanding, each aimed past the other. At count 500 with none
// waiting it asks for 501 and 502; once 501 is answered it adds 503.
void Presenter::tick(std::uint32_t window, Window &state) {
    if (!state.msc)
        return;
    bool sent = false;
    while (state.ticks.size() < 2) {
        std::uint64_t target = *state.msc + 1;
        for (const auto &[serial, waiting] : state.ticks)
            target = std::max(target, waiting.target + 1);
        const std::uint32_t serial = nextSerial();
        state.ticks[serial] = {target, localMicroseconds()};
        xcb_present_notify_msc(m_connection, window, serial, target, 0, 0);
        sent = true;
    }
    if (sent)
        xcb_flush(m_connection);
}

// The last count seen plus one, or further when the clocks agree and the history says a later
// refresh has begun: count 500 with the clock placing 502 gives 503. With neither, the answer is
// 1.
std::uint64_t Presenter::nextRefresh(const Window &state) const {
    std::uint64_t reached = state.msc.value_or(0);
    // The last count seen is behind when its tick has not been read yet (a
    // busy program or server); the server's clock carries it forward when
    // it is ours.
    if (m_facts.clock.local())
        if (const std::optional<std::uint64_t> byClock =
                state.refreshes.reachedBy(static_cast<std::uint64_t>(localMicroseconds())))
            reached = std::max(reached, *byClock);
    return reached + 1;
}

// Wraps around past the largest value but skips 0.
std::uint32_t Presenter::nextSerial() {
    if (++m_serial == 0)
        ++m_serial;
    return m_serial;
}

// The window is gone, so its pending presentations are reported failed before the fault.
void Presenter::lost(std::uint32_t window, const std::string &why) {
    dropPending(window, true);
    m_windows.erase(window);
    m_undelivered.push_back({Report::Fault, {}, 0, {}, 0, 0, why});
}

// A pixmap's entry is erased when its count reaches 0, so idle() sees it free; an unknown serial
// is ignored.
void Presenter::released(std::uint32_t serial) {
    const auto unidle = m_unidle.find(serial);
    if (unidle == m_unidle.end())
        return;
    const auto busy = m_busy.find(unidle->second);
    if (busy != m_busy.end() && --busy->second <= 0)
        m_busy.erase(busy);
    m_unidle.erase(unidle);
}

// Each of the window's pending presentations is marked failed, releases its pixmap and drops its
// query link; report decides whether it is delivered.
void Presenter::dropPending(std::uint32_t window, bool report) {
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->second.presentation.window != window) {
            ++it;
            continue;
        }
        Presentation presentation = it->second.presentation;
        presentation.mode = Mode::Failed;
        released(presentation.serial);
        if (report)
            m_undelivered.push_back({Report::Presented, presentation, 0, {}, 0, 0, {}});
        m_queries.erase(it->second.query);
        it = m_pending.erase(it);
    }
}

} // namespace ombrevast::present
