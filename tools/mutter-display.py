#!/usr/bin/python3
"""Sets the output scale of a headless mutter's monitors, through its
org.gnome.Mutter.DisplayConfig D-Bus API, on the session bus named by
DBUS_SESSION_BUS_ADDRESS (tools/with-mutter.sh --scale uses it).

    mutter-display.py scale N

Every monitor keeps its current mode and takes scale N; mutter refuses a
scale that the mode is too small for, and this says so with mutter's words.
Exits 0 once mutter has applied the configuration.
"""

import sys

from gi.repository import Gio, GLib

NAME = "org.gnome.Mutter.DisplayConfig"
PATH = "/org/gnome/Mutter/DisplayConfig"
TEMPORARY = 1


def fail(message):
    print(f"mutter-display: {message}", file=sys.stderr)
    sys.exit(1)


def current_mode(modes):
    for mode in modes:
        mode_id, _width, _height, _rate, _preferred, _scales, properties = mode
        if properties.get("is-current"):
            return mode
    return None


def set_scale(bus, scale):
    serial, monitors, _logical, _properties = bus.call_sync(
        NAME, PATH, NAME, "GetCurrentState", None, None, Gio.DBusCallFlags.NONE, -1, None
    ).unpack()
    if not monitors:
        fail("mutter has no monitor")
    logical = []
    x = 0
    for index, (identity, modes, _properties) in enumerate(monitors):
        connector = identity[0]
        mode = current_mode(modes)
        if mode is None:
            fail(f"monitor {connector} has no current mode")
        mode_id, width, _height, _rate, _preferred, scales, _props = mode
        if not any(abs(s - scale) < 1e-6 for s in scales):
            fail(
                f"monitor {connector} ({mode_id}) takes only the scales "
                f"{', '.join(f'{s:g}' for s in scales)}, not {scale:g}"
            )
        logical.append((x, 0, float(scale), 0, index == 0, [(connector, mode_id, {})]))
        x += int(width / scale)
    arguments = GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, TEMPORARY, logical, {}))
    bus.call_sync(NAME, PATH, NAME, "ApplyMonitorsConfig", arguments, None, Gio.DBusCallFlags.NONE, -1, None)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "scale":
        print("usage: mutter-display.py scale N", file=sys.stderr)
        sys.exit(2)
    try:
        scale = float(sys.argv[2])
    except ValueError:
        fail(f"scale '{sys.argv[2]}' is not a number")
    if not 0.5 <= scale <= 4:
        fail(f"scale {scale:g} is outside 0.5 to 4")
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        set_scale(bus, scale)
    except GLib.Error as error:
        fail(error.message)


if __name__ == "__main__":
    main()
