#!/usr/bin/python3
"""The program in a kiosk compositor, cage, which gives its one window the
whole screen, as a school locks a lab machine to one program.

cage runs headless (wlroots' headless backend and software renderer, a
private XDG_RUNTIME_DIR and D-Bus session bus; as a user of its own when run
as root, like the sway tests) with the program as its one application.

  --check maximised  natively on Wayland: a picture of the whole output, in
                     which the panel's money green fills the output within
                     the frame and title bar Qt draws (cage draws none), the
                     board, the clock and the buttons at their places from
                     the client area's top-left, nothing black
  --check drill      a whole keyboard drill graded 25 right, through cage's
                     XWayland: cage offers no virtual-keyboard protocol, so
                     the keys go in through the X server with xdotool, and
                     the screen reader reads the answers and the history

The picture check turns cage's output half round (`cage -r -r`; grim turns
the picture back), so that cage composes the window into the output's frame.
Otherwise cage 0.1.4 hands the buffer of the window it shows straight to the
output whenever the buffer's scale and turn are the output's, and wlroots
0.15's headless output refuses a buffer that covers it ("Basic output test
failed", at every frame): in about half the runs here the output then showed
no new frame, so the pictures of a window grown to the output, this
program's or a plain resizable Qt window's, were of the last frame before it
grew (the design's 740 x 509 at the top left, black around it), however the
window painted itself afterwards. Turned, 8 runs in 8 showed the window.

Usage: cage_test.py [--check maximised|drill] [--shots DIR] <koropon binary>

Needs cage, grim, xwayland, xdotool, Qt's Wayland plugin, dbus, at-spi2-core,
python3-pyatspi, ImageMagick; passwd and util-linux when run as root.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
import wayland_session  # noqa: E402
from session import (BOARD_X, BOARD_Y, CLIENT_H, CLIENT_W, START, Shot, background,  # noqa: E402
                     check_table, fail, log, run, spawn, tail, wait_until)

CHECKS, check = check_table()

MONEY_GREEN = (192, 220, 192)
AQUA = (0, 255, 255)
# wlroots' headless output.
OUTPUT = (1280, 720)
# Qt's own title bar is 30 pixels high (or none where the compositor draws
# it), and its frame a few pixels wide on the other sides.
MAX_TITLE_BAR = 40
MAX_FRAME = 4


class CageSession(session.ProgramSession):
    """cage with the program as its application; `platform` xcb runs the
    program through cage's XWayland."""

    def __init__(self, binary, name, shots_dir=None, platform="wayland", turned=False):
        super().__init__(binary, name, shots_dir)
        self.platform = platform
        # The output half round, for pictures that show what the window
        # painted (see the top of this file).
        self.turned = turned
        self.cage = None
        self.cage_log = os.path.join(self.tmp, "cage.log")
        self.win = None

    def start(self):
        env = self.private_environment(("WLR_",))
        runtime = env["XDG_RUNTIME_DIR"]
        self.env = env
        cage_env = dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                        WLR_HEADLESS_OUTPUTS="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                        QT_QPA_PLATFORM=self.platform)
        turn = ["-r", "-r"] if self.turned else []
        self.cage = spawn(["cage"] + turn + ["--", self.binary], env=cage_env, stdout=open(self.prog_log, "wb"),
                          stderr=subprocess.STDOUT)
        self.procs.append(("cage", self.cage))
        displays = wait_until("cage's Wayland socket", lambda: [n for n in os.listdir(runtime)
                                                                if n.startswith("wayland-") and not n.endswith(".lock")],
                              lambda d: None if d else "not yet: " + tail(self.prog_log)[-500:], timeout=30)
        env["WAYLAND_DISPLAY"] = displays[0]
        # The program is cage's child; what the shared checks call the
        # program is it.
        self.prog = wait_until("the program under cage", self.child, lambda p: None if p else "not started yet",
                               timeout=30)
        if self.platform == "xcb":
            env["DISPLAY"] = self.program_variable("DISPLAY")
            log("cage's XWayland on %s" % env["DISPLAY"])
        log("cage headless on %s" % displays[0])

    def child(self):
        if self.cage.poll() is not None:
            fail("cage ended: " + tail(self.prog_log))
        try:
            with open("/proc/%d/task/%d/children" % (self.cage.pid, self.cage.pid)) as f:
                pids = [int(p) for p in f.read().split()]
        except OSError:
            return None
        return ChildProcess(pids[0]) if pids else None

    def program_variable(self, name):
        with open("/proc/%d/environ" % self.prog.pid, "rb") as f:
            for item in f.read().split(b"\0"):
                if item.startswith(name.encode() + b"="):
                    return item.split(b"=", 1)[1].decode()
        fail("the program has no %s" % name)

    def check_alive(self):
        if self.cage.poll() is not None or self.prog.poll() is not None:
            fail("the program ended early: " + tail(self.prog_log))

    def output_shot(self, name):
        self.check_alive()
        s = Shot.from_png(name, run(["grim", "-t", "png", "-"], env=self.env))
        self.shots.append(s)
        return s

    def failure_shot(self):
        self.output_shot("at_failure")

    def close(self):
        # The program first, then cage, which ends with it, and the buses.
        stop_child(self.prog)
        self.prog = None
        super().close()


