"""The private desktop every system test runs the real program on.

A private Xvfb (its display number read from -displayfd, so runs side by side
never collide), a private D-Bus session bus with its own accessibility bus,
openbox when a test asks for a window manager, the program with its window
found, measured and given the keyboard, screenshots of that window, and what
the program shows on the accessibility bus. Session.close() stops everything
it started, the program first.

Needs Debian's python3 (for pyatspi), Xvfb, xdotool, x11-utils, ImageMagick,
dbus and at-spi2-core; openbox or kwin-x11 when a window manager is asked for.
"""

import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CAPTION = "ころぽん"
CLIENT_W, CLIENT_H = 740, 509
START, GRADE, QUIT = "はじめる", "さいてん", "おわる"

# The board: a corner tile, five column headers, five row headers and the
# 25 answer cells, at window coordinates.
TILE_W, TILE_H = 80, 75
BOARD_X, BOARD_Y = 4, 3
# Background samples sit just inside the frame, away from any centred digit.
BG_INSET = 6

SCREEN = "1280x1024x24"

# A history line as a screen reader reads it: the time, then the count right
# ("1ぷん 9びょう、19もん せいかい" for the line "01ふん09びょう  19").
SPOKEN_HISTORY_LINE = re.compile(r"^(?:(\d+)[ふぷ]ん)? ?(?:(\d+)びょう)?、(\d+)もん せいかい$")

# The period of the program's clock timer, which waits for the clock are
# measured in.
CLOCK_PERIOD_S = 0.5


class TestFailure(Exception):
    pass


def fail(msg):
    raise TestFailure(msg)


def log(msg):
    print(msg, flush=True)


def wait_until(what, look, ready, timeout=20, interval=0.1):
    """Looks again every `interval` seconds until `ready` holds of what
    look() returns, and returns that. `ready` gives None when satisfied,
    otherwise why not yet, which the failure names with `what` once
    `timeout` seconds have passed."""
    why = "never looked"
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        got = look()
        why = ready(got)
        if why is None:
            return got
        time.sleep(interval)
    fail("%s: %s" % (what, why))


# ------------------------------------------------------------------ processes

