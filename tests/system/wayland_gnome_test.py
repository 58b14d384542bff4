#!/usr/bin/python3
"""Qt's own title bar on a GNOME-style Wayland compositor changes nothing.

mutter, GNOME's compositor, leaves the title bar to the program, so Qt draws
its own, with minimise and maximise buttons whatever the window asks for, and
mutter honours both: maximise moved the fixed-size window to the top left,
minimise hides it. This runs the real program natively on Wayland under
mutter (nested on a private Xvfb, with its own D-Bus session bus; as a user of
its own when run as root), presses Qt's maximise button and double-clicks the
bar, and each time expects the window back where it was, the same size,
shown; then presses the minimise button, which the user may: the window is
hidden and stays so.

The window is found on the X screen by its money-green panel; Qt's bar lies
30 pixels above the client area, its buttons 18 pixels wide and 5 apart, 8
from the right of the 3-pixel frame.

Usage: wayland_gnome_test.py [--shots DIR] <koropon binary>

Needs what session.py needs for Xvfb and pictures, mutter, dbus and Qt's
Wayland platform plugin; passwd and util-linux when run as root.
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import wayland_session  # noqa: E402
from session import CLIENT_H, CLIENT_W, fail, log, run, spawn, tail, wait_until  # noqa: E402

MONEY_GREEN = bytes((192, 220, 192))
SCREEN = "1280x1024x24"
MONITOR = "1024x768"
# How long a request is given to show: mutter answers within a frame or two.
SHOWS_WITHIN_S = 3


class GnomeSession(session.ProgramSession):
    def __init__(self, binary, shots_dir):
        super().__init__(binary, "wayland_gnome", shots_dir)
        self.mutter_log = os.path.join(self.tmp, "mutter.log")

    def start(self):
        xvfb, display = session.start_xvfb(os.path.join(self.tmp, "xvfb.log"), SCREEN)
        self.procs.append(("Xvfb", xvfb))
        runtime = os.path.join(self.tmp, "runtime")
        home = os.path.join(self.tmp, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_", "WAYLAND", "GNOME", "GDK"))}
        env.pop("XAUTHORITY", None)
        env.update({"DISPLAY": display, "XDG_RUNTIME_DIR": runtime, "HOME": home,
                    "GSETTINGS_BACKEND": "memory"})
        bus, address = session.start_session_bus(env)
        self.procs.append(("dbus-daemon", bus))
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        mutter = spawn(["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", "wayland-gnome"],
                       env=dict(env, MUTTER_DEBUG_DUMMY_MODE_SPECS=MONITOR),
                       stdout=subprocess.DEVNULL, stderr=open(self.mutter_log, "wb"))
        self.procs.append(("mutter", mutter))
        deadline = time.monotonic() + 30
        while not os.path.exists(os.path.join(runtime, "wayland-gnome")):
            if mutter.poll() is not None or time.monotonic() > deadline:
                fail("mutter did not start: " + tail(self.mutter_log))
            time.sleep(0.05)
        self.env = env
        log("mutter nested on %s" % display)
        self.prog = spawn([self.binary], env=dict(env, WAYLAND_DISPLAY="wayland-gnome", QT_QPA_PLATFORM="wayland"),
                          stdout=open(self.prog_log, "wb"), stderr=subprocess.STDOUT)

    def screen(self, name):
        self.check_alive()
        s = session.screen_shot(self.env, name)
        self.shots.append(s)
        return s

    def click(self, x, y, times=1):
        run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(times), "--delay", "80", "1"],
            env=self.env)
        # The pointer is parked on the desktop, away from the window's bar.
        run(["xdotool", "mousemove", "5", "1000"], env=self.env)

    def logs(self):
        return super().logs() + [("mutter", self.mutter_log)]


def panel_box(shot):
    """The money-green panel's bounding box on the screen, or None."""
    left = top = right = bottom = None
    row_bytes = shot.w * 3
    for y in range(shot.h):
        row = shot.rgb[y * row_bytes:(y + 1) * row_bytes]
        i = row.find(MONEY_GREEN)
        while i >= 0 and i % 3:
            i = row.find(MONEY_GREEN, i + 1)
        if i < 0:
            continue
        j = row.rfind(MONEY_GREEN)
        while j >= 0 and j % 3:
            j = row.rfind(MONEY_GREEN, 0, j)
        left = i // 3 if left is None else min(left, i // 3)
        right = j // 3 if right is None else max(right, j // 3)
        top = y if top is None else top
        bottom = y
    if left is None:
        return None
    return left, top, right, bottom


def wait_box(s, what, ready, timeout=20):
    return wait_until(what, lambda: panel_box(s.screen(what.replace(" ", "_"))), ready, timeout)


def checks(s):
    s.start()

    def whole(box):
        if box is None:
            return "no window on the screen"
        w, h = box[2] - box[0] + 3, box[3] - box[1] + 3
        if (w, h) != (CLIENT_W, CLIENT_H):
            return "the panel spans %dx%d, not the client area's %dx%d" % (w, h, CLIENT_W, CLIENT_H)
        return None
    home = wait_box(s, "mapped", whole, timeout=30)
    # The panel's 1-pixel edge lies around the green.
    client_x, client_y = home[0] - 1, home[1] - 1
    log("client area at %d,%d" % (client_x, client_y))
    surface_x, surface_y, surface_w = client_x - 3, client_y - 30, CLIENT_W + 6
    maximise = (surface_x + surface_w - 8 - 18 - 5 - 9, surface_y + 15)
    minimise = (surface_x + surface_w - 8 - 3 * 18 - 2 * 5 + 9, surface_y + 15)

    def at_home(box):
        why = whole(box)
        if why:
            return why
        if box != home:
            return "the window is at %d,%d, it was at %d,%d" % (box[0], box[1], home[0], home[1])
        return None

    def request(what, x, y, times=1):
        s.click(x, y, times)
        # A request that takes effect shows within a frame or two; the window
        # may come back at once, so not seeing it go is no failure.
        gone = False
        deadline = time.monotonic() + SHOWS_WITHIN_S
        while time.monotonic() < deadline and not gone:
            gone = at_home(panel_box(s.screen(what.replace(" ", "_")))) is not None
        wait_box(s, what + " done", at_home)
        log("%s: the window %s, and is back where it was, the same size"
            % (what, "went away or moved for a moment" if gone else "never moved"))

    request("the maximise button", *maximise)
    request("a double click on the bar", surface_x + 60, surface_y + 15, times=2)
    # A minimise the user asks for is honoured: mutter hides the window, and
    # it stays hidden (GNOME's overview brings it back; this bare mutter has
    # none), the program running on.
    s.click(*minimise)
    wait_box(s, "the minimise button", lambda box: None if box is None else "the window is still shown")
    hidden_at = time.monotonic()
    while time.monotonic() - hidden_at < SHOWS_WITHIN_S:
        if panel_box(s.screen("minimised")) is not None:
            fail("the minimised window came back by itself")
    s.check_alive()
    log("the minimise button: the window is hidden and stays so, the program runs on")


def main():
    args = sys.argv[1:]
    shots = None
    if len(args) == 3 and args[0] == "--shots":
        shots, args = args[1], args[2:]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(args[0])
    build = os.path.dirname(os.path.dirname(binary))
    shots = shots or os.path.join(build, "tests", "system", "wayland_gnome_shots")
    if os.geteuid() == 0:
        return wayland_session.run_as_test_user(os.path.abspath(__file__), [], binary, shots)
    s = GnomeSession(binary, shots)
    return session.run_reported(s, lambda: checks(s))


if __name__ == "__main__":
    sys.exit(main())
