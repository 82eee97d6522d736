/*
 * Gathers facts about an X server and one of its screens that bear on when pictures appear: the
 * vendor, the Present version, whether a compositing manager owns the screen, whether the server
 * is XWayland, and whether the server's clocks read this machine's clock. checkDisplay runs the
 * helpers in order, and each fills part of one DisplayFacts. It returns early with what it has
 * when the connection is unusable or the screen number is past the last screen. The clock checks
 * need a window that takes events, so checkDisplay makes an unmapped one, runs checkTimestamp and
 * then, only if Present answered, checkUst, and destroys it.
 */
#include "present/displaycheck.h"

#include "present/xcbwait.h"

#include <xcb/present.h>
#include <xcb/randr.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace ombrevast::present {

namespace {

using detail::Clock;
using detail::localMicroseconds;
using detail::own;

// Longest wait for each clock answer; when it passes, the check leaves its Checked flag false and
// its other fields untouched.
constexpr auto kAnswerWait = std::chrono::seconds(1);

// Steps through the setup's list of roots; a number past the last screen leaves rem at 0 and gives
// null, e.g. number 2 with one screen.
xcb_screen_t *screenOf(xcb_connection_t *connection, int number) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem && i < number; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

// Asks by name rather than through a libxcb extension id; a failed reply counts as absent.
bool hasExtension(xcb_connection_t *connection, const char *name) {
    auto reply = own(xcb_query_extension_reply(
        connection,
        xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply && reply->present;
}

void checkCompositor(xcb_connection_t *connection, DisplayFacts &facts) {
    // One selection per screen, e.g. screen 0 gives _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(facts.screen);
    // An atom nobody has made yet is a selection nobody owns.
    auto atom = own(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return;
    auto owner = own(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    // An owner of XCB_NONE, or a failed reply, leaves compositor false.
    if (owner && owner->owner != XCB_NONE) {
        facts.compositor = true;
        facts.compositorOwner = owner->owner;
    }
}

void checkXWayland(xcb_connection_t *connection, xcb_window_t root, DisplayFacts &facts) {
    // The extension settles it before any RandR request is made.
    if (hasExtension(connection, "XWAYLAND")) {
        facts.xwayland = true;
        facts.xwaylandSign = "the XWAYLAND extension";
        return;
    }
    // Older XWayland servers have no extension of their own but name their
    // outputs after themselves.
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return;
    auto version = own(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, 1, 3), nullptr));
    // Reading the current screen resources needs RandR 1.3, so a 1.x server below 1.3 ends the
    // check here.
    if (!version || (version->major_version == 1 && version->minor_version < 3))
        return;
    auto resources = own(xcb_randr_get_screen_resources_current_reply(
        connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
    if (!resources)
        return;
    const xcb_randr_output_t *outputs =
        xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    // Outputs whose info reply fails are skipped; the first name that matches decides the sign.
    for (int i = 0; i < count; ++i) {
        auto info = own(xcb_randr_get_output_info_reply(
            connection,
            xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp),
            nullptr));
        if (!info)
            continue;
        // RandR names carry a length and no terminator, so the string is built from pointer and
        // length.
        const std::string output(
            reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info.get())),
            static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info.get())));
        // rfind from position 0 tests only for a prefix: "XWAYLAND0" matches, "DP-1" does not.
        if (output.rfind("XWAYLAND", 0) == 0) {
            facts.xwayland = true;
            facts.xwaylandSign = "an output named " + output;
            return;
        }
    }
}

// The server's millisecond stamp on a property change of our own window.
void checkTimestamp(xcb_connection_t *connection, xcb_window_t window, ClockCheck &clock) {
    // Read before the request goes out, so the server's stamp must come after it if both clocks
    // are the same.
    const std::int64_t before = localMicroseconds();
    // Appending zero bytes leaves the name as it was but still makes the server send
    // PropertyNotify, carrying its timestamp, to the window, which selected property changes.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(connection);
    const auto deadline = Clock::now() + kAnswerWait;
    // Events other than the answer are read and dropped; at the deadline the loop ends with
    // timestampChecked still false.
    while (auto event = detail::waitForEvent(connection, deadline)) {
        // The mask clears the bit the server sets on events sent by SendEvent.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if (notify->window != window)
            continue;
        const std::int64_t after = localMicroseconds();
        // The stamp is the server's milliseconds modulo 2^32; the same
        // wrap of the local clock lines the two up.
        const auto local = [](std::int64_t us) { return static_cast<std::uint32_t>(us / 1000); };
        // Casting the unsigned difference to int32 keeps the sign across the wrap: a local reading
        // of 4294967295 ms and a stamp of 1 give +2, not about minus four billion.
        const std::int64_t sinceBefore = static_cast<std::int32_t>(notify->time - local(before));
        const std::int64_t untilAfter = static_cast<std::int32_t>(local(after) - notify->time);
        clock.timestampChecked = true;
        // The server may read a coarse clock that lags by up to a tick of a
        // millisecond at most (it takes the coarse one only then).
        clock.timestampAgrees = sinceBefore >= -2 && untilAfter >= -1;
        // Offset from the bracket's midpoint: before 10000 us and after 14000 us give 12000 us,
        // i.e. 12 ms, so a stamp of 13 gives 1.
        clock.timestampOffsetMs =
            static_cast<std::int32_t>(notify->time - local(before + (after - before) / 2));
        // Shared with checkUst: the field keeps the larger of the two brackets.
        clock.roundTripUs = std::max(clock.roundTripUs, after - before);
        return;
    }
}