def run(cmd, timeout=20, input_bytes=None, env=None):
    try:
        cp = subprocess.run(cmd, input=input_bytes, capture_output=True,
                            timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        fail("timed out after %ss: %s" % (timeout, " ".join(cmd)))
    except OSError as e:
        fail("cannot run %s: %s" % (cmd[0], e))
    if cp.returncode != 0:
        fail("%s exited with %d: %s" % (" ".join(cmd), cp.returncode,
                                        cp.stderr.decode(errors="replace").strip()))
    return cp.stdout


def stop(proc, name):
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        log("%s ignored SIGTERM, killing it" % name)
        proc.kill()
        proc.wait(timeout=5)


def spawn(cmd, **kw):
    try:
        return subprocess.Popen(cmd, **kw)
    except OSError as e:
        fail("cannot start %s: %s" % (cmd[0], e))


def tail(path):
    """The end of a log, for a failure message; empty if it cannot be read."""
    try:
        with open(path, errors="replace") as f:
            return f.read()[-2000:]
    except OSError:
        return ""


def start_xvfb(log_path=None, screen=SCREEN):
    """A private X server; returns it and its display name."""
    rfd, wfd = os.pipe()
    try:
        proc = spawn(
            ["Xvfb", "-displayfd", str(wfd), "-screen", "0", screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL,
            stderr=open(log_path, "wb") if log_path else subprocess.DEVNULL)
    except TestFailure:
        os.close(rfd)
        raise
    finally:
        os.close(wfd)
    # Xvfb writes the number and then a newline; closing the pipe before the
    # newline arrives kills it.
    data = b""
    deadline = time.monotonic() + 20
    try:
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([rfd], [], [], left)
            if not ready:
                break
            chunk = os.read(rfd, 64)
            if not chunk:
                break
            data += chunk
    finally:
        os.close(rfd)
    if not data.strip().isdigit():
        stop(proc, "Xvfb")
        err = ""
        if log_path:
            with open(log_path, "rb") as f:
                err = f.read().decode(errors="replace").strip()[-2000:]
        fail("could not start Xvfb (display number read: %r) %s" % (data, err))
    return proc, ":" + data.decode().strip()


def start_session_bus(env):
    proc = spawn(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    ready, _, _ = select.select([proc.stdout], [], [], 20)
    line = proc.stdout.readline().decode().strip() if ready else ""
    if not line:
        stop(proc, "dbus-daemon")
        fail("could not start a private D-Bus session bus")
    return proc, line


def start_a11y_bus(env):
    """The accessibility bus launcher, then wait until it answers."""
    proc = spawn(
        ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            fail("the accessibility bus launcher exited with %d" % proc.returncode)
        cp = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            capture_output=True, env=env, timeout=10)
        if cp.returncode == 0 and b"unix:" in cp.stdout:
            return proc
        time.sleep(0.2)
    stop(proc, "at-spi-bus-launcher")
    fail("the accessibility bus never answered on the private session bus")


def start_openbox(openbox, env, tmp, applications=""):
    """openbox with a configuration of its own, nothing of the user's; returns
    once it manages the screen. `applications` holds rules for windows
    (<application> elements of openbox's configuration), added to openbox's
    own defaults."""
    home = os.path.join(tmp, "home")
    os.makedirs(home, exist_ok=True)
    wm_env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    if applications:
        with open("/etc/xdg/openbox/rc.xml") as f:
            config = f.read()
        os.makedirs(os.path.join(home, ".config", "openbox"), exist_ok=True)
        with open(os.path.join(home, ".config", "openbox", "rc.xml"), "w") as f:
            f.write(config.replace("<applications>", "<applications>" + applications, 1))
    wm_log = os.path.join(tmp, "openbox.log")
    proc = spawn([openbox, "--sm-disable"], env=wm_env, stdout=subprocess.DEVNULL,
                 stderr=open(wm_log, "wb"))
    deadline = time.monotonic() + 20
    while b"window id" not in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
            capture_output=True, env=env, timeout=10).stdout:
        if proc.poll() is not None or time.monotonic() > deadline:
            stop(proc, "openbox")
            with open(wm_log, errors="replace") as f:
                fail("openbox did not start: " + f.read()[-2000:])
        time.sleep(0.05)
    log("openbox is managing the screen")
    return proc


def start_kwin_x11(kwin, env, tmp):
    """KDE's window manager on the X display, with a configuration of its own
    and without compositing (the pictures are taken from the X server, which
    then holds them); returns once it manages the screen."""
    home = os.path.join(tmp, "kwin-home")
    os.makedirs(home, exist_ok=True)
    wm_env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                  XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                  XDG_CACHE_HOME=os.path.join(home, ".cache"), KWIN_COMPOSE="N")
    wm_log = os.path.join(tmp, "kwin_x11.log")
    proc = spawn([kwin, "--replace"], env=wm_env, stdout=subprocess.DEVNULL,
                 stderr=open(wm_log, "wb"))

    def managing():
        if proc.poll() is not None:
            return None
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"],
                             capture_output=True, env=env, timeout=10).stdout
        return b"window id" in out and b"_NET_WM_STATE" in out
    try:
        wait_until("kwin_x11 to manage the screen", managing,
                   lambda up: None if up else "not yet (%s)" % tail(wm_log)[-300:], timeout=60, interval=0.1)
    except TestFailure:
        stop(proc, "kwin_x11")
        raise
    # KWin says it manages the screen before it has read its rules and
    # decorations; a window mapped in that moment gets no frame.
    time.sleep(1)
    log("kwin_x11 is managing the screen")
    return proc


def start_window_manager(wm, env, tmp, applications=""):
    """The X11 window manager at path `wm`, openbox or KDE's kwin_x11, told
    apart by the program's name; returns (name, process). `applications`:
    openbox's window rules."""
    name = os.path.basename(wm)
    if name.startswith("kwin"):
        return name, start_kwin_x11(wm, env, tmp)
    return name, start_openbox(wm, env, tmp, applications)


# ---------------------------------------------------------------- screenshots

class Shot:
    """One screenshot of the window's client area as raw RGB."""

    def __init__(self, name, png, width, height, rgb):
        self.name = name
        self.png = png
        self.w = width
        self.h = height
        self.rgb = rgb

    @classmethod
    def from_png(cls, name, png):
        size = run(["identify", "-format", "%w %h", "png:-"], input_bytes=png).split()
        w, h = int(size[0]), int(size[1])
        rgb = run(["convert", "png:-", "-depth", "8", "rgb:-"], input_bytes=png)
        if len(rgb) != w * h * 3:
            fail("picture %s is %dx%d with %d bytes" % (name, w, h, len(rgb)))
        return cls(name, png, w, h, rgb)

    def px(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, x, y, w, h):
        rows = []
        for yy in range(y, y + h):
            i = (yy * self.w + x) * 3
            rows.append(self.rgb[i:i + w * 3])
        return b"".join(rows)


