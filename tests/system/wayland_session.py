"""A private Wayland desktop for the system tests of the real program.

sway's headless backend with a configuration of its own (no input devices,
the software renderer, a private XDG_RUNTIME_DIR), a private D-Bus session bus
with its own accessibility bus, and the program on Qt's Wayland platform.
Keys go in through wtype (the virtual-keyboard protocol), the pointer moves
and clicks through sway's seat commands, pictures come from grim and what
the compositor knows of the window from `swaymsg -t get_tree`.

sway refuses to start as root. Run as root (as CI does), run_as_test_user()
makes a system user of its own, copies the test, its modules and the program
into a folder of that user's and runs the test again there through runuser.

Needs sway, swaymsg, wtype, grim, Qt's Wayland platform plugin (qt6-wayland),
dbus, at-spi2-core and python3-pyatspi, ImageMagick; passwd and util-linux
when run as root.
"""

import json
import os
import select
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
from session import Shot, fail, log, run, spawn, tail, wait_until  # noqa: E402

TEST_USER = "koropon-wl"
APP_ID = "org.example.koropon"
OUTPUT = "HEADLESS-1"
OUTPUT_SIZE = (1280, 1024)  # logical pixels, at every scale


def sway_config(scale, xwayland):
    # Nothing of a user's configuration: one output of a fixed size, XWayland
    # only when asked for (then started at once), no bar; the window's title
    # bar drawn by the compositor until a test switches it.
    return "\n".join([
        "output %s resolution %dx%d scale %d" % (OUTPUT, OUTPUT_SIZE[0] * scale, OUTPUT_SIZE[1] * scale, scale),
        "output %s background #202020 solid_color" % OUTPUT,
        "xwayland %s" % ("force" if xwayland else "disable"),
        "default_border normal",
        "focus_follows_mouse no",
        "",
    ])


class CompositorSession(session.ProgramSession):
    """A session on a Wayland compositor of its own, whose output is
    OUTPUT_SIZE: a subclass grabs a rectangle of the output (`grab`) and
    knows where the window's client area is (`content_rect`)."""

    def shot(self, name, margins=(0, 0, 0, 0)):
        """The window's client area (the surface geometry less `margins`:
        left, top, right, bottom, logical), in device pixels."""
        self.check_alive()
        x, y, w, h = self.content_rect()
        l, t, r, b = margins
        return self.grab(name, (x + l, y + t, w - l - r, h - t - b))

    def desktop_shot(self, name):
        return self.grab(name, (0, 0) + OUTPUT_SIZE)

    def failure_shot(self):
        self.desktop_shot("at_failure")



