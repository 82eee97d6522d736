#include "desktopsession.h"

#include "xkbautorepeat.h"

#include <xcbconnection.h>

#include <QGuiApplication>

#include <cstdlib>

namespace ombrevast::app {

void prepareSessionEnvironment() {
    const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

bool adjustToWindowSystem() {
    // Only xcb has a keyboard to adjust.
    xcb_connection_t *connection = ui::xcbConnection();
    if (!connection)
        return false;
    // Qt's platform plugin has set up XKB on this connection already.
    return ombrevast_xkb_detectable_autorepeat(connection) != 0;
}

} // namespace ombrevast::app
