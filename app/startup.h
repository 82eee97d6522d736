#pragma once

#include "trial/participanttexts.h"

#include <QString>

#include <functional>
#include <optional>

namespace ombrevast::stimuli {
class PictureSet;
}
namespace ombrevast::ui {
class MainWindow;
}

namespace ombrevast::app {

class Application;

// What a program adds to the start-up both programs share. The plain program
// adds nothing; the lab edition reads its command line before anything else
// and opens its record between the window's creation and its showing.
class StartupHook {
public:
    virtual ~StartupHook() = default;

    // Before the application object, with the program's version set: the
    // status to end with at once, or nothing to go on.
    virtual std::optional<int> beforeApplication(int argc, char **argv);
    // The pictures are loaded and no window exists yet: the hook may put
    // others of the same sizes in their place (the pictures as the display
    // should get them), and the window shows and keeps those. The status to
    // end with, or nothing to go on.
    virtual std::optional<int> beforeWindow(stimuli::PictureSet &pictures);
    // The application object exists and no window yet.
    virtual void afterApplication();
    // The texts the window shows the participant; they must outlive it.
    virtual const trial::ParticipantTexts &participantTexts();
    // The window is built (its controls, the pictures, the trial's start) and
    // not yet shown: the status to end with before any window appears, or
    // nothing to show it.
    virtual std::optional<int> beforeShow(ui::MainWindow &window,
                                          const stimuli::PictureSet &pictures);
    // Asked after beforeShow: true to have that window put away and another
    // built, beforeWindow and beforeShow asked again, once a choice made in
    // beforeShow (a dialog's) needs other pictures.
    virtual bool buildAgain();
    // The event loop has ended with `status`; the window still exists.
    // Returns the program's exit status (by default `status`).
    virtual int afterLoop(int status);
};

// The whole of a program's start and end, in this order: the version; the
// hook's beforeApplication; the session's environment (see desktopsession.h);
// the application object, the window system's settings, the desktop entry's
// name and the application icon; the hook's afterApplication; then run().
// Returns the exit status.
int startProgram(int argc, char **argv, const QString &desktopFileName, StartupHook &hook);

// From the pictures to the end of the event loop: creates the main window
// (its controls, the pictures, then the trial's start), asks the hook, shows
// the window and runs the loop until it closes. A picture that cannot be
// loaded is reported in the error box before any window appears, and the
// result is 1.
int run(Application &application, const std::function<stimuli::PictureSet()> &loadPictures,
        StartupHook &hook);

} // namespace ombrevast::app
