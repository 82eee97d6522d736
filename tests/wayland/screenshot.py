#!/usr/bin/python3
"""Screenshots of a headless mutter, for tests that check pixels on Wayland,
where no client may look at the screen: a frame of the whole monitor
through mutter's org.gnome.Mutter.ScreenCast API and PipeWire (run under
tools/with-mutter.sh --screencast), written as an RGB PNG.

    screenshot.py shot OUT.png
    screenshot.py find SHOT.png PICTURE

"shot" takes one frame. "find" prints "LEFT TOP", the place where PICTURE
(any image Pillow reads, such as the reference BMP) lies in SHOT pixel for
pixel, or exits 1 saying it is nowhere.
"""

import subprocess
import sys
import time

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.ScreenCast"


def fail(message):
    print(f"screenshot: {message}", file=sys.stderr)
    sys.exit(1)


def shot(out):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, arguments=None):
        return bus.call_sync(SERVICE, path, interface, method, arguments, None,
                             Gio.DBusCallFlags.NONE, 10000, None)

    session = call("/org/gnome/Mutter/ScreenCast", SERVICE, "CreateSession",
                   GLib.Variant("(a{sv})", ({},))).unpack()[0]
    stream = call(session, SERVICE + ".Session", "RecordMonitor",
                  GLib.Variant("(sa{sv})", ("", {}))).unpack()[0]
    node = []
    bus.signal_subscribe(SERVICE, SERVICE + ".Stream", "PipeWireStreamAdded", stream, None,
                         Gio.DBusSignalFlags.NONE,
                         lambda *signal: node.append(signal[5].unpack()[0]))
    call(session, SERVICE + ".Session", "Start")
    context = GLib.MainContext.default()
    deadline = time.monotonic() + 10
    while not node and time.monotonic() < deadline:
        context.iteration(False)
        time.sleep(0.01)
    if not node:
        fail("mutter made no PipeWire stream within 10 s")
    # The stream's first frame is the whole screen as it is; mutter sends more
    # only when something changes.
    result = subprocess.run(
        ["gst-launch-1.0", "-q", "pipewiresrc", f"path={node[0]}", "num-buffers=1", "!",
         "videoconvert", "!", "video/x-raw,format=RGB", "!", "pngenc", "snapshot=true", "!",
         "filesink", f"location={out}"],
        capture_output=True, text=True, timeout=60, check=False)
    try:
        call(session, SERVICE + ".Session", "Stop")
    except GLib.Error:
        pass
    if result.returncode != 0:
        fail(f"gst-launch-1.0 failed ({result.returncode}): {result.stderr.strip()}")


def find(shot_path, picture_path):
    from PIL import Image

    screen = Image.open(shot_path).convert("RGB")
    picture = Image.open(picture_path).convert("RGB")
    width, height = picture.size
    screen_bytes = screen.tobytes()
    picture_bytes = picture.tobytes()
    stride = screen.width * 3
    first_row = picture_bytes[: width * 3]
    for top in range(screen.height - height + 1):
        row = screen_bytes[top * stride : (top + 1) * stride]
        at = row.find(first_row)
        while at >= 0:
            if at % 3 == 0:
                left = at // 3
                if all(
                    screen_bytes[(top + y) * stride + left * 3 : (top + y) * stride + (left + width) * 3]
                    == picture_bytes[y * width * 3 : (y + 1) * width * 3]
                    for y in range(height)
                ):
                    print(left, top)
                    return
            at = row.find(first_row, at + 1)
    fail(f"{picture_path} is nowhere in {shot_path} pixel for pixel")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "shot":
        shot(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "find":
        find(sys.argv[2], sys.argv[3])
    else:
        print("usage: screenshot.py shot OUT.png | find SHOT.png PICTURE", file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