class ChildProcess:
    """A process this test did not start itself, as far as the shared checks
    use one: its pid, whether it runs, its end."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None and not os.path.exists("/proc/%d" % self.pid):
            self.returncode = 0
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                if f.read().split(")")[-1].split()[0] == "Z":
                    self.returncode = 0
        except OSError:
            self.returncode = 0
        return self.returncode


def stop_child(proc):
    if proc is not None and proc.poll() is None:
        try:
            os.kill(proc.pid, 15)
        except OSError:
            pass


def panel_box(shot):
    """The money-green panel's bounding box (left, top, right, bottom)."""
    xs, ys = [], []
    for y in range(0, shot.h):
        row = shot.rgb[y * shot.w * 3:(y + 1) * shot.w * 3]
        first = next((x for x in range(shot.w) if tuple(row[x * 3:x * 3 + 3]) == MONEY_GREEN), None)
        if first is None:
            continue
        last = next(x for x in range(shot.w - 1, -1, -1) if tuple(row[x * 3:x * 3 + 3]) == MONEY_GREEN)
        xs += [first, last]
        ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


@check("maximised")
def maximised(s):
    s.start()

    def filled(shot):
        box = panel_box(shot)
        if box is None:
            return "no panel on the output"
        left, top, right, bottom = box
        # The panel's 1-pixel raised edge lies around the green.
        frame = (left - 1, shot.w - 2 - right, shot.h - 2 - bottom)
        if min(frame) < 0 or max(frame) > MAX_FRAME or top > MAX_TITLE_BAR + 1:
            return "the panel's green spans %s on a %dx%d output, not the output within a frame" % (
                box, shot.w, shot.h)
        return None
    shot = wait_until("the panel to fill the output", lambda: s.output_shot("kiosk"), filled, timeout=30,
                      interval=0.3)
    left, top, _, _ = panel_box(shot)
    client = (left - 1, top - 1)
    log("the panel fills the %dx%d output below a title bar of %d pixels, from x %d" % (
        shot.w, shot.h, client[1], client[0]))
    # Every control at its place from the client area's top-left: the board's
    # tiles, the buttons and the history list where the design puts them.
    def at(x, y):
        return shot.px(client[0] + x, client[1] + y)
    face = background(Shot("tiles", b"", shot.w, shot.h, shot.rgb),
                      (client[0] + BOARD_X + 80, client[1] + BOARD_Y, 80, 75))
    if face is None or face == MONEY_GREEN:
        fail("no header tile at its place (%d, %d) from the client area" % (BOARD_X + 80, BOARD_Y))
    for name, (x, y) in {"the start button": (504 + 100, 59 + 3), "the quit button": (504 + 100, 459 + 3),
                         "the history list": (492 + 100, 216 + 100)}.items():
        if at(x, y) == MONEY_GREEN:
            fail("%s is not at its place: the panel shows at %d,%d" % (name, x, y))
    for x, y in ((CLIENT_W + 100, 100), (CLIENT_W + 100, CLIENT_H + 100), (300, CLIENT_H + 100)):
        if x < shot.w - client[0] and y < shot.h - client[1] and at(x, y) != MONEY_GREEN:
            fail("beyond the design's client area at %d,%d the panel is %s, not money green" % (x, y, at(x, y)))
    blacks = sum(1 for i in range(0, len(shot.rgb), 3 * 97) if shot.rgb[i:i + 3] == b"\0\0\0")
    if blacks > len(shot.rgb) // (3 * 97) // 50:
        fail("%d of the sampled pixels are black" % blacks)
    s.check_alive()


@check("drill")
def drill(s):
    s.start()
    s.win = wait_until("the window on cage's X server", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", session.CAPTION], capture_output=True,
        env=s.env).stdout.split(), lambda ids: None if len(ids) == 1 else "windows %s" % ids, timeout=30)[0].decode()
    # Only the keys and the screen reader: cage's pictures are of the output.
    s.keys = lambda *keys: run(["xdotool", "key", "--delay", "20"] + list(keys), timeout=60, env=s.env)
    probe = session.Session.probe
    s.probe = lambda: probe(s)
    s.wait_probe = lambda what, ready, timeout=20: session.Session.wait_probe(s, what, ready, timeout)
    s.wait_focus = lambda name: session.Session.wait_focus(s, name)
    s.history = lambda count: session.Session.history(s, count)
    s.wait_focus(START)
    # The sums from the cells' accessible names: column header たす row header.
    import wayland_test
    bus = wayland_test.Reader(s)
    bus.attach()
    cells = bus.wait("the 25 answer cells", bus.answer_cells)
    sums = wayland_test.start_drill(s, bus, cells)
    wayland_test.type_sums(s, sums, wayland_test.reading_order())
    right = wayland_test.grade(s, bus, 1)
    if right != 25:
        fail("the drill graded %d right under cage, expected 25" % right)
    s.output_shot("graded")
    log("a whole keyboard drill under cage (XWayland, xdotool) graded 25 right")


def main():
    args = sys.argv[1:]
    opts = {"--check": "maximised", "--shots": None}
    while len(args) > 1 and args[0] in opts:
        opts[args[0]] = args[1]
        args = args[2:]
    if len(args) != 1 or opts["--check"] not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(args[0])
    build = os.path.dirname(os.path.dirname(binary))
    name = "cage_" + opts["--check"]
    shots = opts["--shots"] or os.path.join(build, "tests", "system", name + "_shots")
    if os.geteuid() == 0:
        def arguments(copy, stage_shots):
            return ["--check", opts["--check"], "--shots", stage_shots, copy(binary)]
        return session.run_as_user(wayland_session.TEST_USER, os.path.abspath(__file__),
                                   ("session.py", "wayland_session.py", "kwin_session.py", "atspi_reader.py",
                                    "wayland_test.py"), shots, arguments)
    drill_route = opts["--check"] == "drill"
    s = CageSession(binary, name, shots, platform="xcb" if drill_route else "wayland", turned=not drill_route)
    return session.run_reported(s, lambda: CHECKS[opts["--check"]](s))


if __name__ == "__main__":
    sys.exit(main())
