#pragma once

#include <QString>

class QScreen;

namespace ombrevast::ui {
class MainWindow;
}

namespace ombrevast::lab {

// The screens as the window system names them, one a line: the name, the
// geometry in device-independent pixels, the refresh rate and whether it is
// the primary one; for --list-screens.
QString screenList();

// The screen of that name, or null.
QScreen *screenNamed(const QString &name);

// Why --screen or --fullscreen cannot be had on this platform; empty when
// they can. Wayland lets no client place its window, only ask for a screen
// to fill.
QString screenChoiceProblem(const QString &platformName, bool fullScreen,
                            const QString &screenName);

// Shows the window on `screen` (null: where the window system puts it):
// full screen with the window's layout unchanged in the middle and the rest
// in the window's background (the surround), or as a window in the middle of
// that screen.
void placeWindow(ui::MainWindow &window, QScreen *screen, bool fullScreen);

} // namespace ombrevast::lab
