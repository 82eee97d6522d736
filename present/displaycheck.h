#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct xcb_connection_t;

namespace ombrevast::present {

// Whether the X server's clock is this machine's monotonic clock (the one
// std::chrono::steady_clock reads), so that its timestamps can be set beside
// the program's own. Each stamp is bracketed by the local clock read before
// the request and after the answer: on this machine it falls inside (less
// the server's whole milliseconds), on a remote display it lies anywhere.
struct ClockCheck {
    // A PropertyNotify's timestamp (milliseconds, as key events carry).
    bool timestampChecked = false;
    bool timestampAgrees = false;
    // The server's milliseconds less the local clock's halfway through.
    std::int64_t timestampOffsetMs = 0;
    // A Present notification's UST (microseconds, as onsets carry).
    bool ustChecked = false;
    bool ustAgrees = false;
    std::int64_t ustOffsetUs = 0;
    // The longest of the round trips the brackets span.
    std::int64_t roundTripUs = 0;

    bool local() const { return timestampAgrees && (!ustChecked || ustAgrees); }
};

// What the X server and the session do to the timing of a picture.
struct DisplayFacts {
    std::string vendor;
    std::uint32_t vendorRelease = 0;
    int screen = 0;

    bool present = false;
    std::uint32_t presentMajor = 0;
    std::uint32_t presentMinor = 0;

    // A compositing manager owns _NET_WM_CM_S<screen>: it shows the window's
    // pictures when it next composes the screen, up to a refresh after the
    // server's stamp.
    bool compositor = false;
    std::uint32_t compositorOwner = 0;

    // The X server is XWayland, and what said so (its extension or an
    // output's name): the Wayland compositor decides when a picture shows.
    bool xwayland = false;
    std::string xwaylandSign;
    // Qt runs on Wayland itself: there is no X window to present into.
    bool waylandPlatform = false;

    ClockCheck clock;
};

// The facts about the server behind `connection` and its screen `screen`,
// with Qt's platform name (QGuiApplication::platformName()). Makes a small
// window of its own for the clock check and destroys it again; waits at most
// about a second for each answer. Any other event that arrives meanwhile is
// dropped, so this is for a connection of its own before it is put to use.
DisplayFacts checkDisplay(xcb_connection_t *connection, int screen, std::string_view platformName);

} // namespace ombrevast::present