def screen_shot(env, name):
    """A picture of the whole screen of the X display in `env`."""
    return Shot.from_png(name, run(["import", "-window", "root", "png:-"], env=env))


def tile_rect(c, r):
    return BOARD_X + TILE_W * c, BOARD_Y + TILE_H * r, TILE_W, TILE_H


def cell_tile(k):
    return ((k - 1) % 5) + 1, ((k - 1) // 5) + 1


def background(shot, rect):
    """Colour of the cell face, or None when the four inner corners disagree."""
    x0, y0, w, h = rect
    samples = {
        shot.px(x0 + BG_INSET, y0 + BG_INSET),
        shot.px(x0 + w - 1 - BG_INSET, y0 + BG_INSET),
        shot.px(x0 + BG_INSET, y0 + h - 1 - BG_INSET),
        shot.px(x0 + w - 1 - BG_INSET, y0 + h - 1 - BG_INSET),
    }
    return samples.pop() if len(samples) == 1 else None


# ------------------------------------------------------- accessibility bus

def shown_history_line(spoken):
    """The history line as the list shows it, from the words the
    accessibility bus gives for it; the words themselves when they are not a
    history line's."""
    m = SPOKEN_HISTORY_LINE.match(spoken)
    if not m or not (m.group(1) or m.group(2)):
        return spoken
    minutes, seconds, count = (int(g or 0) for g in m.groups())
    return "%02dふん%02dびょう%4d" % (minutes, seconds, count)


def read_bus(view, pid, env):
    """One view of the program `pid` on the accessibility bus of `env`, read
    by atspi_reader.py in a process of its own (the library binds to the bus
    it finds when it is first imported): "snapshot" or "showing", as that
    module gives them."""
    reader = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_reader.py")
    return json.loads(run(["/usr/bin/python3", reader, view, str(pid)], timeout=30, env=env).decode())


# ------------------------------------------------------------------ evidence

def keep_evidence(shots, shots_dir, logs):
    """Writes the last picture of each step into `shots_dir` and logs the end
    of each (name, path) log, for a test that failed."""
    os.makedirs(shots_dir, exist_ok=True)
    kept = {}
    for s in shots:
        kept[s.name] = s  # the last picture of each step tells most
    for i, s in enumerate(kept.values()):
        path = os.path.join(shots_dir, "%02d_%s.png" % (i, s.name))
        with open(path, "wb") as f:
            f.write(s.png)
        log("  picture: %s" % path)
    for what, path in logs:
        try:
            with open(path, "rb") as f:
                text = f.read().decode(errors="replace").strip()
        except OSError:
            continue
        if text:
            log("%s output:\n%s" % (what, text[-3000:]))


# -------------------------------------------------------------------- checks

def check_table():
    """A test program's checks by the name --check gives them, and the
    decorator `@check(name)` that enters a function in it."""
    checks = {}

    def check(name):
        def register(f):
            checks[name] = f
            return f
        return register
    return checks, check


# --------------------------------------------------------------------- users

def ensure_user(name):
    """A system user `name` of the tests' own, made when missing; also says
    whether this call made it."""
    import pwd
    try:
        return pwd.getpwnam(name), False
    except KeyError:
        pass
    try:
        run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
             "--shell", "/usr/sbin/nologin", name])
    except TestFailure:
        # Another test run side by side may have made it just now.
        return pwd.getpwnam(name), False
    return pwd.getpwnam(name), True


