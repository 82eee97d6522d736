#!/usr/bin/python3
"""Prints what the accessibility bus (AT-SPI) says of one program's window,
one line per accessible object, for tests that read a window on Wayland,
where no other client may look at it:

    accessible.py [--timeout S] [--pid PID] REGEX

REGEX (Python's re.search) picks the top-level window by its name, and PID,
when given, the program. Each line is

    DEPTH<TAB>ROLE<TAB>NAME<TAB>STATES

with the object's depth under the window (the window is 0), its role as
AT-SPI names it ("push button", "table cell"), its name, and its states
joined by commas ("focused,showing,visible"). The window is waited for up
to --timeout seconds (10). Exits 1 with the windows it saw when none
matches.
"""

import argparse
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def states(accessible):
    held = accessible.get_state_set()
    names = []
    for value in range(int(Atspi.StateType.LAST_DEFINED)):
        state = Atspi.StateType(value)
        if held.contains(state):
            names.append(state.value_nick.replace("-", " "))
    return ",".join(sorted(names))


def windows(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None:
            continue
        if pid is not None and application.get_process_id() != pid:
            continue
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            if window is not None:
                yield window


def walk(accessible, depth, lines):
    name = (accessible.get_name() or "").replace("\t", " ").replace("\n", " ")
    lines.append(f"{depth}\t{accessible.get_role_name()}\t{name}\t{states(accessible)}")
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, lines)


def main():
    parser = argparse.ArgumentParser(prog="accessible.py")
    parser.add_argument("--timeout", type=float, default=10.0)
    parser.add_argument("--pid", type=int)
    parser.add_argument("window")
    arguments = parser.parse_args()
    pattern = re.compile(arguments.window)
    Atspi.init()
    # A program busy starting answers late; none may hold this up for long.
    Atspi.set_timeout(2000, 5000)
    deadline = time.monotonic() + arguments.timeout
    while True:
        seen = []
        try:
            for window in windows(arguments.pid):
                name = window.get_name() or ""
                seen.append(name)
                if pattern.search(name):
                    lines = []
                    walk(window, 0, lines)
                    print("\n".join(lines))
                    return 0
        except GLib.Error:
            pass
        if time.monotonic() > deadline:
            print(f"accessible: no window matching '{arguments.window}'; windows seen: "
                  f"{', '.join(repr(s) for s in seen) or 'none'}", file=sys.stderr)
            return 1
        time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main())
