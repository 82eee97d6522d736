#include "lab/screenchoice.h"

#include "ui/mainwindow.h"
#include "ui/windowlayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

namespace ombrevast::lab {

QString screenList() {
    QString list;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        list += QStringLiteral("%1\t%2x%3+%4+%5\t%6 Hz%7\n")
                    .arg(screen->name())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(g.x())
                    .arg(g.y())
                    .arg(screen->refreshRate(), 0, 'f', 3)
                    .arg(screen == QGuiApplication::primaryScreen() ? QStringLiteral("\tprimary")
                                                                    : QString());
    }
    return list;
}

QScreen *screenNamed(const QString &name) {
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

QString screenChoiceProblem(const QString &platformName, bool fullScreen,
                            const QString &screenName) {
    if (!screenName.isEmpty() && !fullScreen && platformName == QLatin1String("wayland"))
        return QCoreApplication::translate(
            "ombrevast::lab::CommandLine",
            "--screen needs --fullscreen on Wayland, where a program cannot place its window");
    return {};
}

void placeWindow(ui::MainWindow &window, QScreen *screen, bool fullScreen) {
    if (screen)
        window.setScreen(screen);
    if (fullScreen) {
        // The client keeps its size and its controls their places, in the
        // middle of the screen; the scroll area's own background, the
        // window's colour, fills the rest.
        QScrollArea *area = window.scrollArea();
        area->setWidgetResizable(false);
        window.client()->resize(window.client()->minimumSize().expandedTo(ui::layout::clientSize));
        area->setAlignment(Qt::AlignCenter);
        // The screen's whole size asked for too, chosen or not: an X server
        // without a window manager leaves the full-screen state to the
        // window.
        if (QScreen *target = screen ? screen : window.screen())
            window.setGeometry(target->geometry());
        window.setWindowState(window.windowState() | Qt::WindowFullScreen);
        return;
    }
    if (screen) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace ombrevast::lab
