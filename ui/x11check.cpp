#include "ui/x11check.h"

#include "present/presentnotifier.h"
#include "ui/serverpictures.h"
#include "ui/xcbconnection.h"

#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace ombrevast::ui {

namespace {

constexpr int kSide = 64;

// A window of the check's own on Qt's connection: override-redirect, so that
// no window manager takes it and it never takes the keyboard's focus (on a
// server without a window manager, a window of Qt's own that went away would
// leave the focus on the root window, away from the program's). Mapped, and
// known to the server when this returns; 0 when it could not be made.
std::uint32_t checkWindow(xcb_connection_t *connection, std::uint32_t root) {
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, kSide, kSide, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    xcb_map_window(connection, window);
    xcb_generic_error_t *error = nullptr;
    std::free(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error));
    if (error) {
        std::free(error);
        return 0;
    }
    return window;
}

} // namespace

X11PresentCheck checkX11Presentation(int changes, std::chrono::milliseconds wait) {
    X11PresentCheck check;
    xcb_connection_t *connection = xcbConnection();
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb") ||
        qGuiApp->devicePixelRatio() != 1.0)
        // Scaled, the pictures are painted, and the server's copies would
        // not be the size shown: nothing to check.
        return check;
    std::string fault;
    std::unique_ptr<present::Presenter> presenter = present::Presenter::open(
        {.display = nullptr, .platformName = QGuiApplication::platformName().toStdString()}, fault);
    if (!presenter || !presenter->canPresent() || presenter->facts().waylandPlatform)
        return check;
    const std::uint32_t root = presenter->rootWindow();
    present::PresentNotifier notifier(std::move(presenter));
    const std::uint32_t window = checkWindow(connection, root);
    if (!window)
        return check;
    {
        std::unique_ptr<ServerPictures> server = ServerPictures::create(connection, window);
        QImage dark(kSide, kSide, QImage::Format_RGB32), light(kSide, kSide, QImage::Format_RGB32);
        dark.fill(QColor(40, 40, 40));
        light.fill(QColor(200, 200, 200));
        bool ready = server && server->add(dark) && server->add(light);
        while (ready && server->pending())
            ready = server->uploadNext();
        if (ready && server->presentAtRefresh(notifier)) {
            check.ran = true;
            QEventLoop loop;
            int shown = 0, completed = 0;
            QObject::connect(&notifier, &present::PresentNotifier::presented, &loop,
                             [&](const present::Presentation &presentation) {
                                 ++check.modes[present::modeName(presentation.mode)];
                                 if (++completed >= changes)
                                     loop.quit();
                                 else if (shown < changes)
                                     server->show(++shown % 2 ? light : dark);
                             });
            QElapsedTimer elapsed;
            elapsed.start();
            QTimer deadline;
            QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
                if (elapsed.elapsed() > wait.count())
                    loop.quit();
            });
            deadline.start(20);
            if (server->show(dark)) {
                shown = 1;
                loop.exec();
            }
        }
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return check;
}

} // namespace ombrevast::ui
