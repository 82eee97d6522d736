/*
 * Plays a second X client that types at a window and watches it change, so that each press can be
 * paired with the change it causes. open() connects and checks DAMAGE and XTEST; when Present is
 * there too, it makes a hidden window whose NotifyMSC answers stamp each press with the server's
 * UST and MSC. watch() must come before nextDamage(), settle() or a round, since only the latest
 * damage object counts. press() and nextDamage() read one event stream, so press() takes back any
 * damage it meets while it waits. pressOnEachChange() pairs presses with changes, pausing a seeded
 * random time between rounds.
 */
#include "present/testing/outsider.h"

#include "present/xcbwait.h"

#include <xcb/damage.h>
#include <xcb/present.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace ombrevast::present::testing {

namespace {

using detail::Clock;
using detail::own;

std::int64_t now() {
    return detail::localMicroseconds();
}

// The outsider waits for its own connection's events as the presenter does.
auto nextEvent(xcb_connection_t *connection, Clock::time_point deadline) {
    return detail::waitForEvent(connection, deadline);
}

} // namespace

std::unique_ptr<Outsider> Outsider::open(std::string &fault) {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // A failed xcb_connect still returns a connection that must be disconnected.
        xcb_disconnect(connection);
        fault = "cannot connect to the X server";
        return nullptr;
    }
    // Owned before the checks, so the return below still closes the connection.
    std::unique_ptr<Outsider> outsider(new Outsider(connection));
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(connection, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present) {
        fault = "the X server lacks the DAMAGE or XTEST extension";
        return nullptr;
    }
    // Damage notifications arrive with the extension's first event code plus this offset.
    outsider->m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE takes no other request before the version is agreed; the reply is waited for and
    // dropped.
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    const xcb_query_extension_reply_t *present =
        xcb_get_extension_data(connection, &xcb_present_id);
    // Without Present the outsider still works, but press() brings back no server stamps.
    if (present && present->present) {
        outsider->m_presentOpcode = present->major_opcode;
        // A window of its own, never mapped, to ask for the refresh count.
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        outsider->m_clockWindow = xcb_generate_id(connection);
        // Override-redirect keeps a window manager from handling the window.
        const std::uint32_t overrideRedirect = 1;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, outsider->m_clockWindow, screen->root,
                          -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        // NotifyMSC answers come as CompleteNotify events, the only kind asked for here.
        xcb_present_select_input(connection, xcb_generate_id(connection), outsider->m_clockWindow,
                                 XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
    }
    xcb_flush(connection);
    return outsider;
}

Outsider::~Outsider() {
    xcb_disconnect(m_connection);
}

std::uint8_t Outsider::keycode(std::uint32_t keysym) {
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // With keycodes 8 to 255, say, this asks for 248 rows.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = own(
        xcb_get_keyboard_mapping_reply(m_connection,
                                       xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                                                static_cast<std::uint8_t>(count)),
                                       nullptr));
    if (!map)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    // The first keycode with the keysym at any level wins; 0 means none, as X keycodes start at 8.
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < map->keysyms_per_keycode; ++i)
            if (syms[k * map->keysyms_per_keycode + i] == keysym)
                return static_cast<std::uint8_t>(setup->min_keycode + k);
    return 0;
}

void Outsider::focus(std::uint32_t window) {
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // The round trip returns only after the server has carried out the focus change.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void Outsider::watch(std::uint32_t window) {
    m_damage = xcb_generate_id(m_connection);
    xcb_damage_create(m_connection, m_damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(m_connection);
}

std::optional<Outsider::Damage> Outsider::nextDamage(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (auto event = nextEvent(m_connection, deadline)) {
        // The mask drops the bit marking events sent by another client.
        if ((event->response_type & 0x7f) != m_damageEvent)
            continue;
        // Taken as soon as the event is known, before the round trip of the subtract.
        const std::int64_t arrived = now();
        const auto *notify = reinterpret_cast<const xcb_damage_notify_event_t *>(event.get());
        if (notify->damage != m_damage)
            continue;
        // Taken back, so that the next change reports again.
        xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
        xcb_flush(m_connection);
        return Damage{arrived, notify->timestamp};
    }
    return std::nullopt;
}

void Outsider::settle(std::chrono::milliseconds quiet) {
    while (nextDamage(quiet)) {
    }
}

Outsider::Press Outsider::press(std::uint8_t key) {
    Press press;
    // The serial pairs the NotifyMSC with its CompleteNotify.
    const std::uint32_t serial = ++m_serial;
    press.sentAt = now();
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    if (m_clockWindow)
        xcb_present_notify_msc(m_connection, m_clockWindow, serial, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
    if (!m_clockWindow)
        return press;
    // Without an answer within a second, the press keeps only its local time.
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    while (auto event = nextEvent(m_connection, deadline)) {
        if (event->response_type == XCB_GE_GENERIC) {
            const auto *complete =
                reinterpret_cast<const xcb_present_complete_notify_event_t *>(event.get());
            if (complete->extension == m_presentOpcode &&
                complete->event_type == XCB_PRESENT_EVENT_COMPLETE_NOTIFY &&
                complete->window == m_clockWindow && complete->serial == serial) {
                press.serverUst = complete->ust;
                press.serverMsc = complete->msc;
                return press;
            }
        } else if ((event->response_type & 0x7f) == m_damageEvent && m_damage) {
            // The press cannot have changed the window yet; an earlier
            // change it is, taken back unreported.
            xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
            xcb_flush(m_connection);
        }
    }
    return press;
}

std::vector<std::uint32_t> Outsider::pixels(std::uint32_t window, int width, int height) {
    std::vector<std::uint32_t> result;
    // Read as ZPixmap with all planes, taken to be 4 bytes a pixel.
    auto image =
        own(xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              static_cast<std::uint16_t>(width),
                                              static_cast<std::uint16_t>(height), 0xffffffffu),
                                nullptr));
    if (!image)
        return result;
    const int length = xcb_get_image_data_length(image.get());
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Data too short for width by height pixels gives an empty result.
    if (length < 0 || static_cast<std::size_t>(length) < count * 4)
        return result;
    result.resize(count);
    std::memcpy(result.data(), xcb_get_image_data(image.get()), count * 4);
    for (std::uint32_t &pixel : result)
        pixel &= 0x00ffffffu;
    return result;
}

std::vector<Round> pressOnEachChange(Outsider &outsider, std::uint8_t key, int count,
                                     std::chrono::microseconds pauseFrom,
                                     std::chrono::microseconds pauseTo, std::uint32_t seed,
                                     std::string &fault) {
    std::vector<Round> rounds;
    // The same seed gives the same pauses.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> pause(pauseFrom.count(), pauseTo.count());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        Round round;
        round.press = outsider.press(key);
        const std::optional<Outsider::Damage> change =
            outsider.nextDamage(std::chrono::milliseconds(2000));
        // One press with no change within 2 s discards every round and returns nothing.
        if (!change) {
            fault = "press " + std::to_string(i + 1) + " changed nothing within 2 s";
            return {};
        }
        round.change = *change;
        rounds.push_back(round);
    }
    return rounds;
}

} // namespace ombrevast::present::testing