// The UST of a Present notification that the server answers at once.
void checkUst(xcb_connection_t *connection, xcb_window_t window, ClockCheck &clock) {
    const xcb_query_extension_reply_t *present =
        xcb_get_extension_data(connection, &xcb_present_id);
    // A fresh event context selects CompleteNotify for this connection only.
    const xcb_present_event_t context = xcb_generate_id(connection);
    xcb_present_select_input(connection, context, window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
    // The serial tells this answer apart from other notifications on the same window.
    constexpr std::uint32_t kSerial = 1;
    const std::int64_t before = localMicroseconds();
    // A target of 0 has passed: the server answers with the refresh now.
    xcb_present_notify_msc(connection, window, kSerial, 0, 0, 0);
    xcb_flush(connection);
    const auto deadline = Clock::now() + kAnswerWait;
    while (auto event = detail::waitForEvent(connection, deadline)) {
        // Present events arrive as generic events; only those carrying Present's opcode and the
        // complete-notify type are considered.
        if (event->response_type != XCB_GE_GENERIC)
            continue;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event.get());
        if (generic->extension != present->major_opcode ||
            generic->event_type != XCB_PRESENT_EVENT_COMPLETE_NOTIFY)
            continue;
        const auto *complete =
            reinterpret_cast<const xcb_present_complete_notify_event_t *>(event.get());
        if (complete->window != window || complete->serial != kSerial ||
            complete->kind != XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC)
            continue;
        const std::int64_t after = localMicroseconds();
        const auto ust = static_cast<std::int64_t>(complete->ust);
        clock.ustChecked = true;
        // Both read the same clock, in whole microseconds.
        clock.ustAgrees = ust >= before - 1 && ust <= after + 1;
        // Offset from the midpoint: in that example a UST of 5250 gives 50.
        clock.ustOffsetUs = ust - (before + (after - before) / 2);
        clock.roundTripUs = std::max(clock.roundTripUs, after - before);
        return;
    }
}

} // namespace

// Fields are filled in order, and any early return keeps what was already set: screen and
// waylandPlatform always, the vendor once the connection works.
DisplayFacts checkDisplay(xcb_connection_t *connection, int screen, std::string_view platformName) {
    DisplayFacts facts;
    facts.screen = screen;
    // A prefix test: "wayland" and "wayland-egl" both count; a name shorter than seven characters
    // never matches.
    facts.waylandPlatform = platformName.substr(0, 7) == "wayland";
    // A null or broken connection gives only the screen and the platform flag.
    if (!connection || xcb_connection_has_error(connection))
        return facts;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    facts.vendor.assign(xcb_setup_vendor(setup),
                        static_cast<std::size_t>(xcb_setup_vendor_length(setup)));
    facts.vendorRelease = setup->release_number;
    const xcb_screen_t *root = screenOf(connection, screen);
    if (!root)
        return facts;

    // Prefetching sends both QueryExtension requests together, so neither lookup below nor the one
    // in checkXWayland waits a round trip of its own.
    xcb_prefetch_extension_data(connection, &xcb_present_id);
    xcb_prefetch_extension_data(connection, &xcb_randr_id);
    const xcb_query_extension_reply_t *present =
        xcb_get_extension_data(connection, &xcb_present_id);
    if (present && present->present) {
        // Offers the version libxcb was built for; the reply holds the version the server will
        // use, and Present counts as available only once that reply arrives.
        auto version = own(xcb_present_query_version_reply(
            connection,
            xcb_present_query_version(connection, XCB_PRESENT_MAJOR_VERSION,
                                      XCB_PRESENT_MINOR_VERSION),
            nullptr));
        if (version) {
            facts.present = true;
            facts.presentMajor = version->major_version;
            facts.presentMinor = version->minor_version;
        }
    }
    checkCompositor(connection, facts);
    checkXWayland(connection, root->root, facts);

    // Never mapped: nothing shows, and it is gone again below.
    const xcb_window_t window = xcb_generate_id(connection);
    // Values go in mask-bit order: override-redirect (1 keeps a window manager from taking the
    // window over) and then the event mask that lets checkTimestamp hear PropertyNotify.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    // One pixel at -10,-10, off the screen even if it were mapped.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    checkTimestamp(connection, window, facts.clock);
    // Without Present, ustChecked stays false, which ClockCheck::local() does not count against
    // the clock.
    if (facts.present)
        checkUst(connection, window, facts.clock);
    // Flushed so the destruction reaches the server before the connection is handed on.
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return facts;
}

} // namespace ombrevast::present
