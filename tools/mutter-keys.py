#!/usr/bin/python3
"""Types keys, and moves and clicks the pointer, into a headless mutter
through its org.gnome.Mutter.RemoteDesktop D-Bus API, as a keyboard and a
mouse would: on the session bus named by DBUS_SESSION_BUS_ADDRESS (which
tools/with-mutter.sh sets).

    mutter-keys.py [--window REGEX] [--timeout S] [--gap MS] ACTION...

ACTION is one of
    KEY              a press and a release: y, n, c, space, Return, Tab,
                     Escape, BackSpace, Up, Down, Left, Right, Home, End,
                     Prior, Next, a to z, 0 to 9, F1 to F12, shift, ctrl,
                     alt, super; with modifiers held around it: alt+c,
                     shift+Tab, ctrl+y, super+Up
    down:KEY         a press alone (a key held down until up:KEY)
    up:KEY           a release alone
    sleep:MS         a pause of MS milliseconds
    move:DX,DY       the pointer moved by DX, DY logical pixels
    home             the pointer moved to the top left corner of the screen
    click            a press and release of the primary button
    press, release   the primary button alone
Keys are the keys of a US keyboard, as mutter's default layout maps them.

The focus handshake: with --window, nothing is typed until an accessible
window whose name matches REGEX (Python's re.search) is active, that is,
has the keyboard focus, as the accessibility bus (AT-SPI) reports it; a key
typed before then could go nowhere. A Qt program shows its windows there when
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 is in its environment. It waits --timeout
seconds (30) and then fails, naming the windows it saw. Between two actions
it waits --gap milliseconds (40).

Each run of this is a remote-desktop session of its own, which mutter treats
as a new keyboard; its first key can be lost while the focused program takes
the new keyboard's keymap. So every session begins with a tap of Shift (a
press and a release), which types nothing; the program under test must take
a lone Shift as nothing.

With --stamps FILE, each key press is written to FILE as a line "CODE
BEFORE_NS AFTER_NS": its Linux key code and CLOCK_MONOTONIC nanoseconds
just before the press was sent and once mutter had answered it, between
which mutter stamps the key (its virtual keyboard takes the time of the
request), for a test to set the key times a program recorded beside.

Exits 0 when everything was typed, 1 with a message when mutter refused an
action or the window never came, 2 on a wrong argument. Every key and button
it pressed is released before it exits, even when it fails half-way.
"""

import argparse
import os
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"