def remove_user(name):
    """Removes the user `name`; one still running something of another run
    side by side stays, as userdel refuses."""
    subprocess.run(["userdel", name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run_as_user(name, script, modules, shots, arguments):
    """Runs `script` again as the system user `name`, for programs that refuse
    to run as root, on copies in a folder of that user's: the build folder
    may be one it cannot reach. `modules` are the names of the modules of
    this folder that the script imports. `arguments(copy, stage_shots)` gives
    the script's arguments: `copy(path)` copies a file into the folder and
    returns the copy's path, and the script is to write its pictures into
    `stage_shots`, which come back to `shots`. Returns the script's status.
    A user made for the run is removed after it."""
    user, made = ensure_user(name)
    stage = tempfile.mkdtemp(prefix=os.path.splitext(os.path.basename(script))[0] + ".")
    try:
        here = os.path.dirname(os.path.abspath(__file__))
        for module in modules:
            shutil.copy2(os.path.join(here, module), stage)
        staged_script = shutil.copy2(script, stage)
        stage_shots = os.path.join(stage, "shots")
        args = arguments(lambda path: shutil.copy2(path, stage), stage_shots)
        for root, dirs, files in os.walk(stage):
            for n in [root] + [os.path.join(root, f) for f in files]:
                os.chown(n, user.pw_uid, user.pw_gid)
        log("running as %s in %s" % (name, stage))
        rc = subprocess.run(["runuser", "-u", name, "--", "/usr/bin/python3", staged_script] + args,
                            stdin=subprocess.DEVNULL).returncode
        shutil.rmtree(shots, ignore_errors=True)
        if os.path.isdir(stage_shots):
            shutil.copytree(stage_shots, shots)
            log("pictures copied to %s" % shots)
        return rc
    finally:
        shutil.rmtree(stage, ignore_errors=True)
        if made:
            remove_user(name)


# -------------------------------------------------------------------- session

class ProgramSession:
    """What every session of the program shares, whatever display it runs
    on: a scratch folder, the processes started for it, the program, its
    pictures, and what is kept when a test fails.

    `name` names the scratch folder and, under the build folder,
    tests/system/<name>_shots, where the pictures go when a test fails."""

    def __init__(self, binary, name, shots_dir=None):
        self.binary = binary
        self.shots = []
        self.procs = []
        # Run at close, after the program and before the processes started
        # for it.
        self.cleanups = []
        self.prog = None
        self.env = None
        # The program's Qt platform plugin.
        self.platform = "xcb"
        # Variables for the program alone, beyond the session's.
        self.extra_env = {}
        self.tmp = tempfile.mkdtemp(prefix=name + ".")
        self.prog_log = os.path.join(self.tmp, "koropon.log")
        build = os.path.dirname(os.path.dirname(binary))
        self.shots_dir = shots_dir or os.path.join(build, "tests", "system", name + "_shots")
        # Pictures of an earlier failed run would only mislead.
        shutil.rmtree(self.shots_dir, ignore_errors=True)

    def private_environment(self, compositor_prefixes=()):
        """An environment for a compositor of the session's own and the
        program under it: the caller's, less its display, buses, runtime
        folder and toolkit settings (and the variables starting with
        `compositor_prefixes`), with a runtime folder and a home of the
        session's, and a D-Bus session bus with its accessibility bus."""
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        home = os.path.join(self.tmp, "home")
        os.mkdir(home, 0o700)
        dropped = ("QT_", "DBUS_", "AT_SPI", "XDG_", "WAYLAND") + tuple(compositor_prefixes)
        env = {k: v for k, v in os.environ.items() if not k.startswith(dropped)}
        env.pop("DISPLAY", None)
        env.pop("XAUTHORITY", None)
        env.update({"XDG_RUNTIME_DIR": runtime, "HOME": home,
                    "XDG_CONFIG_HOME": os.path.join(home, ".config")})
        bus, address = start_session_bus(env)
        self.procs.append(("dbus-daemon", bus))
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.procs.append(("at-spi-bus-launcher", start_a11y_bus(env)))
        return env

    def spawn_program(self):
        """Starts the program on `platform`, with its accessibility on, and
        returns it."""
        prog_env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                        QT_QPA_PLATFORM=self.platform, **self.extra_env)
        self.prog = spawn([self.binary], env=prog_env, stdout=open(self.prog_log, "wb"),
                          stderr=subprocess.STDOUT)
        return self.prog

    def launch(self):
        self.spawn_program()
        self.find_window()

    def check_alive(self):
        if self.prog.poll() is not None:
            fail("the program exited early with code %d" % self.prog.returncode)

    def close(self):
        stop(self.prog, "koropon")
        for cleanup in self.cleanups:
            cleanup()
        for name, proc in reversed(self.procs):
            stop(proc, name)

    def cleanup_tmp(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- failure evidence

    def failure_shot(self):
        """Takes a picture of the screen as the test failed, if it can."""

    def logs(self):
        """The logs whose ends are shown when a test fails, as (name, path)."""
        return [("program", self.prog_log)]

    def save_shots(self):
        if self.prog and self.prog.poll() is None:
            try:
                self.failure_shot()
            except TestFailure as e:
                log("  no picture at failure: %s" % e)
        keep_evidence(self.shots, self.shots_dir, self.logs())


class Session(ProgramSession):
    """The program on a private X display and buses of its own."""

    def __init__(self, binary, name, shots_dir=None):
        super().__init__(binary, name, shots_dir)
        self.win = None
        # Whether find_window hands the window the keyboard, as nobody does
        # without a window manager.
        self.give_focus = True
        # openbox's rules for windows (<application> elements).
        self.wm_rules = ""
        # The client area's size find_window expects.
        self.client_size = (CLIENT_W, CLIENT_H)

    # -- environment

    def start(self, services=None, wm=None, launch=True):
        """Starts the display and the buses, the window manager when `wm`
        names one (openbox or kwin_x11), then
        `services(session, env)` when given, which starts what the program
        needs beyond them and returns variables for everything started later;
        and, unless `launch` is false, the program."""
        xvfb, display = start_xvfb(os.path.join(self.tmp, "xvfb.log"))
        self.procs.append(("Xvfb", xvfb))
        log("Xvfb on %s" % display)

        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_", "WAYLAND"))}
        env.update({
            "DISPLAY": display,
            "XDG_RUNTIME_DIR": runtime,
        })
        env.pop("XAUTHORITY", None)
        bus, address = start_session_bus(env)
        self.procs.append(("dbus-daemon", bus))
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.procs.append(("at-spi-bus-launcher", start_a11y_bus(env)))
        self.env = env
        if wm:
            self.procs.append(start_window_manager(wm, env, self.tmp, self.wm_rules))
        if services:
            env.update(services(self, env))
        if launch:
            self.launch()

    def find_window(self):
        """Waits for the program's window, which gets the keyboard and, parked
        on the corner tile, the pointer."""
        env = self.env
        try:
            out = run(["xdotool", "search", "--sync", "--onlyvisible",
                       "--name", CAPTION], timeout=30, env=env)
        except TestFailure as e:
            self.check_alive()
            fail("the window never appeared: %s" % e)
        ids = out.split()
        if len(ids) != 1:
            fail("expected one window captioned %r, found %d" % (CAPTION, len(ids)))
        self.win = ids[0].decode()
        geo = run(["xdotool", "getwindowgeometry", "--shell", self.win], env=env)
        g = dict(l.split("=", 1) for l in geo.decode().split())
        log("window %s at %s,%s size %sx%s" % (self.win, g["X"], g["Y"],
                                               g["WIDTH"], g["HEIGHT"]))
        if self.client_size and (int(g["WIDTH"]), int(g["HEIGHT"])) != self.client_size:
            fail("client area is %sx%s, expected %dx%d" % ((g["WIDTH"], g["HEIGHT"]) + self.client_size))
        # Without a window manager nobody else gives the window the keyboard;
        # the pointer on the corner tile pops up no button hint.
        if self.give_focus:
            run(["xdotool", "windowfocus", "--sync", self.win], env=env)
        run(["xdotool", "mousemove", "--window", self.win, "40", "40"], env=env)

    # -- input

    def keys(self, *keys):
        self.check_alive()
        run(["xdotool", "key", "--delay", "20"] + list(keys),
            timeout=60, env=self.env)

    # -- screen

    def shot(self, name):
        self.check_alive()
        s = Shot.from_png(name, run(["import", "-window", self.win, "png:-"], env=self.env))
        if (s.w, s.h) != (CLIENT_W, CLIENT_H):
            fail("screenshot is %dx%d" % (s.w, s.h))
        self.shots.append(s)
        return s

    def settled_shot(self, name, ready, timeout=15):
        """A screenshot on which `ready` holds and the board has stopped changing.

        `ready` returns None when satisfied, otherwise why not yet."""
        board = (0, 0, BOARD_X + 6 * TILE_W + 4, BOARD_Y + 6 * TILE_H + 4)
        prev = None
        why = "no screenshot taken"
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            s = self.shot(name)
            why = ready(s)
            if why is None:
                cur = s.region(*board)
                if prev == cur:
                    return s
                prev = cur
            else:
                prev = None
            time.sleep(0.1)
        fail("%s: screen never got there: %s" % (name, why))

    # -- accessibility

    def probe(self):
        self.check_alive()
        return read_bus("snapshot", self.prog.pid, self.env)

    def wait_probe(self, what, ready, timeout=20):
        return wait_until(what, self.probe,
                          lambda p: ready(p) if p["app"] else "the program is not on the accessibility bus",
                          timeout, interval=0.2)

    def wait_focus(self, name):
        def ready(p):
            f = p["focused"]
            if f is None or f[0] != "push button" or f[1] != name:
                return "focus is on %r, expected the %r button" % (f, name)
            return None
        self.wait_probe("focus", ready)

    def history(self, count):
        def ready(p):
            if len(p["lists"]) != 1:
                return "expected one visible list, found %d" % len(p["lists"])
            if len(p["lists"][0]) != count:
                return "history has %d lines, expected %d: %r" % (
                    len(p["lists"][0]), count, p["lists"][0])
            return None
        p = self.wait_probe("history", ready)
        return [shown_history_line(line) for line in p["lists"][0]], p["labels"]

    # -- failure evidence

    def failure_shot(self):
        if self.win:
            self.shot("at_failure")


def run_reported(s, body):
    """Runs `body()` and reports; 0 when it passes. On a failure the session's
    pictures are kept; the session is closed and its files removed either
    way. Any session with save_shots, close and cleanup_tmp will do."""
    t0 = time.monotonic()
    try:
        body()
    except TestFailure as e:
        print("FAIL: %s" % e, flush=True)
        s.save_shots()
        return 1
    except Exception:
        import traceback
        traceback.print_exc()
        s.save_shots()
        return 1
    finally:
        s.close()
        s.cleanup_tmp()
    log("PASS in %.1f s" % (time.monotonic() - t0))
    return 0


def run_checks(s, checks, services=None, wm=None, launch=True):
    """Starts the session, runs `checks(s)` and reports; 0 when they pass."""
    def body():
        s.start(services, wm, launch)
        checks(s)
    return run_reported(s, body)


def main(argv):
    """session.py [--screen WxHxD] -- command [argument...]

    Runs a command on a private Xvfb of its own, DISPLAY naming it, for
    scripts outside the tests (the README's pictures); exits with the
    command's status."""
    screen = SCREEN
    if argv[:1] == ["--screen"] and len(argv) > 1:
        screen, argv = argv[1], argv[2:]
    if argv[:1] != ["--"] or len(argv) < 2:
        print(main.__doc__.split("\n")[0], file=sys.stderr)
        return 2
    try:
        xvfb, display = start_xvfb(screen=screen)
    except TestFailure as e:
        print(e, file=sys.stderr)
        return 1
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("XAUTHORITY", None)
        return subprocess.run(argv[1:], env=env).returncode
    finally:
        stop(xvfb, "Xvfb")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))


