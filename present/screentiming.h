#pragma once

#include "present/displaycheck.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace ombrevast::present {

// What the X server tells of the display's timing before any window of the
// program shows: the facts of the server and the session, and the refresh
// rate measured from the server's own notifications of the screen's
// refreshes (on the root window, which every display of the screen shows).
struct ScreenTiming {
    // Whether an X connection could be made at all.
    bool connected = false;
    DisplayFacts facts;
    std::optional<double> refreshRateHz;
};

// Listens to the root window's refreshes for `listen` (a second gives the
// rate to a few hundredths of a hertz on Xvfb's scattered stamps, far better
// on a real display), on a connection of its own, and closes it again.
// Blocks meanwhile. `platformName` is Qt's: on any platform but xcb nothing
// is asked (connected stays false).
ScreenTiming measureScreenTiming(std::string_view platformName, std::chrono::milliseconds listen);

} // namespace ombrevast::present
