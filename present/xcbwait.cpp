#include "present/xcbwait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace ombrevast::present::detail {

XcbPtr<xcb_generic_event_t> waitForEvent(xcb_connection_t *connection, Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return own(event);
        if (xcb_connection_has_error(connection))
            return nullptr;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
        const int ready = poll(&socket, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            return nullptr;
    }
}

} // namespace ombrevast::present::detail
