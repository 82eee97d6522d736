#pragma once

#include <chrono>
#include <map>
#include <string>

namespace ombrevast::ui {

// What the X server's Present extension did with a few pictures presented
// into a small window of the program's own at the launch (override-redirect,
// in the screen's top left corner, never focused): how many it
// completed in each mode of its PresentCompleteNotify ("copy", "flip",
// "skip", "suboptimal copy"; "failed" for a refusal).
struct X11PresentCheck {
    // Qt runs on xcb, the server has Present, and the window was presented into.
    bool ran = false;
    std::map<std::string, int> modes;
};

// Presents `changes` pictures in turn into a window of 64 x 64 pixels, each
// once the one before completed, then closes it; it waits at most `wait` in
// all. Only on Qt's xcb platform with the Present extension, at a scale
// factor of 1; elsewhere ran is false.
X11PresentCheck checkX11Presentation(int changes, std::chrono::milliseconds wait);

} // namespace ombrevast::ui
