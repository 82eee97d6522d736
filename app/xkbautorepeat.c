#include "app/xkbautorepeat.h"

#include <stdlib.h>
#include <xcb/xkb.h>

int ombrevast_xkb_detectable_autorepeat(xcb_connection_t *connection) {
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_cookie_t cookie =
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    xcb_xkb_per_client_flags_reply_t *reply =
        xcb_xkb_per_client_flags_reply(connection, cookie, NULL);
    int taken = reply && (reply->supported & flag) && (reply->value & flag);
    free(reply);
    return taken;
}
