#!/usr/bin/python3
"""The real program natively on a real Wayland compositor.

Runs the built program with Qt's Wayland platform on the private headless
sway of wayland_session.py (as a user of its own when run as root), drives it
with real key events (wtype) and pointer clicks (sway's seat), and looks at it
through grim pictures, sway's window tree and the accessibility bus:

  --check drill     a whole keyboard drill graded 25 right: the sums typed are
                    those of the headers the drill drew, read as a screen
                    reader reads the answer cells' names;
  --check app-id    the window's Wayland app id is the desktop entry's name;
  --check size      the client area is 740 x 509 logical pixels, and at
                    --scale 2 a picture of it 1480 x 1018 device pixels with
                    one-device-pixel bevel lines (drawn at scale 2, not
                    enlarged);
  --check maximise  with Qt's own title bar on, its maximise and minimise
                    buttons, a double click on the bar and the compositor's
                    full-screen state change neither the window's size nor
                    its place, nor hide it (sway itself ignores maximise and
                    minimise requests; wayland_gnome_test.py presses the
                    buttons where the compositor honours them);
  --check painted   the whole window is painted after mapping, and again
                    after every switch between the compositor's title bar,
                    Qt's own and a bare border during a drill;
  --check drill-rescaled
                    a whole keyboard drill graded 25 right, though the output's
                    scale changes to 2 after the first row of answers and back
                    to 1 after the third (the window mapped anew each time);
  --check rescaled  after each step of a run of output scale changes (1 to 2
                    and back) and title bar switches, the client area is,
                    pixel for pixel, that of the program freshly started at
                    the output's scale at that moment.

  --check hint-after-leave  (KWin) the hint shows again, after half a
                    second of rest, when the pointer leaves the window and
                    comes back onto the same button or onto another one;
  --check hint-at-edge  (KWin) the window at the bottom (--edge right: the
                    right) edge of the screen, the pointer resting on the
                    quit button for --rest seconds: the compositor never
                    sends the pointer into the hint, no surface is made
                    again and again, the program runs on.

Usage: wayland_test.py [--check NAME] [--scale N] [--app-id ID] [--shots DIR]
                       [--pointer VIRTUAL_POINTER] [--platform wayland|xcb]
                       [--compositor sway|kwin] [--fake-input KWIN_FAKE_INPUT]
                       [--rest SECONDS] [--edge bottom|right] <koropon binary>

--compositor kwin runs the checks on KDE's KWin (kwin_session.py) instead of
sway; --fake-input names its helper for keys and the pointer.

--pointer names the helper that gives sway's seat a pointer; without it the
clicks reach no window. --platform xcb runs the program through the XWayland
that sway then starts.

Needs what wayland_session.py needs. On failure the pictures are written
under the build directory (tests/system/wayland_<check>_shots).
"""

import glob
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kwin_session  # noqa: E402
import wayland_session  # noqa: E402
from atspi_reader import AtspiReader  # noqa: E402
from session import (BOARD_X, BOARD_Y, CLIENT_H, CLIENT_W, TILE_H, TILE_W, background,  # noqa: E402
                     cell_tile, check_table, fail, log, shown_history_line, stop, tile_rect, wait_until)

AQUA = (0, 255, 255)
LIME = (0, 255, 0)
MONEY_GREEN = (192, 220, 192)
HISTORY = re.compile(r"^(\d\dふん\d\dびょう) {0,3}(\d{1,4})$")
CELL_NAME = re.compile(r"^(\d) たす (\d)$")

# Regions of the window that no drill changes, at window coordinates: the
# history headings, the footer, the logo, the corner tile and the quit button.
STILL = {
    "Label2": (535, 181, 72, 24),
    "Label3": (668, 168, 48, 24),
    "Label5": (668, 190, 48, 24),
    "Label4": (8, 490, 387, 13),
    "Image1": (8, 458, 192, 27),
    "StaticText1": (4, 3, 80, 75),
    "Button1": (504, 459, 217, 45),
}
# Bare panel, away from every control.
PANEL_SAMPLES = [(2, 460), (300, 470), (484, 300), (736, 300), (600, 160), (440, 505)]

CHECKS, check = check_table()


# ------------------------------------------------------------ accessibility