# Linux input event codes (linux/input-event-codes.h).
KEYCODES = {
    "Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "space": 57,
    "minus": 12, "equal": 13, "bracketleft": 26, "bracketright": 27,
    "semicolon": 39, "apostrophe": 40, "grave": 41, "backslash": 43,
    "comma": 51, "period": 52, "slash": 53,
    "Home": 102, "Up": 103, "Prior": 104, "Left": 105, "Right": 106,
    "End": 107, "Down": 108, "Next": 109, "Insert": 110, "Delete": 111,
}
for row, first in (("1234567890", 2), ("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44)):
    for offset, letter in enumerate(row):
        KEYCODES[letter] = first + offset
for number in range(1, 11):
    KEYCODES[f"F{number}"] = 58 + number
KEYCODES["F11"], KEYCODES["F12"] = 87, 88
MODIFIERS = {"shift": 42, "ctrl": 29, "alt": 56, "super": 125}
BUTTON_LEFT = 272  # BTN_LEFT
WARM_UP_PAUSE = 0.1  # seconds after each half of the first tap


class Failure(Exception):
    pass


def keycode(name):
    code = KEYCODES.get(name) or MODIFIERS.get(name)
    if code is None and len(name) == 1:
        code = KEYCODES.get(name.lower())
    if code is None:
        raise Failure(f"unknown key '{name}'")
    return code


def parse(action):
    """Turns one ACTION into a list of (method, arguments) calls, or a pause."""
    if action.startswith("sleep:"):
        try:
            milliseconds = int(action[6:])
        except ValueError:
            raise Failure(f"'{action}': sleep takes whole milliseconds") from None
        if not 0 <= milliseconds <= 600000:
            raise Failure(f"'{action}': sleep takes 0 to 600000 milliseconds")
        return [("sleep", milliseconds)]
    if action.startswith("down:") or action.startswith("up:"):
        kind, name = action.split(":", 1)
        code = keycode(name)
        return [("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, kind == "down")))]
    if action.startswith("move:"):
        try:
            dx, dy = (float(part) for part in action[5:].split(","))
        except ValueError:
            raise Failure(f"'{action}': move takes DX,DY") from None
        return [("NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))]
    if action == "home":
        # Far enough up and left on any screen; the pointer stops at the edge.
        return [("NotifyPointerMotionRelative", GLib.Variant("(dd)", (-100000.0, -100000.0)))]
    buttons = {"press": [True], "release": [False], "click": [True, False]}
    if action in buttons:
        return [("NotifyPointerButton", GLib.Variant("(ib)", (BUTTON_LEFT, down))) for down in buttons[action]]
    *held, name = action.split("+")
    if not name:
        raise Failure(f"'{action}': no key")
    for modifier in held:
        if modifier not in MODIFIERS:
            raise Failure(f"'{action}': unknown modifier '{modifier}' (shift, ctrl, alt, super)")
    code = keycode(name)
    calls = [("NotifyKeyboardKeycode", GLib.Variant("(ub)", (MODIFIERS[m], True))) for m in held]
    calls += [("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, down))) for down in (True, False)]
    calls += [("NotifyKeyboardKeycode", GLib.Variant("(ub)", (MODIFIERS[m], False))) for m in reversed(held)]
    return calls


def accessible_windows():
    """(name, active) of every top-level window on the accessibility bus."""
    windows = []
    Atspi.init()
    # A program busy starting answers late; none may hold this up for long.
    Atspi.set_timeout(10000, 20000)
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None:
            continue
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            if window is None:
                continue
            name = window.get_name() or ""
            windows.append((name, window.get_state_set().contains(Atspi.StateType.ACTIVE)))
    return windows


def enable_accessibility(bus):
    """Asks the desktop's programs to show themselves on the accessibility bus."""
    arguments = GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True)))
    try:
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      arguments, None, Gio.DBusCallFlags.NONE, 5000, None)
    except GLib.Error as error:
        raise Failure(f"no accessibility bus on this session ({error.message}): is at-spi2-core installed?")


def wait_for_focus(pattern, timeout):
    deadline = time.monotonic() + timeout
    seen = []
    while True:
        try:
            seen = accessible_windows()
        except GLib.Error:
            seen = []
        for name, active in seen:
            if active and pattern.search(name):
                return
        if time.monotonic() > deadline:
            described = ", ".join(f"'{n}' ({'active' if a else 'not active'})" for n, a in seen) or "none"
            raise Failure(f"no active window matching '{pattern.pattern}' within {timeout:g} s; windows seen: {described}")
        time.sleep(0.05)


class RemoteDesktop:
    def __init__(self, bus):
        self.bus = bus
        self.path = None
        self.keys_down = set()
        self.button_down = False
        self.stamps = None

    def call(self, method, arguments=None, path=None, interface=SESSION):
        try:
            return self.bus.call_sync(SERVICE, path or self.path, interface, method, arguments, None,
                                      Gio.DBusCallFlags.NONE, 10000, None)
        except GLib.Error as error:
            raise Failure(f"mutter refused {method}: {error.message}") from None

    def start(self):
        reply = self.call("CreateSession", None, "/org/gnome/Mutter/RemoteDesktop", SERVICE)
        self.path = reply.unpack()[0]
        self.call("Start")

    def warm_up(self):
        # A tap of Shift, which types nothing, for a keyboard the seat has
        # just gained: its first key can be lost while the focused program
        # takes the new keyboard.
        for down in (True, False):
            self.send("NotifyKeyboardKeycode", GLib.Variant("(ub)", (MODIFIERS["shift"], down)))
            time.sleep(WARM_UP_PAUSE)

    def send(self, method, arguments):
        before = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        self.call(method, arguments)
        after = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        if method == "NotifyKeyboardKeycode":
            code, down = arguments.unpack()
            if down and self.stamps is not None and self.path is not None:
                print(code, before, after, file=self.stamps, flush=True)
            (self.keys_down.add if down else self.keys_down.discard)(code)
        elif method == "NotifyPointerButton":
            self.button_down = arguments.unpack()[1]

    def stop(self):
        if self.path is None:
            return
        for code in sorted(self.keys_down):
            self.bus.call_sync(SERVICE, self.path, SESSION, "NotifyKeyboardKeycode",
                               GLib.Variant("(ub)", (code, False)), None, Gio.DBusCallFlags.NONE, 10000, None)
        if self.button_down:
            self.bus.call_sync(SERVICE, self.path, SESSION, "NotifyPointerButton",
                               GLib.Variant("(ib)", (BUTTON_LEFT, False)), None, Gio.DBusCallFlags.NONE, 10000, None)
        self.bus.call_sync(SERVICE, self.path, SESSION, "Stop", None, None, Gio.DBusCallFlags.NONE, 10000, None)
        self.path = None


def main():
    parser = argparse.ArgumentParser(prog="mutter-keys.py", add_help=True,
                                     description="Types keys into a headless mutter.")
    parser.add_argument("--window", help="wait until a window whose name matches this is active")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--gap", type=int, default=40, help="milliseconds between two actions")
    parser.add_argument("--stamps", help="write each key press's clock readings to this file")
    parser.add_argument("actions", nargs="+", metavar="ACTION")
    arguments = parser.parse_args()
    try:
        plan = [parse(action) for action in arguments.actions]
        pattern = None
        if arguments.window is not None:
            try:
                pattern = re.compile(arguments.window)
            except re.error as error:
                raise Failure(f"--window '{arguments.window}': {error}") from None
        try:
            bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        except GLib.Error as error:
            raise Failure(f"no session bus: {error.message}") from None
        if pattern is not None:
            enable_accessibility(bus)
        desktop = RemoteDesktop(bus)
        try:
            desktop.start()
            if os.environ.get("MUTTER_KEYS_WARMUP", "1") == "1":
                desktop.warm_up()
            if pattern is not None:
                wait_for_focus(pattern, arguments.timeout)
            if arguments.stamps is not None:
                desktop.stamps = open(arguments.stamps, "w", encoding="ascii")
            for index, calls in enumerate(plan):
                if index:
                    time.sleep(arguments.gap / 1000)
                for method, value in calls:
                    if method == "sleep":
                        time.sleep(value / 1000)
                    else:
                        desktop.send(method, value)
        finally:
            try:
                desktop.stop()
            except GLib.Error:
                pass
    except Failure as failure:
        print(f"mutter-keys: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
