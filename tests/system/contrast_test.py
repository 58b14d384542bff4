#!/usr/bin/python3
"""Every text of the window, the enlarged hint and the error box stays legible
under a light, a dark and a high-contrast desktop palette.

The real program runs on the private display of session.py with Qt's GTK
platform theme and GTK's Adwaita, Adwaita dark and HighContrast themes. It is
taken through a few states that between them show every text colour on
every background the window has: an answer typed before any drill, the hint
over the start button, the error box (grading a cell typed before any drill
has nothing to compare it with), a drill under way and a graded one. In
screenshots of each state the contrast of every text with its own background
is measured as WCAG 2 defines it: the background is the commonest colour of
the text's box, the text colour the commonest of those far from it.

A text must reach 4.5 : 1, or 3 : 1 when large (24 px and more, or bold
from 18.66 px). Texts whose two colours the design fixes whatever the palette
(the footer's teal on money green, the lit and graded cells) are reported
with their figure and must measure the same under every palette. The hint
and the error box are found, with their sizes, on the accessibility bus.

Usage: contrast_test.py <koropon binary>
With KOROPON_KEEP_SHOTS=1 in the environment the screenshots of each state
are kept (in build/tests/system/contrast_*_shots) also when all is well.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
from session import fail, log, run, tile_rect  # noqa: E402

PALETTES = [("light", "Adwaita"), ("dark", "Adwaita:dark"), ("high contrast", "HighContrast")]

# Window boxes of the texts: (x, y, w, h), text height in px, bold, and
# whether the design fixes both colours whatever the palette.
CLOCK = ((502, 14, 224, 33), 32, False, True)
LABELS = [("label じかん", (535, 181, 72, 24)), ("label せい", (668, 168, 48, 24)),
          ("label かい", (668, 190, 48, 24))]
FOOTER = ((8, 490, 387, 13), 13, True, True)
BUTTONS = [("button はじめる", (504, 59, 217, 45)), ("button さいてん", (504, 111, 217, 45)),
           ("button おわる", (504, 459, 217, 45))]
# The first line of the history list, inside its two-pixel edge.
HISTORY_LINE = (494, 218, 234, 21)
TILE_INSET = 3  # past a tile's or a cell's two-pixel edge

# ------------------------------------------------------------------ contrast

def luminance(c):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def required(px, bold):
    return 3.0 if px >= 24 or (bold and px >= 18.66) else 4.5


class Screen:
    """A screenshot of the whole screen as raw RGB."""

    def __init__(self, s, name):
        shot = session.screen_shot(s.env, name)
        s.shots.append(shot)
        self.w, self.h, self.rgb = shot.w, shot.h, shot.rgb

    def colours(self, x, y, w, h):
        counts = {}
        for yy in range(max(y, 0), min(y + h, self.h)):
            row = (yy * self.w) * 3
            for xx in range(max(x, 0), min(x + w, self.w)):
                i = row + xx * 3
                c = tuple(self.rgb[i:i + 3])
                counts[c] = counts.get(c, 0) + 1
        return counts


def measure(screen, rect, inset=0):
    """(background, text colour, ratio) in a box, None when it shows one colour."""
    x, y, w, h = rect
    counts = screen.colours(x + inset, y + inset, w - 2 * inset, h - 2 * inset)
    if len(counts) < 2:
        return None
    bg = max(counts, key=counts.get)
    # Antialiased edges blend the two colours: small text has more blended
    # pixels near the background than pixels of its own colour, and a blend
    # of complementary colours (red on aqua) can be darker than either. The
    # text's own colour is the commonest of those at least half as far from
    # the background as the farthest.
    del counts[bg]
    farthest = max(ratio(c, bg) for c in counts)
    strokes = {c: n for c, n in counts.items() if ratio(c, bg) >= 1 + (farthest - 1) / 2}
    fg = max(strokes, key=strokes.get)
    return bg, fg, ratio(bg, fg)


def hexc(c):
    return "#%02x%02x%02x" % c


# ------------------------------------------------------------------- states

class Run:
    """One palette: the program, its states, and the measured texts."""

    def __init__(self, s):
        self.s = s
        self.results = {}  # name -> (bg, fg, ratio, required, fixed)
        self.origin = None

    def at(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def click(self, x, y):
        sx, sy = self.at(x, y)
        run(["xdotool", "mousemove", str(sx), str(sy), "click", "1"], env=self.s.env)

    def record(self, screen, name, rect, px, bold, fixed, inset=0, screen_coords=False):
        if not screen_coords:
            rect = (self.origin[0] + rect[0], self.origin[1] + rect[1], rect[2], rect[3])
        m = measure(screen, rect, inset)
        if m is None:
            fail("%s shows no text in %r" % (name, rect))
        self.results[name] = m + (required(px, bold), fixed)

    def probe(self):
        self.s.check_alive()
        return session.read_bus("showing", self.s.prog.pid, self.s.env)

    def wait_probe(self, what, pick, timeout=20):
        return session.wait_until(what, lambda: pick(self.probe()),
                                  lambda got: None if got else "not on the accessibility bus", timeout, interval=0.2)

    def settle(self, name):
        # Two screenshots alike: the program has painted what the last input asked.
        prev = None
        for _ in range(50):
            screen = Screen(self.s, name)
            if prev is not None and prev.rgb == screen.rgb:
                return screen
            prev = screen
            time.sleep(0.1)
        return prev

    def cell(self, k):
        return tile_rect(*session.cell_tile(k))

    def centre(self, rect):
        return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2

    def play(self):
        s = self.s
        geo = run(["xdotool", "getwindowgeometry", "--shell", s.win], env=s.env)
        g = dict(l.split("=", 1) for l in geo.decode().split())
        self.origin = (int(g["X"]), int(g["Y"]))
        s.wait_focus(session.START)

        # An answer typed before any drill: navy on the answer cells' colour.
        self.click(*self.centre(self.cell(1)))
        s.keys("5")
        self.click(*self.centre(self.cell(7)))
        screen = self.settle("answer_before_a_drill")
        self.record(screen, "corner tile +", tile_rect(0, 0), 72, False, False, TILE_INSET)
        self.record(screen, "answer before a drill (navy)", self.cell(1), 72, False, False, TILE_INSET)
        self.record(screen, "clock", *CLOCK)
        for name, rect in LABELS:
            self.record(screen, name, rect, 24, False, True)
        self.record(screen, "footer", *FOOTER)
        for name, rect in BUTTONS:
            self.record(screen, name, rect, 35, False, False, 4)

        # The hint over the start button.
        x, y = self.at(*self.centre(BUTTONS[0][1]))
        run(["xdotool", "mousemove", str(x - 20), str(y), "mousemove", str(x), str(y)], env=s.env)
        tip = self.wait_probe("the hint", lambda p: next((o for o in p if o[0] == "tool tip"), None))
        screen = self.settle("hint")
        # The hint's size is the desktop's tool tip font enlarged; taken as
        # normal text, which asks the most.
        self.record(screen, "hint", tip[2:6], 0, False, False, 2, screen_coords=True)

        # The error box: grading with no drill has nothing to compare with.
        self.click(*self.centre(BUTTONS[1][1]))

        def error_box(p):
            label = next((o for o in p if o[0] == "label" and "整数" in o[1]), None)
            ok = next((o for o in p if o[0] == "push button" and o[1] not in
                       ("はじめる", "さいてん", "おわる")), None)
            return (label, ok) if label and ok else None
        label, ok = self.wait_probe("the error box", error_box)
        screen = self.settle("error_box")
        self.record(screen, "error box text", label[2:6], 0, False, False, screen_coords=True)
        self.record(screen, "error box button", ok[2:6], 0, False, False, 4, screen_coords=True)
        log("error box reads %r, button %r" % (label[1], ok[1]))
        s.keys("Return")
        self.wait_probe("the error box to close", lambda p: error_box(p) is None)

        # A drill under way: headers drawn, one answer given, the next typed.
        self.click(*self.centre(BUTTONS[0][1]))
        s.wait_probe("the drill to start", lambda p: None if p["focused"] and
                     p["focused"][0] == "text" else "focus is on %r" % (p["focused"],))
        s.keys("0", "Return", "1")
        screen = self.settle("drill")
        for c in range(1, 6):
            self.record(screen, "column header %d%s" % (c, " (lit)" if c == 2 else ""),
                        tile_rect(c, 0), 72, False, c == 2, TILE_INSET)
        for r in range(1, 6):
            self.record(screen, "row header %d%s" % (r, " (lit)" if r == 1 else ""),
                        tile_rect(0, r), 72, False, r == 1, TILE_INSET)
        self.record(screen, "answer in a drill (teal)", self.cell(1), 72, False, False, TILE_INSET)
        self.record(screen, "answer being typed (teal on lime)", self.cell(2), 72, False, True,
                    TILE_INSET)

        # Graded: a wrong answer (0 never is a sum) red on aqua, a history line.
        self.click(*self.centre(BUTTONS[1][1]))
        s.history(1)
        screen = self.settle("graded")
        self.record(screen, "wrong answer graded (red on aqua)", self.cell(1), 72, False, True,
                    TILE_INSET)
        self.record(screen, "history line", HISTORY_LINE, 21, False, False)


def play_under(binary, palette, theme):
    s = session.Session(binary, "contrast_" + palette.replace(" ", "_"))
    outcome = {}

    def services(s, env):
        # Qt's GTK platform theme, as a GNOME desktop has it, with the GTK
        # theme. The program keeps GTK's own accessibility bridge off the bus
        # itself, so the probes find its one application there.
        env.pop("NO_AT_BRIDGE", None)
        return {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": theme}

    def checks(s):
        r = Run(s)
        r.play()
        outcome.update(r.results)

    def checks_kept(s):
        checks(s)
        if os.environ.get("KOROPON_KEEP_SHOTS"):
            s.save_shots()

    rc = session.run_checks(s, checks_kept, services=services)
    return rc, outcome


def main():
    binary = sys.argv[1]
    measured = {}
    failures = []
    for palette, theme in PALETTES:
        rc, results = play_under(binary, palette, theme)
        if rc:
            failures.append("the %s palette run failed" % palette)
            continue
        measured[palette] = results
    if "light" not in measured:
        print("FAIL: no figures under the light palette", flush=True)
        return 1
    for name in measured["light"]:
        line = []
        for palette, _ in PALETTES:
            if name not in measured.get(palette, {}):
                continue
            bg, fg, r, need, fixed = measured[palette][name]
            line.append("%s %s on %s %.2f" % (palette, hexc(fg), hexc(bg), r))
            if fixed:
                light = measured["light"][name]
                if (bg, fg) != light[:2]:
                    failures.append("%s under the %s palette is %s on %s, not the design's %s on %s"
                                    % (name, palette, hexc(fg), hexc(bg),
                                       hexc(light[1]), hexc(light[0])))
            elif r < need:
                failures.append("%s under the %s palette: %.2f : 1, below %.1f : 1"
                                % (name, palette, r, need))
        need, fixed = measured["light"][name][3:5]
        note = "design's colours" if fixed else "palette's colours"
        below = measured["light"][name][2] < need
        print("%-36s needs %.1f (%s)%s: %s" % (name, need, note, ", BELOW" if below else "",
                                               "; ".join(line)), flush=True)
    for f in failures:
        print("FAIL: " + f, flush=True)
    print("%d check(s) failed" % len(failures) if failures else "contrast OK", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
