/*
 * Hands out the X connection Qt opened, but only on the xcb platform; everywhere else it gives
 * null.
 */
#include "ui/xcbconnection.h"

#include <QGuiApplication>

namespace ombrevast::ui {

xcb_connection_t *xcbConnection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace ombrevast::ui
