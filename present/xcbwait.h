#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace ombrevast::present::detail {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;
template <typename T> XcbPtr<T> own(T *p) {
    return XcbPtr<T>(p);
}

using Clock = std::chrono::steady_clock;

inline std::int64_t localMicroseconds(Clock::time_point t = Clock::now()) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// The next event, waiting for the socket until `deadline`; null when none
// came by then or the connection broke.
XcbPtr<xcb_generic_event_t> waitForEvent(xcb_connection_t *connection, Clock::time_point deadline);

} // namespace ombrevast::present::detail
