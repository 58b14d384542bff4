#!/usr/bin/python3
"""Two whole drills on the real window, driven by real key events.

Runs the built program on a private Xvfb with a private D-Bus session and
accessibility bus, reads the randomly drawn headers off the screen, types the
answers the way a child would (digit, Enter, in quick bursts), grades, and
checks the cell colours on the screen and the history list through the
accessibility bus.  Finally quits through the quit button and expects exit
code 0.

Usage: drill_e2e.py <path to the koropon binary>

Needs Debian's python3 (for pyatspi), Xvfb, xdotool, ImageMagick, dbus and
at-spi2-core.  On failure the screenshots are written under the build
directory (tests/e2e/drill_e2e_shots) and their paths printed.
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

TILE_W, TILE_H = 80, 75
BOARD_X, BOARD_Y = 4, 3
# Frames of both header tiles and answer cells are 2 px; a little more keeps
# their dark outer rings out of the glyph crops.
FRAME_INSET = 4
# Background samples sit just inside the frame, away from any centred digit.
BG_INSET = 6

AQUA = (0, 255, 255)
LIME = (0, 255, 0)

INK_LUMINANCE = 110
GLYPH_GRID_W, GLYPH_GRID_H = 24, 32

CLOCK_RE = r"\d\dふん\d\dびょう"

START, GRADE, QUIT = "はじめる", "さいてん", "おわる"


class E2EFailure(Exception):
    pass


def fail(msg):
    raise E2EFailure(msg)


def log(msg):
    print(msg, flush=True)


# ---------------------------------------------------------------- screenshots

class Shot:
    """One screenshot of the window's client area as raw RGB."""

    def __init__(self, name, png, width, height, rgb):
        self.name = name
        self.png = png
        self.w = width
        self.h = height
        self.rgb = rgb

    def px(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, x, y, w, h):
        rows = []
        for yy in range(y, y + h):
            i = (yy * self.w + x) * 3
            rows.append(self.rgb[i:i + w * 3])
        return b"".join(rows)


def tile_rect(c, r):
    return BOARD_X + TILE_W * c, BOARD_Y + TILE_H * r, TILE_W, TILE_H