class WaylandSession(CompositorSession):
    """The program on a private sway and buses of its own.

    Offers what the X11 session offers the shared helpers (prog, env,
    spawn_program, find_window, check_alive, keys), so that the accessibility
    reader works on either."""

    def __init__(self, binary, name, shots_dir=None, scale=1, pointer=None, platform="wayland"):
        super().__init__(binary, name, shots_dir)
        self.scale = scale
        self.pointer = pointer
        # "xcb": the program through XWayland, on the X server sway starts.
        self.platform = platform
        self.view = None
        self.sway_log = os.path.join(self.tmp, "sway.log")

    # -- environment

    def start(self, launch=True):
        env = self.private_environment(("SWAYSOCK", "WLR_"))
        runtime = env["XDG_RUNTIME_DIR"]

        config = os.path.join(self.tmp, "sway.conf")
        with open(config, "w") as f:
            f.write(sway_config(self.scale, self.platform == "xcb"))
        sway_env = dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                        WLR_RENDERER="pixman", WLR_HEADLESS_OUTPUTS="1")
        sway = spawn(["sway", "--config", config], env=sway_env,
                     stdout=subprocess.DEVNULL, stderr=open(self.sway_log, "wb"))
        self.procs.append(("sway", sway))
        deadline = time.monotonic() + 20
        while True:
            names = os.listdir(runtime)
            socks = [n for n in names if n.startswith("sway-ipc.")]
            displays = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            if socks and displays:
                break
            if sway.poll() is not None or time.monotonic() > deadline:
                fail("sway did not start: " + tail(self.sway_log))
            time.sleep(0.05)
        env["SWAYSOCK"] = os.path.join(runtime, socks[0])
        env["WAYLAND_DISPLAY"] = displays[0]
        self.env = env
        # The output answers once the compositor is up.
        deadline = time.monotonic() + 20
        while not any(o.get("name") == OUTPUT for o in self.outputs()):
            if time.monotonic() > deadline:
                fail("sway offers no output %s" % OUTPUT)
            time.sleep(0.05)
        if self.platform == "xcb":
            env["DISPLAY"] = self.wait_xwayland()
        # A keyboard that stays: the seat has none of its own, and each wtype
        # run brings one and takes it away again, which takes the keyboard
        # focus from the window with it. This one only waits.
        keyboard = spawn(["wtype", "-s", "86400000"], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
        self.procs.append(("wtype", keyboard))
        if self.pointer:
            self.start_pointer()
        log("sway headless on %s, scale %d" % (env["WAYLAND_DISPLAY"], self.scale))
        if launch:
            self.launch()

    def wait_xwayland(self):
        """The X display of the XWayland that sway starts, as sway gives it
        to the programs it starts itself."""
        path = os.path.join(self.tmp, "xwayland-display")
        self.swaymsg("exec", "printenv DISPLAY > %s.part && mv %s.part %s" % (path, path, path))
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                with open(path) as f:
                    display = f.read().strip()
            except OSError:
                display = ""
            if display and subprocess.run(["xdpyinfo", "-display", display], capture_output=True,
                                          timeout=10).returncode == 0:
                log("XWayland on %s" % display)
                return display
            time.sleep(0.1)
        fail("sway started no XWayland: " + tail(self.sway_log))

    def start_pointer(self):
        """The virtual pointer that gives the seat a pointer, so that sway's
        cursor commands reach the windows."""
        proc = spawn([self.pointer], env=self.env, stdout=subprocess.PIPE,
                     stderr=open(os.path.join(self.tmp, "pointer.log"), "wb"))
        self.procs.append(("virtual_pointer", proc))
        ready, _, _ = select.select([proc.stdout], [], [], 20)
        if not ready or proc.stdout.readline().strip() != b"ready":
            fail("the virtual pointer did not start: " + tail(os.path.join(self.tmp, "pointer.log")))

    def find_window(self):
        """Waits until the compositor shows the program's window, focused."""
        def ready(v):
            if v is None:
                return "no window of the program in the compositor's tree"
            if not v.get("visible") or not v.get("focused"):
                return "the window is not yet visible and focused"
            return None
        self.view = self.wait_view("the window", ready, timeout=30)
        log("window: app id %r, %s, geometry %s, rect %s" % (
            self.view.get("app_id"), "floating" if self.is_floating() else "tiled",
            self.geometry(), self.view["rect"]))

    # -- the compositor

    def swaymsg(self, *args):
        out = run(["swaymsg"] + list(args), env=self.env)
        return out

    def command(self, cmd):
        """A sway command for the program's window."""
        self.check_alive()
        out = json.loads(run(["swaymsg", "--raw", "[pid=%d] %s" % (self.prog.pid, cmd)],
                             env=self.env).decode())
        if not all(r.get("success") for r in out):
            fail("sway refused %r: %r" % (cmd, out))

    def outputs(self):
        cp = subprocess.run(["swaymsg", "--raw", "-t", "get_outputs"], capture_output=True,
                            env=self.env, timeout=20)
        return json.loads(cp.stdout.decode()) if cp.returncode == 0 else []

    def tree(self):
        return json.loads(run(["swaymsg", "--raw", "-t", "get_tree"], env=self.env).decode())

    def find_view(self):
        """The program's window in the compositor's tree, or None."""
        stack = [self.tree()]
        while stack:
            node = stack.pop()
            if node.get("pid") == self.prog.pid and node.get("type") in ("con", "floating_con"):
                return node
            stack.extend(node.get("nodes", []))
            stack.extend(node.get("floating_nodes", []))
        return None

    def wait_view(self, what, ready, timeout=15):
        def look():
            self.check_alive()
            return self.find_view()
        self.view = wait_until(what, look, ready, timeout)
        return self.view

    def find_view_now(self):
        """Reads the window's place and size again."""
        v = self.find_view()
        if v is None:
            fail("the program's window is gone from the compositor's tree")
        self.view = v

    def is_floating(self):
        return self.view.get("type") == "floating_con"

    def geometry(self):
        """The window's geometry as it told the compositor (xdg window
        geometry, logical pixels): (width, height)."""
        g = self.view["geometry"]
        return g["width"], g["height"]

    def content_rect(self):
        """Where the window's surface geometry lies on the output, logical
        pixels: (x, y, width, height)."""
        r, w = self.view["rect"], self.view["window_rect"]
        return r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"]

    # -- input

    def keys(self, *keys, delay_ms=0):
        """Keys by their xdotool names: single characters are typed as text,
        longer names pressed as keys; all in one burst unless `delay_ms`
        puts a pause after each."""
        self.check_alive()
        cmd = ["wtype"]
        for k in keys:
            cmd += [k] if len(k) == 1 else ["-k", k]
            if delay_ms:
                cmd += ["-s", str(delay_ms)]
        run(cmd, timeout=60, env=self.env)

    def pointer_to(self, x, y):
        self.swaymsg("seat", "-", "cursor", "set", str(x), str(y))

    def click(self, x, y, button="button1", times=1):
        self.pointer_to(x, y)
        for _ in range(times):
            self.swaymsg("seat", "-", "cursor", "press", button)
            self.swaymsg("seat", "-", "cursor", "release", button)

    # -- pictures

    def grab(self, name, rect):
        """A picture of a logical rectangle of the output, in device pixels,
        kept with the session's pictures."""
        x, y, w, h = rect
        s = Shot.from_png(name, run(["grim", "-g", "%d,%d %dx%d" % (x, y, w, h), "-t", "png", "-"],
                                    env=self.env))
        self.shots.append(s)
        return s

    # -- failure evidence

    def logs(self):
        return super().logs() + [("sway", self.sway_log)]


def run_checks(s, checks, launch=True):
    """Starts the session, runs `checks(s)` and reports; 0 when they pass."""
    def body():
        s.start(launch)
        checks(s)
    return session.run_reported(s, body)


# --------------------------------------------------------------------- users

def run_as_test_user(script, args, binary, shots, helpers=()):
    """Runs `script` again as the test's own user, with `binary` and the
    test's modules copied into a folder of that user's; the pictures come back
    to `shots`. Helper programs are passed on as "--option path", the copy's
    path."""
    def arguments(copy, stage_shots):
        out = list(args)
        for option, path in helpers:
            out += [option, copy(path)]
        return out + ["--shots", stage_shots, copy(binary)]
    return session.run_as_user(TEST_USER, script,
                               ("session.py", "wayland_session.py", "kwin_session.py", "atspi_reader.py"),
                               shots, arguments)
