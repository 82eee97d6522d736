#!/usr/bin/python3
"""Types keys into a headless mutter through org.gnome.Mutter.RemoteDesktop.

    mutter-keys.py [--gap SECONDS] [--settle SECONDS] KEY...

KEY is a letter a-z, Return, Escape or space; each is pressed and released,
GAP seconds apart (0.35 unless told). Run it where DBUS_SESSION_BUS_ADDRESS
is mutter's bus (tools/with-mutter.sh sets it). For each press it prints one
line, "KEY BEFORE_NS AFTER_NS": CLOCK_MONOTONIC nanoseconds just before the
press was sent and once mutter had answered it, between which mutter stamps
the key (its virtual keyboard takes the time of the request).
"""

import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# evdev key codes (linux/input-event-codes.h).
CODES = {
    **{c: code for c, code in zip("qwertyuiop", range(16, 26))},
    **{c: code for c, code in zip("asdfghjkl", range(30, 39))},
    **{c: code for c, code in zip("zxcvbnm", range(44, 51))},
    "Return": 28,
    "Escape": 1,
    "space": 57,
}
SERVICE = "org.gnome.Mutter.RemoteDesktop"


def call(bus, path, interface, method, args=None, reply=None):
    return bus.call_sync(SERVICE, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def main(argv):
    gap, settle, keys = 0.35, 0.5, []
    i = 1
    while i < len(argv):
        if argv[i] in ("--gap", "--settle") and i + 1 < len(argv):
            value = float(argv[i + 1])
            if argv[i] == "--gap":
                gap = value
            else:
                settle = value
            i += 2
            continue
        if argv[i] not in CODES:
            print(f"mutter-keys: unknown key {argv[i]!r}", file=sys.stderr)
            return 2
        keys.append(argv[i])
        i += 1
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    path = call(bus, "/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession",
                reply="(o)").unpack()[0]
    session = SERVICE + ".Session"
    call(bus, path, session, "Start")
    # Headless mutter 43 drops a session's first key (seen with every
    # session tried): a left Shift, pressed and released, goes first.
    for down in (True, False):
        call(bus, path, session, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (42, down)))
        time.sleep(0.05)
    time.sleep(settle)
    try:
        for key in keys:
            code = CODES[key]
            before = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
            call(bus, path, session, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, True)))
            after = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
            print(key, before, after, flush=True)
            time.sleep(0.03)
            call(bus, path, session, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, False)))
            time.sleep(max(0.0, gap - 0.03))
    finally:
        call(bus, path, session, "Stop")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