class Reader(AtspiReader):
    """The program as a screen reader finds it on the session's accessibility
    bus (read in this process, which joins the session's buses)."""

    def __init__(self, s):
        super().__init__(s, fresh=True)

    def find_app(self):
        found = self.applications()
        return found[0] if found else None

    def attach(self):
        self.app = self.wait("the program on the accessibility bus", self.find_app)

    def frame(self):
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is not None and w.getRole() == self.pyatspi.ROLE_FRAME:
                return w
        return None

    def window_active(self):
        f = self.frame()
        return f is not None and f.getState().contains(self.pyatspi.STATE_ACTIVE)

    def focused(self, o):
        return o.getState().contains(self.pyatspi.STATE_FOCUSED)

    def answer_cells(self):
        """The 25 answer cells by board (column, row), placed by where the
        bus says they are relative to the window, which holds on Wayland too
        (no screen position is known there)."""
        pyatspi = self.pyatspi
        frame = self.frame()
        if frame is None:
            return None
        origin = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        cells = {}
        for o in self.descendants(self.app):
            if o.getRole() not in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                continue
            e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            c, cr = divmod(e.x - origin.x - BOARD_X, TILE_W)
            r, rr = divmod(e.y - origin.y - BOARD_Y, TILE_H)
            if (e.width, e.height) == (TILE_W, TILE_H) and cr == 0 and rr == 0 and 1 <= c <= 5 and 1 <= r <= 5:
                cells[(c, r)] = o
        return cells if len(cells) == 25 else None

    def history(self, count):
        def lines():
            for o in self.descendants(self.app):
                if o.getRole() in (self.pyatspi.ROLE_LIST, self.pyatspi.ROLE_LIST_BOX) and o.childCount == count:
                    return [shown_history_line(o.getChildAtIndex(i).name) for i in range(o.childCount)]
            return None
        return self.wait("%d history lines" % count, lines)


# ------------------------------------------------------------------ helpers

def start_reading(s):
    """Launches the program with a reader on the bus, and waits until the
    window is up with the start button focused."""
    bus = Reader(s)
    s.spawn_program()
    bus.attach()
    s.find_window()
    start = bus.wait("the start button", lambda: bus.by_role_name(bus.pyatspi.ROLE_PUSH_BUTTON, "はじめる"))
    bus.wait("the window to be active", bus.window_active)
    bus.wait("the start button to have the focus", lambda: bus.focused(start))
    return bus


def start_drill(s, bus, cells):
    """Starts a drill from the keyboard; returns the 25 sums by cell, from the
    answer cells' names (column header たす row header)."""
    s.keys("Return")

    def drawn():
        sums = {}
        for cr, o in cells.items():
            m = CELL_NAME.match(o.name)
            if not m:
                return None
            sums[cr] = int(m.group(1)) + int(m.group(2))
        return sums
    sums = bus.wait("the cells to be named after the drawn headers", drawn)
    bus.wait("the first cell to have the focus", lambda: bus.focused(cells[(1, 1)]))
    return sums


def type_sums(s, sums, order, after=None):
    """Types each sum and Enter, in reading order, a row of five answers in
    one burst as a quick child types them; `after(k)` runs after the k-th
    answer (1-based) when given."""
    for first in range(0, len(order), 5):
        keys = []
        for cr in order[first:first + 5]:
            keys += list(str(sums[cr])) + ["Return"]
        s.keys(*keys)
        if after:
            for k in range(first + 1, first + 6):
                after(k)


def reading_order():
    return [(c, r) for r in range(1, 6) for c in range(1, 6)]


def grade(s, bus, drills):
    gradeb = bus.by_role_name(bus.pyatspi.ROLE_PUSH_BUTTON, "さいてん")
    bus.wait("the grade button to have the focus", lambda: bus.focused(gradeb), timeout=60)
    s.keys("Return")
    lines = bus.history(drills)
    m = HISTORY.match(lines[0])
    if not m:
        fail("the history line %r is not a time and a count" % lines[0])
    return int(m.group(2))


def content_margins(s):
    """Where the client area lies in the window's surface geometry: nothing
    with the compositor's title bar, Qt's bar and border with its own."""
    _, _, w, h = s.content_rect()
    side = (w - CLIENT_W) // 2
    return side, h - CLIENT_H - side, w - CLIENT_W - side, side


