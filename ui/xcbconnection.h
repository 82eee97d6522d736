#pragma once

struct xcb_connection_t;

namespace ombrevast::ui {

// The X connection Qt's xcb platform opened, or null on any other platform
// (the offscreen one answers to the X11 interface too, with no connection
// behind it) or before the application object exists.
xcb_connection_t *xcbConnection();

} // namespace ombrevast::ui