def compile_missing_locales(tmp, names):
    """LOCPATH for those of the locales `names` (like "ja_JP.UTF-8") this
    machine lacks, compiled from the locales package's sources into `tmp`;
    None when every one is installed."""
    have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    have = {l.lower().replace("-", "") for l in have}
    missing = [l for l in names if l.lower().replace("-", "") not in have]
    if not missing:
        return None
    path = os.path.join(tmp, "locales")
    os.makedirs(path, exist_ok=True)
    for name in missing:
        lang, charset = name.split(".")
        cp = subprocess.run(["localedef", "-i", lang, "-f", charset, os.path.join(path, name)],
                            capture_output=True, text=True, timeout=120)
        # Exit 1 only warns (a locale source that is not strictly POSIX).
        if cp.returncode > 1 or not os.path.isdir(os.path.join(path, name)):
            fail("cannot compile the locale %s (the locales package): %s" % (name, cp.stderr))
        log("compiled the missing locale %s" % name)
    # LOCPATH replaces the system's locale folder, so the installed ones are
    # linked in beside the compiled ones.
    for entry in os.listdir("/usr/lib/locale"):
        src = os.path.join("/usr/lib/locale", entry)
        if os.path.isdir(src) and not os.path.exists(os.path.join(path, entry)):
            os.symlink(src, os.path.join(path, entry))
    return path