def client_shot(s, name):
    shot = s.shot(name, content_margins(s))
    want = (CLIENT_W * s.scale, CLIENT_H * s.scale)
    if (shot.w, shot.h) != want:
        fail("%s: the client area is %dx%d device pixels, expected %dx%d" % ((name, shot.w, shot.h) + want))
    return shot


def client_shot_until(s, name, ready, timeout=15):
    """A picture of the client area on which `ready` (None when satisfied,
    else why not) holds: a window just mapped, moved or given a new scale
    shows its new frame a moment later."""
    def look():
        s.find_view_now()
        return client_shot(s, name)
    return wait_until(name, look, ready, timeout)


def region(shot, rect):
    return shot.region(*rect)


def wait_decorations(s, client_side):
    """Waits until the window's surface carries Qt's title bar (or no
    longer does)."""
    def ready(v):
        g = v["window_rect"]
        size = (g["width"], g["height"])
        if client_side and size[1] <= CLIENT_H:
            return "the surface is %dx%d, without Qt's title bar yet" % size
        if not client_side and size != (CLIENT_W, CLIENT_H):
            return "the surface is %dx%d, still with Qt's title bar" % size
        return None
    s.wait_view("the title bar to be %s" % ("the program's" if client_side else "the compositor's"), ready)


# -------------------------------------------------------------------- checks

@check("drill")
def drill(s):
    bus = start_reading(s)
    cells = bus.wait("the 25 answer cells", bus.answer_cells)
    sums = start_drill(s, bus, cells)
    type_sums(s, sums, reading_order())
    right = grade(s, bus, 1)
    if right != 25:
        fail("the drill graded %d right, expected 25" % right)
    # The history reaches the bus as soon as grading has run; the marks reach
    # the screen with the next frame.
    def all_aqua(shot):
        for k in range(1, 26):
            bg = background(shot, tile_rect(*cell_tile(k)))
            if bg != AQUA:
                return "cell %d is %s after grading, expected aqua" % (k, bg)
        return None
    client_shot_until(s, "graded", all_aqua)
    log("a whole keyboard drill on Wayland graded 25 right")


@check("app-id")
def app_id(s, want):
    s.launch()
    got = s.view.get("app_id")
    if got != want:
        fail("the window's app id is %r, but the desktop entry is %s.desktop" % (got, want))
    log("app id %r is the desktop entry's name" % got)