def cell_tile(k):
    return ((k - 1) % 5) + 1, ((k - 1) // 5) + 1


def luminance(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def is_red(p):
    return p[0] >= 200 and p[1] <= 80 and p[2] <= 80


def ink_count(shot, rect):
    x0, y0, w, h = rect
    n = 0
    for y in range(y0 + FRAME_INSET, y0 + h - FRAME_INSET):
        for x in range(x0 + FRAME_INSET, x0 + w - FRAME_INSET):
            if luminance(shot.px(x, y)) < INK_LUMINANCE:
                n += 1
    return n


def red_count(shot, rect):
    x0, y0, w, h = rect
    n = 0
    for y in range(y0 + FRAME_INSET, y0 + h - FRAME_INSET):
        for x in range(x0 + FRAME_INSET, x0 + w - FRAME_INSET):
            if is_red(shot.px(x, y)):
                n += 1
    return n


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


class Glyph:
    """A digit cut to its bounding box and binned to a fixed grid.

    Pixels are taken as ink coverage between the cell face and the darkest
    ink, not as a hard threshold: teal on grey and navy on pale yellow then
    give the same stroke widths, which a fixed cut would not."""

    def __init__(self, cover):
        # cover: {(x, y): coverage 0..1} over the cell's inner area
        solid = [p for p, c in cover.items() if c >= 0.5]
        xs = [p[0] for p in solid]
        ys = [p[1] for p in solid]
        self.bx, self.by = min(xs), min(ys)
        self.bw = max(xs) - self.bx + 1
        self.bh = max(ys) - self.by + 1
        sums = [0.0] * (GLYPH_GRID_W * GLYPH_GRID_H)
        area = [0] * (GLYPH_GRID_W * GLYPH_GRID_H)
        for y in range(self.bh):
            for x in range(self.bw):
                i = (y * GLYPH_GRID_H // self.bh) * GLYPH_GRID_W + x * GLYPH_GRID_W // self.bw
                area[i] += 1
                sums[i] += cover.get((self.bx + x, self.by + y), 0.0)
        self.grid = [s / a if a else 0.0 for s, a in zip(sums, area)]

    def distance(self, other):
        d = sum(abs(a - b) for a, b in zip(self.grid, other.grid)) / len(self.grid)
        # Same face and size on both sides, so the box itself must agree too;
        # this keeps a narrow "1" from passing for a stretched other digit.
        d += (abs(self.bw - other.bw) / max(self.bw, other.bw)
              + abs(self.bh - other.bh) / max(self.bh, other.bh)) / 4
        return d


def glyph_in(shot, rect):
    """The digit drawn in a tile, or None when the tile shows no text.

    A blinking caret is a thin vertical line and is not taken for text."""
    if ink_count(shot, rect) < 40:
        return None
    x0, y0, w, h = rect
    lum = {}
    faces = {}
    for y in range(y0 + FRAME_INSET, y0 + h - FRAME_INSET):
        for x in range(x0 + FRAME_INSET, x0 + w - FRAME_INSET):
            p = shot.px(x, y)
            lum[(x, y)] = luminance(p)
            faces[p] = faces.get(p, 0) + 1
    face = luminance(max(faces, key=faces.get))
    ink = min(lum.values())
    span = face - ink
    if span <= 0:
        return None
    cover = {}
    for p, l in lum.items():
        c = (face - l) / span
        if c > 0:
            cover[p] = min(c, 1.0)
    g = Glyph(cover)
    if g.bw <= 4:
        return None
    return g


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


def start_xvfb(log_path):
    rfd, wfd = os.pipe()
    try:
        proc = spawn(
            ["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL,
            stderr=open(log_path, "wb"))
    except E2EFailure:
        os.close(rfd)
        raise
    finally:
        os.close(wfd)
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
        with open(log_path, "rb") as f:
            err = f.read().decode(errors="replace").strip()
        fail("could not start Xvfb (display number read: %r) %s" % (data, err[-2000:]))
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


# -------------------------------------------------------- accessibility probe

PROBE = r"""
import json, sys
import pyatspi

pid = int(sys.argv[1])
app = None
desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    a = desktop.getChildAtIndex(i)
    if a is None:
        continue
    try:
        if a.get_process_id() == pid:
            app = a
            break
    except Exception:
        pass
out = {"app": app is not None, "focused": None, "focused_text": None,
       "lists": [], "labels": []}
if app is not None:
    def walk(o, depth):
        if o is None or depth > 8:
            return
        st = o.getState()
        role = o.getRoleName()
        if st.contains(pyatspi.STATE_FOCUSED):
            out["focused"] = [role, o.name]
            if o.getRole() == pyatspi.ROLE_TEXT:
                out["focused_text"] = o.queryText().getText(0, -1)
        if o.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX):
            if st.contains(pyatspi.STATE_SHOWING):
                out["lists"].append([o.getChildAtIndex(j).name
                                     for j in range(o.childCount)])
            return
        if o.getRole() == pyatspi.ROLE_LABEL:
            out["labels"].append(o.name)
        for j in range(o.childCount):
            walk(o.getChildAtIndex(j), depth + 1)
    walk(app, 0)
print(json.dumps(out, ensure_ascii=False))
"""


class Session:
    def __init__(self, binary, shots_dir=None):
        self.binary = binary
        self.shots = []
        self.procs = []
        # Run at close, after the program and before the buses and the server.
        self.cleanups = []
        self.prog = None
        self.win = None
        self.env = None
        self.tmp = tempfile.mkdtemp(prefix="drill_e2e.")
        self.prog_log = os.path.join(self.tmp, "koropon.log")
        build = os.path.dirname(os.path.dirname(binary))
        self.shots_dir = shots_dir or os.path.join(build, "tests", "e2e", "drill_e2e_shots")
        # Screenshots of an earlier failed run would only mislead.
        shutil.rmtree(self.shots_dir, ignore_errors=True)

    # -- environment

    def start(self, services=None):
        """`services(session, env)`, when given, starts what the program needs
        beyond the buses and returns variables for everything started later."""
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
        if services:
            env.update(services(self, env))

        prog_env = dict(env)
        prog_env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        self.prog = spawn([self.binary], env=prog_env,
                          stdout=open(self.prog_log, "wb"),
                          stderr=subprocess.STDOUT)

        try:
            out = run(["xdotool", "search", "--sync", "--onlyvisible",
                       "--name", CAPTION], timeout=30, env=env)
        except E2EFailure as e:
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
        if (int(g["WIDTH"]), int(g["HEIGHT"])) != (CLIENT_W, CLIENT_H):
            fail("client area is %sx%s, expected %dx%d"
                 % (g["WIDTH"], g["HEIGHT"], CLIENT_W, CLIENT_H))
        # No window manager here: give the window the keyboard ourselves, and
        # park the pointer on the corner tile so no button hint pops up.
        run(["xdotool", "windowfocus", "--sync", self.win], env=env)
        run(["xdotool", "mousemove", "--window", self.win, "40", "40"], env=env)

    def check_alive(self):
        if self.prog.poll() is not None:
            fail("the program exited early with code %d" % self.prog.returncode)

    def close(self):
        stop(self.prog, "koropon")
        for cleanup in self.cleanups:
            cleanup()
        for name, proc in reversed(self.procs):
            stop(proc, name)

    # -- input

    def keys(self, *keys):
        self.check_alive()
        run(["xdotool", "key", "--delay", "20"] + list(keys),
            timeout=60, env=self.env)

    # -- screen

    def shot(self, name):
        self.check_alive()
        png = run(["import", "-window", self.win, "png:-"], env=self.env)
        size = run(["identify", "-format", "%w %h", "png:-"],
                   input_bytes=png, env=self.env).split()
        w, h = int(size[0]), int(size[1])
        rgb = run(["convert", "png:-", "-depth", "8", "rgb:-"],
                  input_bytes=png, env=self.env)
        if (w, h) != (CLIENT_W, CLIENT_H) or len(rgb) != w * h * 3:
            fail("screenshot is %dx%d with %d bytes" % (w, h, len(rgb)))
        s = Shot(name, png, w, h, rgb)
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
        out = run(["/usr/bin/python3", "-c", PROBE, str(self.prog.pid)],
                  timeout=30, env=self.env)
        return json.loads(out.decode())

    def wait_probe(self, what, ready, timeout=20):
        why = "no answer"
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            p = self.probe()
            if not p["app"]:
                why = "the program is not on the accessibility bus"
            else:
                why = ready(p)
                if why is None:
                    return p
            time.sleep(0.2)
        fail("%s: %s" % (what, why))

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
        return p["lists"][0], p["labels"]

    # -- failure evidence

    def save_shots(self):
        if self.win and self.prog and self.prog.poll() is None:
            try:
                self.shot("at_failure")
            except E2EFailure as e:
                log("  no screenshot at failure: %s" % e)
        out = self.shots_dir
        os.makedirs(out, exist_ok=True)
        kept = {}
        for s in self.shots:
            kept[s.name] = s  # the last screenshot of each step tells most
        for i, s in enumerate(kept.values()):
            path = os.path.join(out, "%02d_%s.png" % (i, s.name))
            with open(path, "wb") as f:
                f.write(s.png)
            log("  screenshot: %s" % path)
        try:
            with open(self.prog_log, "rb") as f:
                text = f.read().decode(errors="replace").strip()
            if text:
                log("program output:\n" + text[-3000:])
        except OSError:
            pass

    def cleanup_tmp(self):
        shutil.rmtree(self.tmp, ignore_errors=True)


# -------------------------------------------------------------------- reading

class Reader:
    """Reads digits off the board with templates that the program drew itself."""

    def __init__(self, templates):
        self.templates = templates  # digit text -> Glyph

    def read(self, shot, rect, what):
        g = glyph_in(shot, rect)
        if g is None:
            return None
        scored = sorted((g.distance(t), d) for d, t in self.templates.items())
        (best, digit), (second, runner) = scored[0], scored[1]
        # Both sides come from the same font at the same size, so a real
        # match is close to exact while other digits stay far off.
        if best > 0.05 or second < max(3 * best, best + 0.08):
            fail("%s: cannot tell the digit apart (best %s at %.3f, next %s at %.3f)"
                 % (what, digit, best, runner, second))
        return digit


def read_headers(reader, shot):
    cols = [reader.read(shot, tile_rect(c, 0), "column header %d" % c)
            for c in range(1, 6)]
    rows = [reader.read(shot, tile_rect(0, r), "row header %d" % r)
            for r in range(1, 6)]
    log("  column headers %s, row headers %s" % (" ".join(map(str, cols)),
                                                   " ".join(map(str, rows))))
    if sorted(cols) != list("01234"):
        fail("column headers %r are not 0..4 in some order" % cols)
    if sorted(rows) != list("12345"):
        fail("row headers %r are not 1..5 in some order" % rows)
    return [int(c) for c in cols], [int(r) for r in rows]


def sums(cols, rows):
    return [cols[(k - 1) % 5] + rows[(k - 1) // 5] for k in range(1, 26)]


def board_text_absent(shot, cells):
    for k in cells:
        if glyph_in(shot, tile_rect(*cell_tile(k))) is not None:
            return "Edit%d still shows text" % k
    return None


def headers_drawn(shot):
    for c in range(1, 6):
        if glyph_in(shot, tile_rect(c, 0)) is None:
            return "column header %d is empty" % c
    for r in range(1, 6):
        if glyph_in(shot, tile_rect(0, r)) is None:
            return "row header %d is empty" % r
    return None


def drill_started():
    def ready(shot):
        if background(shot, tile_rect(1, 1)) != LIME:
            return "Edit1 is not lit"
        why = headers_drawn(shot) or board_text_absent(shot, range(1, 26))
        if why:
            return why
        return None
    return ready


def check_graded(reader, shot, plan, expected, rest_colour):
    """plan[k-1] is the text typed into Edit k ('' for none)."""
    problems = []
    for k in range(1, 26):
        rect = tile_rect(*cell_tile(k))
        typed = plan[k - 1]
        bg = background(shot, rect)
        red = red_count(shot, rect)
        shown = reader.read(shot, rect, "Edit%d" % k)
        if typed:
            right = int(typed) == expected[k - 1]
            if bg != AQUA:
                problems.append("Edit%d (%s): background %s, expected aqua" % (k, typed, bg))
            if shown != typed:
                problems.append("Edit%d: shows %r, typed %r" % (k, shown, typed))
            if right and red:
                problems.append("Edit%d (%s, right): %d red pixels" % (k, typed, red))
            if not right and red < 100:
                problems.append("Edit%d (%s, wrong, %d expected): text not red (%d red pixels)"
                                % (k, typed, expected[k - 1], red))
        else:
            if bg == AQUA or bg != rest_colour:
                problems.append("Edit%d (empty): background %s, expected the rest colour %s"
                                % (k, bg, rest_colour))
            if shown is not None:
                problems.append("Edit%d (empty): shows %r" % (k, shown))
    if problems:
        fail("graded board is wrong:\n  " + "\n  ".join(problems))


def check_top_line(lines, labels, count):
    top = lines[0]
    want = "%4d" % count
    if not re.fullmatch(CLOCK_RE + re.escape(want), top):
        fail("top history line %r is not a clock text followed by %r" % (top, want))
    clock = top[:-4]
    if clock not in labels:
        fail("history clock %r differs from the clock shown (labels %r)" % (clock, labels))
    return top


# ----------------------------------------------------------------------- run

def type_answers(s, plan):
    keys = []
    for t in plan:
        keys += list(t) + ["Return"]
    s.keys(*keys)


def answer_and_grade(s, plan, lines_expected, typist=None):
    """Types the answers (by default in one burst, Enter after each), which
    ends on the grade button; grades with Enter and returns the history list
    as read."""
    (typist or type_answers)(s, plan)
    s.wait_focus(GRADE)
    s.keys("Return")
    lines, labels = s.history(lines_expected)
    s.wait_focus(START)
    log("  history: %r" % lines)
    return lines, labels


def learn_digits(s):
    """Reads the digits as the program draws them; returns the reader and the
    face colour of answer cells at rest.

    Before the first drill the cells already take digits: the program draws
    them in its own header font, which is the answer cells' too."""
    s.wait_focus(START)
    first = s.shot("at_start")
    rest_colour = background(first, tile_rect(5, 5))
    if rest_colour is None or rest_colour in (AQUA, LIME):
        fail("answer cells at rest have no plain face colour: %s" % (rest_colour,))
    log("answer cell rest colour %s" % (rest_colour,))

    # Sums reach 9, so all ten digits, into Edit1..Edit10.
    keys = ["Tab"]
    for d in range(10):
        keys += [str(d), "Return"]
    s.keys(*keys)
    # Back from Edit11 to the start button; going forward would pass the grade
    # button, and Enter there would grade.
    s.keys(*["shift+Tab"] * 11)
    s.wait_focus(START)

    def templates_ready(shot):
        for k in range(1, 11):
            if glyph_in(shot, tile_rect(*cell_tile(k))) is None:
                return "Edit%d shows no digit" % k
        for k in range(1, 26):
            if background(shot, tile_rect(*cell_tile(k))) == LIME:
                return "Edit%d is still lit" % k
        return None
    tshot = s.settled_shot("templates", templates_ready)
    templates = {str(d): glyph_in(tshot, tile_rect(*cell_tile(d + 1)))
                 for d in range(10)}
    log("templates: " + ", ".join("%s %dx%d" % (d, g.bw, g.bh)
                                  for d, g in templates.items()))
    reader = Reader(templates)
    for d, g in templates.items():
        others = sorted(g.distance(t) for e, t in templates.items() if e != d)
        if others[0] < 0.1:
            fail("templates %s and another digit look alike (%.3f)" % (d, others[0]))
    return reader, rest_colour


def drill_all_right(s, reader, rest_colour, name, lines_expected, typist=None):
    """From the start button: a drill with every answer right, graded and
    checked on the board and in the history; returns the history's lines.
    `typist(s, plan)` types the answers, by default as answer_and_grade does."""
    s.keys("Return")
    hshot = s.settled_shot(name + "_start", drill_started())
    cols, rows = read_headers(reader, hshot)
    expected = sums(cols, rows)
    plan = [str(v) for v in expected]
    lines, labels = answer_and_grade(s, plan, lines_expected, typist)
    line = check_top_line(lines, labels, 25)
    graded = s.settled_shot(name + "_graded", lambda sh: None if all(
        background(sh, tile_rect(*cell_tile(k))) == AQUA for k in range(1, 26))
        else "not every cell is aqua yet")
    check_graded(reader, graded, plan, expected, rest_colour)
    log("%s: 25 right, line %r" % (name, line))
    return lines


def drill(s):
    reader, rest_colour = learn_digits(s)

    # Drill 1: all right, typed in one burst.
    line1 = drill_all_right(s, reader, rest_colour, "drill1", 1)[0]

    # Drill 2: right, wrong and empty cells in turn, again in one burst.
    s.keys("Return")
    hshot = s.settled_shot("drill2_start", drill_started())
    cols, rows = read_headers(reader, hshot)
    expected = sums(cols, rows)
    plan = []
    for k in range(1, 26):
        kind = "RWE"[(k - 1) % 3]
        v = expected[k - 1]
        plan.append({"R": str(v), "W": str(1 if v == 9 else v + 1), "E": ""}[kind])
    right = sum(1 for t, v in zip(plan, expected) if t and int(t) == v)
    log("  typing %s (%d right)" % (" ".join(t or "_" for t in plan), right))
    lines, labels = answer_and_grade(s, plan, 2)
    line2 = check_top_line(lines, labels, right)
    if lines[1] != line1:
        fail("second history line %r, expected the first drill's %r" % (lines[1], line1))
    filled = [k for k in range(1, 26) if plan[k - 1]]
    g2 = s.settled_shot("drill2_graded", lambda sh: None if all(
        background(sh, tile_rect(*cell_tile(k))) == AQUA for k in filled)
        else "not every filled cell is aqua yet")
    check_graded(reader, g2, plan, expected, rest_colour)
    log("drill 2: %d right, line %r" % (right, line2))

    # Quit: backwards from the start button is the quit button.
    s.keys("shift+Tab")
    s.wait_focus(QUIT)
    s.keys("Return")
    try:
        rc = s.prog.wait(timeout=5)
    except subprocess.TimeoutExpired:
        fail("the program did not end within 5 s of pressing the quit button")
    if rc != 0:
        fail("the program ended with exit code %d" % rc)
    log("quit: exit code 0")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    if not os.access(binary, os.X_OK):
        print("FAIL: no program at %s" % binary, file=sys.stderr)
        return 1
    return run_checks(Session(binary), drill)


def run_checks(s, checks, services=None):
    """Starts the session, runs `checks(s)` and reports; 0 when they pass."""
    t0 = time.monotonic()
    try:
        s.start(services)
        checks(s)
    except E2EFailure as e:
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


if __name__ == "__main__":
    sys.exit(main())
