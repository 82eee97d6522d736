#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace ombrevast::present::testing {

// Another client on the same X server, as a participant's keyboard and an
// onlooker at the screen are: it presses keys through XTest and sees a
// window change through XDamage, on a connection of its own. Times are in
// microseconds of this machine's monotonic clock. Everything here blocks, so
// it runs on a thread of its own beside an event loop.
class Outsider {
public:
    static std::unique_ptr<Outsider> open(std::string &fault);
    ~Outsider();
    Outsider(const Outsider &) = delete;
    Outsider &operator=(const Outsider &) = delete;

    // The key code of a key symbol in the server's keyboard map; 0: none.
    std::uint8_t keycode(std::uint32_t keysym);
    void focus(std::uint32_t window);

    // Reports damage to `window` from now on, once a change: each report is
    // taken back at once so that the next change reports again.
    void watch(std::uint32_t window);
    struct Damage {
        std::int64_t arrivedAt = 0; // when this client read it
        std::uint32_t stamp = 0;    // the server's milliseconds
    };
    // The next change of the watched window; nothing within `timeout`.
    std::optional<Damage> nextDamage(std::chrono::milliseconds timeout);
    // Reads and drops damage until none has come for `quiet`.
    void settle(std::chrono::milliseconds quiet);

    struct Press {
        std::int64_t sentAt = 0; // just before the press left this client
        // The server's clock and refresh count just after it took the press
        // (a PresentNotifyMSC for a refresh that has passed, sent behind the
        // press, which the server answers at once); empty without Present.
        std::optional<std::uint64_t> serverUst;
        std::optional<std::uint64_t> serverMsc;
    };
    // Presses and releases `key`.
    Press press(std::uint8_t key);

    // The window's pixels as the server holds them now, 0x00RRGGBB.
    std::vector<std::uint32_t> pixels(std::uint32_t window, int width, int height);

private:
    explicit Outsider(xcb_connection_t *connection)
        : m_connection(connection) {}

    xcb_connection_t *m_connection;
    std::uint8_t m_damageEvent = 0;
    std::uint8_t m_presentOpcode = 0;
    std::uint32_t m_damage = 0;
    std::uint32_t m_clockWindow = 0;
    std::uint32_t m_serial = 0;
};

// The participant's part: presses `key` `count` times, each a random while
// (uniform over `pause`) after the window changed, the first at once. Waits
// for the change that each press brings too. Empty with `fault` set when a
// change did not come within two seconds.
struct Round {
    Outsider::Press press;
    // The change that the press brought.
    Outsider::Damage change;
};
std::vector<Round> pressOnEachChange(Outsider &outsider, std::uint8_t key, int count,
                                     std::chrono::microseconds pauseFrom,
                                     std::chrono::microseconds pauseTo, std::uint32_t seed,
                                     std::string &fault);

} // namespace ombrevast::present::testing
