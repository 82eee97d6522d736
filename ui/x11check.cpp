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
#include <QWidget>
#include <QWindow>

namespace ombrevast::ui {

X11PresentCheck checkX11Presentation(int changes, std::chrono::milliseconds wait) {
    X11PresentCheck check;
    xcb_connection_t *connection = xcbConnection();
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return check;
    std::string fault;
    std::unique_ptr<present::Presenter> presenter = present::Presenter::open(
        {.display = nullptr, .platformName = QGuiApplication::platformName().toStdString()}, fault);
    if (!presenter || !presenter->canPresent() || presenter->facts().waylandPlatform)
        return check;
    present::PresentNotifier notifier(std::move(presenter));

    QWidget window(nullptr, Qt::FramelessWindowHint);
    // Not the program's own caption, which scripts look for among its windows.
    window.setWindowTitle(QStringLiteral("Timing check"));
    window.setFixedSize(64, 64);
    window.setAttribute(Qt::WA_NativeWindow);
    // Scaled, the pictures are painted, and the server's copies would not
    // be the size shown: nothing to check.
    if (window.devicePixelRatio() != 1.0)
        return check;
    window.show();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer deadline;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (elapsed.elapsed() > wait.count() ||
            (!check.ran && window.windowHandle() && window.windowHandle()->isExposed()))
            loop.quit();
    });
    deadline.start(5);
    loop.exec();
    if (elapsed.elapsed() > wait.count())
        return check;

    std::unique_ptr<ServerPictures> server =
        ServerPictures::create(connection, static_cast<std::uint32_t>(window.winId()));
    QImage dark(64, 64, QImage::Format_RGB32), light(64, 64, QImage::Format_RGB32);
    dark.fill(QColor(40, 40, 40));
    light.fill(QColor(200, 200, 200));
    if (!server || !server->add(dark) || !server->add(light))
        return check;
    while (server->pending())
        if (!server->uploadNext())
            return check;
    if (!server->presentAtRefresh(notifier))
        return check;
    check.ran = true;
    int shown = 0, completed = 0;
    QObject::connect(&notifier, &present::PresentNotifier::presented, &loop,
                     [&](const present::Presentation &presentation) {
                         ++check.modes[present::modeName(presentation.mode)];
                         if (++completed >= changes)
                             loop.quit();
                         else if (shown < changes)
                             server->show(++shown % 2 ? light : dark);
                     });
    if (server->show(dark)) {
        shown = 1;
        loop.exec();
    }
    server.reset();
    window.hide();
    return check;
}

} // namespace ombrevast::ui
