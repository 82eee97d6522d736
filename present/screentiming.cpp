/*
 * Measures the refresh rate once, blocking, on a Presenter of its own. It watches the root window
 * and polls the connection's socket until `listen` runs out, dispatching after each wake so the
 * refresh clock fills. The Presenter, and with it the connection, is gone on return.
 */
#include "present/screentiming.h"

#include "present/presenter.h"

#include <cerrno>
#include <poll.h>

#include <string>

namespace ombrevast::present {

ScreenTiming measureScreenTiming(std::string_view platformName, std::chrono::milliseconds listen) {
    ScreenTiming timing;
    // Set before any check, so it holds even when no X connection is tried.
    timing.facts.waylandPlatform = platformName == "wayland";
    // Only Qt's xcb platform shows the pictures through an X server; another
    // platform's DISPLAY (offscreen beside an X server, say) is not asked.
    if (platformName != "xcb")
        return timing;
    std::string fault;
    const std::unique_ptr<Presenter> presenter =
        Presenter::open({.display = nullptr, .platformName = platformName}, fault);
    if (!presenter)
        return timing;
    timing.connected = true;
    timing.facts = presenter->facts();
    const std::uint32_t root = presenter->rootWindow();
    if (!presenter->canPresent() || !presenter->watch(root, fault))
        return timing;
    const auto end = std::chrono::steady_clock::now() + listen;
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        pollfd socket{presenter->fd(), POLLIN, 0};
        // Rounded up so that, say, 0.4 ms left waits 1 ms and not 0, which would spin.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        // A signal only loops again; any other poll failure ends listening with the rate so far.
        if (::poll(&socket, 1, static_cast<int>(wait.count())) < 0 && errno != EINTR)
            break;
        presenter->dispatch();
    }
    timing.refreshRateHz = presenter->refreshRateHz(root);
    return timing;
}

} // namespace ombrevast::present
