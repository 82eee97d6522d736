#pragma once

#include <string>

namespace ombrevast::app {

// What the program settles with the desktop session, in steps around the
// creation of the application object.

// Before the application object, and gone after it: Qt looks for the
// session's runtime folder while it starts, on X11 too. A session that names
// none in XDG_RUNTIME_DIR would have Qt warn on standard error and make
// $TMPDIR/runtime-<user> itself, a folder that outlives the program. There
// the program makes a private one instead (mode 0700, as the XDG base
// directory rules ask) and removes it, with whatever was put in it, when this
// object goes, or when SIGTERM, SIGINT or SIGHUP ends the program first. Where the session names
// one, nothing changes.
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;

    // The folder this made, empty where the session named one (or none
    // could be made, and Qt falls back as before).
    const std::string &made() const { return m_made; }

private:
    std::string m_made;
};

// Before the application object: the environment that Qt reads at start-up.
//  - With no session bus named, the accessibility bridge's look-up of the bus
//    would autolaunch one (dbus-launch), which outlives the program and
//    writes under the home folder. Where no bus is set, the program asks for
//    none; where one is, accessibility goes through it as usual.
//  - A desktop's density (Qt's own variables, or Xft.dpi as GNOME states it)
//    enlarges the window by a whole factor, so that the stimulus is
//    replicated by whole pixels and its colours stay exact.
void prepareSessionEnvironment();

// After the application object: on X11, the server is asked to send a held
// key's auto-repeat as presses alone (XKB detectable auto-repeat). Qt tells a
// repeated release from a real one by looking for the matching press in its
// queue; when the machine is busy the press arrives late and a held Space
// would click the focused button more than once. Elsewhere this does nothing.
// Returns whether the server took the request (false off X11).
bool adjustToWindowSystem();

} // namespace ombrevast::app