@check("size")
def size(s):
    s.launch()
    if s.geometry() != (CLIENT_W, CLIENT_H):
        fail("the window told the compositor %dx%d, expected %dx%d" % (s.geometry() + (CLIENT_W, CLIENT_H)))
    # The corner tile's left edge, at half its height: outer light ring, inner
    # ring, face. Drawn at the output's scale each ring is one device pixel
    # wide; a picture drawn at scale 1 and enlarged would give each two pixels
    # (or a blend of them).
    k = s.scale
    y = (BOARD_Y + TILE_H // 2) * k
    x0 = BOARD_X * k

    def sharp(shot):
        outer, inner, face = shot.px(x0, y), shot.px(x0 + 1, y), shot.px(x0 + 2, y)
        if shot.px(x0 - 1, y) != MONEY_GREEN:
            return "left of the corner tile is %s, not the panel's green" % (shot.px(x0 - 1, y),)
        if len({outer, inner, face}) != 3:
            return ("the corner tile's bevel at scale %d reads %s %s %s: its rings are not one "
                    "device pixel each" % (k, outer, inner, face))
        if any(shot.px(x, y) != face for x in range(x0 + 2, x0 + 6 * k)):
            return "the corner tile's face is not even right of its bevel at scale %d" % k
        return None
    shot = client_shot_until(s, "client_at_scale_%d" % k, sharp)
    log("client area %dx%d logical, %dx%d device pixels, bevel rings one device pixel wide"
        % (CLIENT_W, CLIENT_H, shot.w, shot.h))


@check("maximise")
def maximise(s):
    s.launch()
    s.command("border csd")
    wait_decorations(s, True)
    before = (dict(s.view["rect"]), s.geometry())

    def unchanged(what):
        def ready(v):
            if v is None or not v.get("visible"):
                return "the window is no longer shown"
            if v.get("fullscreen_mode"):
                return "the window is full screen"
            now = (dict(v["rect"]), (v["geometry"]["width"], v["geometry"]["height"]))
            if now != before:
                return "the window is at %s, size %s; it was at %s, size %s" % (now + before)
            return None
        s.wait_view(what, ready)
        client_shot(s, what.replace(" ", "_"))
        log("%s: window unchanged at %s" % (what, before[0]))

    # Qt's bar: close, maximise and minimise buttons of 18 pixels, 5 apart,
    # 8 from the right, centred in the 30-pixel bar.
    x, y, w, _ = s.content_rect()
    s.click(x + w - 8 - 18 - 5 - 9, y + 15)
    unchanged("after the maximise button")
    s.click(x + w - 8 - 3 * 18 - 2 * 5 + 9, y + 15)
    unchanged("after the minimise button")
    s.click(x + 60, y + 15, times=2)
    unchanged("after a double click on the bar")
    # sway has no maximised state for such windows; full screen is its
    # nearest request, and arrives as a configure with the full-screen state.
    s.command("fullscreen enable")
    unchanged("after the compositor's full screen")
    s.check_alive()


@check("painted")
def painted(s):
    bus = start_reading(s)

    def panel_green(shot):
        for x, y in PANEL_SAMPLES:
            if shot.px(x, y) != MONEY_GREEN:
                return "the panel at %d,%d is %s, not money green" % (x, y, shot.px(x, y))
        return None
    reference = client_shot_until(s, "mapped", panel_green)
    face = background(reference, tile_rect(1, 0))
    logo = reference.region(*STILL["Image1"])
    if face is None or len(set(logo[i:i + 3] for i in range(0, len(logo), 3))) < 8:
        fail("the tiles or the logo are not painted right after mapping")

    def whole(name, lit):
        def ready(shot):
            for key, rect in STILL.items():
                if region(shot, rect) != region(reference, rect):
                    return "%s is not painted as it was right after mapping" % key
            why = panel_green(shot)
            if why:
                return why
            for c in range(1, 6):
                for tile in ((c, 0), (0, c)):
                    bg = background(shot, tile_rect(*tile))
                    if bg not in ((face, LIME) if lit else (face,)):
                        return "header tile %s shows %s, not its face" % (tile, bg)
            return None
        client_shot_until(s, name, ready)
        log("%s: painted whole" % name)

    cells = bus.wait("the 25 answer cells", bus.answer_cells)
    sums = start_drill(s, bus, cells)
    # Switched every five answers, back and forth, as in a drill during which
    # the compositor hands the title bar over and takes it back.
    switches = {5: "csd", 10: "normal", 15: "pixel 3", 20: "csd", 25: "normal"}

    def switch(k):
        if k not in switches:
            return
        border = switches[k]
        s.command("border " + border)
        wait_decorations(s, border == "csd")
        whole("border %s after answer %d" % (border, k), lit=k < 25)

    type_sums(s, sums, reading_order(), switch)
    right = grade(s, bus, 1)
    if right != 25:
        fail("the drill graded %d right while the title bar switched, expected 25" % right)
    whole("graded", lit=False)


# The output's mode while the scale changes: at scale 2 its logical size,
# 1280 x 1024, still holds the window; at scale 1 its logical size is that of
# the mode.
RESCALE_MODE = "2560x2048"


def set_output(s, scale, mode=RESCALE_MODE):
    """Gives the output a mode and a scale, as a user's display settings do;
    the window is first moved to the output's corner, where the output at
    either scale holds it."""
    if s.prog:
        s.command("move position 0 0")
    s.swaymsg("output", wayland_session.OUTPUT, "resolution", mode, "scale", str(scale))
    s.scale = scale

    def ready(outputs):
        got = [o.get("scale") for o in outputs if o.get("name") == wayland_session.OUTPUT]
        return None if got == [scale] else "the output's scale is %s" % got
    wait_until("the output at scale %d" % scale, s.outputs, ready)


def shown_client_shot(s, name):
    """The client area as the window is shown now, or None while the program
    has no window mapped (a native window made anew is mapped afresh)."""
    s.check_alive()
    v = s.find_view()
    if v is None or not v.get("visible"):
        return None
    s.view = v
    return s.shot(name, content_margins(s))


def fresh_pictures(s, scales):
    """The client area of the program freshly started at each scale, by
    scale; the program is ended again after each picture."""
    pictures = {}
    for k in scales:
        set_output(s, k)
        s.launch()
        last = []

        def steady(shot):
            # The first frames may still be on their way: two pictures alike.
            if shot is None:
                return "the window is not mapped"
            if (shot.w, shot.h) != (CLIENT_W * k, CLIENT_H * k):
                return "the client area is %dx%d device pixels" % (shot.w, shot.h)
            if not last or last[-1].rgb != shot.rgb:
                last.append(shot)
                return "the picture still changes"
            return None
        pictures[k] = wait_until("a fresh start at scale %d" % k,
                                 lambda: shown_client_shot(s, "fresh_at_scale_%d" % k), steady,
                                 timeout=30, interval=0.3)
        stop(s.prog, "koropon")
        s.prog = None
        log("fresh start at scale %d pictured" % k)
    return pictures


def as_fresh(s, fresh, step):
    """Waits until the client area is that of a fresh start at the output's
    scale now."""
    want = fresh[s.scale]

    def ready(shot):
        if shot is None:
            return "the window is not mapped"
        if (shot.w, shot.h) != (want.w, want.h):
            return "the client area is %dx%d device pixels, a fresh start's %dx%d" % (shot.w, shot.h, want.w, want.h)
        if shot.rgb == want.rgb:
            return None
        rows = [y for y in range(shot.h) if shot.region(0, y, shot.w, 1) != want.region(0, y, want.w, 1)]
        y = rows[0]
        x = next(x for x in range(shot.w) if shot.px(x, y) != want.px(x, y))
        return ("%d of its %d rows differ from a fresh start at scale %d; the first pixel that differs, at %d,%d, "
                "is %s where a fresh start has %s" % (len(rows), shot.h, s.scale, x, y, shot.px(x, y), want.px(x, y)))
    name = step.replace(" ", "_")
    wait_until("after %s" % step, lambda: shown_client_shot(s, name), ready)
    log("after %s: as a fresh start at scale %d" % (step, s.scale))


@check("rescaled")
def rescaled(s):
    fresh = fresh_pictures(s, (2, 1))
    s.launch()
    as_fresh(s, fresh, "the start at scale 1")

    def output(scale, mode=RESCALE_MODE):
        def step():
            set_output(s, scale, mode)
        return "output %s scale %d" % (mode, scale), step

    def border(name):
        def step():
            s.command("border " + name)
            wait_decorations(s, name == "csd")
        return "border " + name, step

    # A new scale at the same mode gives the output a new logical size, which
    # the program hears of; the title bar switches repaint the whole window.
    # Not in this run: a scale of 2 after Qt's own title bar has been drawn
    # at scale 1 following an earlier scale of 2. The push buttons' labels
    # are then drawn sharp at scale 2, but the antialiasing along their edges
    # is up to 32 of 255 levels off a fresh start's: state of Qt's text
    # drawing that outlives the native window, not its scale.
    for what, step in (border("csd"), output(2), border("csd"), border("normal"), output(1)):
        step()
        as_fresh(s, fresh, what)
    # A new scale at the same logical size comes with nothing that tells the
    # program of it: the window is shown as it was, scaled by the compositor,
    # until its next paint, here a title bar switch's, finds it.
    set_output(s, 1, "1280x1024")
    as_fresh(s, fresh, "output 1280x1024 scale 1")
    for mode, scale in (("2560x2048", 2), ("1280x1024", 1)):
        set_output(s, scale, mode)
        s.command("border csd")
        as_fresh(s, fresh, "output %s scale %d, then a title bar switch" % (mode, scale))
    s.check_alive()


@check("drill-rescaled")
def drill_rescaled(s):
    set_output(s, 1)
    bus = start_reading(s)
    cells = bus.wait("the 25 answer cells", bus.answer_cells)
    sums = start_drill(s, bus, cells)

    def rescale(k):
        # After the first and the third row of answers.
        scale = {5: 2, 15: 1}.get(k)
        if scale is None:
            return
        before = s.view["id"]
        set_output(s, scale)

        def mapped_anew(v):
            if v is None or v["id"] == before or not v.get("focused"):
                return "the window is not yet mapped anew and focused"
            return None
        s.wait_view("the window at scale %d" % scale, mapped_anew)
        log("after answer %d: mapped anew at scale %d" % (k, scale))
    type_sums(s, sums, reading_order(), rescale)
    right = grade(s, bus, 1)
    if right != 25:
        fail("the drill graded %d right through two scale changes, expected 25" % right)
    log("a whole drill through two scale changes graded 25 right")


@check("hint-at-edge")
def hint_at_edge(s, rest_s, edge):
    """The window with its bottom (or right) edge on the screen's, the
    pointer resting on the quit button for `rest_s` seconds: the hint takes
    no pointer input (the compositor never sends the pointer into it), is
    made once and not again and again, and the program keeps running."""
    s.launch()
    f = s.window["frame"]
    x = (kwin_session.OUTPUT_SIZE[0] - f["width"]) // 2 if edge == "bottom" else kwin_session.OUTPUT_SIZE[0] - f["width"]
    y = kwin_session.OUTPUT_SIZE[1] - f["height"]
    s.move_frame(x, y)
    cx, cy, _, _ = s.content_rect()
    log("window frame at %s, client at %d,%d" % (s.window["frame"], cx, cy))
    # Onto the window away from every button first, so that the window's
    # surface is the one the pointer is in, then onto the quit button, near
    # its bottom right where the hint has least room below and to the right.
    s.pointer_to(cx + 300, cy + 470)
    time.sleep(0.5)
    with open(s.prog_log, "rb") as f:
        before = len(f.read())
    s.pointer_to(cx + 504 + 200, cy + 459 + 40)
    t0 = time.monotonic()
    while time.monotonic() - t0 < rest_s:
        s.check_alive()
        time.sleep(0.5)
    with open(s.prog_log, "rb") as f:
        f.seek(before)
        during = f.read().decode(errors="replace")
    # Each showing of the hint is a popup of the window's surface.
    popups = re.findall(r"-> xdg_surface@\d+\.get_popup\(", during)
    surfaces = re.findall(r"-> wl_compositor@\d+\.create_surface\(new id wl_surface@(\d+)\)", during)
    enters = set(re.findall(r"wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+),", during))
    log("while the pointer rested %d s: the hint shown %d times, %d surfaces made, the pointer entered "
        "surfaces %s" % (rest_s, len(popups), len(surfaces), sorted(enters)))
    if len(enters) > 1:
        fail("the compositor sent the pointer into another surface than the window's (%s): the hint"
             % sorted(enters))
    # The hint shows once and stays away after its display time; a loop
    # shows it every half second.
    if len(popups) > 2 or len(surfaces) > 2:
        fail("the hint was shown %d times (%d surfaces made) while the pointer rested on the quit button "
             "for %d s" % (len(popups), len(surfaces), rest_s))
    s.desktop_shot("resting_on_quit")
    log("the program ran on with the pointer resting on the quit button at the %s edge" % edge)


def wayland_log_since(s, offset):
    with open(s.prog_log, "rb") as f:
        f.seek(offset)
        return f.read().decode(errors="replace")


def wayland_log_size(s):
    with open(s.prog_log, "rb") as f:
        return len(f.read())


@check("hint-after-leave")
def hint_after_leave(s):
    """The pointer rests on a button until its hint has shown, leaves the
    window, and comes back: onto the same button, and onto another one. Each
    time the hint shows again, and not before the pointer has rested half a
    second (Qt's Wayland log gives the times of the pointer's entering the
    window and of the hint's showing)."""
    s.launch()
    cx, cy, _, _ = s.content_rect()
    start, grade = (cx + 612, cy + 81), (cx + 612, cy + 133)
    for name, back in (("the same button", start), ("another button", grade)):
        s.pointer_to(*start)
        time.sleep(1.0)
        s.pointer_to(cx + 300, cy - 200)  # above the window, off it
        time.sleep(0.5)
        offset = wayland_log_size(s)
        s.pointer_to(*back)
        time.sleep(2.0)
        during = wayland_log_since(s, offset)
        enter = re.search(r"\[ *(\d+\.\d+)\] wl_pointer@\d+\.enter\(", during)
        popup = re.search(r"\[ *(\d+\.\d+)\]  -> xdg_surface@\d+\.get_popup\(", during)
        if not enter:
            fail("back onto %s: the pointer never entered the window" % name)
        if not popup:
            log("\n".join(l for l in during.splitlines() if "pointer" in l or "popup" in l)[-3000:])
            fail("back onto %s after leaving the window: no hint showed" % name)
        waited_ms = float(popup.group(1)) - float(enter.group(1))
        log("back onto %s: the hint showed %.0f ms after the pointer entered" % (name, waited_ms))
        if waited_ms < 450:
            fail("back onto %s: the hint showed %.0f ms after the pointer came back, not after half a "
                 "second of rest" % (name, waited_ms))


# --------------------------------------------------------------------- main

def installed_app_id(binary):
    """The desktop entry's name as the build configured it."""
    build = os.path.dirname(os.path.dirname(binary))
    entries = glob.glob(os.path.join(build, "packaging", "*.desktop"))
    if len(entries) != 1:
        return None
    return os.path.basename(entries[0])[:-len(".desktop")]


def main():
    args = sys.argv[1:]
    opts = {"--check": "drill", "--scale": "1", "--app-id": None, "--shots": None, "--pointer": None,
            "--platform": "wayland", "--compositor": "sway", "--fake-input": None, "--rest": "60",
            "--edge": "bottom"}
    while len(args) > 1 and args[0] in opts:
        opts[args[0]] = args[1]
        args = args[2:]
    what = opts["--check"]
    if len(args) != 1 or what not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(args[0])
    if not os.access(binary, os.X_OK):
        print("FAIL: no program at %s" % binary, file=sys.stderr)
        return 1
    build = os.path.dirname(os.path.dirname(binary))
    name = "wayland_%s" % what.replace("-", "_")
    if opts["--scale"] != "1":
        name += "_at_scale_" + opts["--scale"]
    if opts["--platform"] != "wayland":
        name += "_" + opts["--platform"]
    if opts["--compositor"] != "sway":
        name = "%s_%s" % (opts["--compositor"], name)
    shots = opts["--shots"] or os.path.join(build, "tests", "system", name + "_shots")
    app = opts["--app-id"] or installed_app_id(binary)
    if what == "app-id" and not app:
        print("FAIL: no desktop entry found beside %s" % binary, file=sys.stderr)
        return 1
    if os.geteuid() == 0:
        passed = ["--check", what, "--scale", opts["--scale"], "--platform", opts["--platform"],
                  "--compositor", opts["--compositor"], "--rest", opts["--rest"], "--edge", opts["--edge"]]
        if app:
            passed += ["--app-id", app]
        helpers = [(option, os.path.abspath(opts[option])) for option in ("--pointer", "--fake-input")
                   if opts[option]]
        return wayland_session.run_as_test_user(os.path.abspath(__file__), passed, binary, shots, helpers)
    if opts["--compositor"] == "kwin":
        s = kwin_session.KWinSession(binary, name, shots, fake_input=opts["--fake-input"],
                                     platform=opts["--platform"], scale=int(opts["--scale"]))
    else:
        s = wayland_session.WaylandSession(binary, name, shots, scale=int(opts["--scale"]),
                                           pointer=opts["--pointer"], platform=opts["--platform"])
    checks = CHECKS[what]
    if what == "app-id":
        return wayland_session.run_checks(s, lambda s: checks(s, app), launch=False)
    if what == "hint-after-leave":
        s.extra_env = {"WAYLAND_DEBUG": "1"}
    if what == "hint-at-edge":
        # Qt's Wayland log shows which surfaces the pointer enters.
        s.extra_env = {"WAYLAND_DEBUG": "1"}
        return wayland_session.run_checks(s, lambda s: checks(s, int(opts["--rest"]), opts["--edge"]),
                                          launch=False)
    return wayland_session.run_checks(s, checks, launch=False)


if __name__ == "__main__":
    sys.exit(main())
