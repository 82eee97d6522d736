// Prints where the window's controls lie, from windowlayout.h, as shell
// assignments for the scripts that drive the real window:
//   eval "$(ombrevast_layout)"
// Client-area pixels at a scale factor of 1; a script doubles them itself
// for a doubled window.
#include "ui/windowlayout.h"

#include <cstdio>

namespace {

using namespace ombrevast::ui;

void print(const char *name, int value) {
    std::printf("%s=%d\n", name, value);
}

// NAME_left, NAME_top, NAME_width, NAME_height, and the centre a click aims at.
void print(const char *name, const QRect &rect) {
    std::printf("%s_left=%d\n%s_top=%d\n", name, rect.left(), name, rect.top());
    std::printf("%s_width=%d\n%s_height=%d\n", name, rect.width(), name, rect.height());
    std::printf("%s_centre_x=%d\n%s_centre_y=%d\n", name, rect.center().x(), name,
                rect.center().y());
}

} // namespace

int main() {
    print("level_count", ombrevast::stimuli::kLevelCount);
    print("client_width", layout::clientSize.width());
    print("client_height", layout::clientSize.height());
    print("stimulus", layout::stimulusView);
    print("close_button", layout::closeButton);
    print("start_button", layout::startButton);
    print("next_run_button", layout::nextRunButton);
    print("answer_grid", layout::answerGrid);
    return 0;
}
