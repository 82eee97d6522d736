#include "app/desktopsession.h"

#include "app/xkbautorepeat.h"

#include "ui/xcbconnection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ombrevast::app {

RuntimeFolder::RuntimeFolder() {
    const char *named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named)
        return;
    const char *temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/ombrevast-runtime-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (!::mkdtemp(pattern.data()))
        return;
    m_made = pattern;
    ::setenv("XDG_RUNTIME_DIR", m_made.c_str(), 1);
}

RuntimeFolder::~RuntimeFolder() {
    if (m_made.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(m_made, ignored);
}

void prepareSessionEnvironment() {
    const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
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
