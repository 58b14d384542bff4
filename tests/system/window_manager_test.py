#!/usr/bin/python3
"""What an X11 window manager does with the window: the icon it shows in the
title bar and the task switcher, and a minimise the user asks for, which the
window keeps until the user brings it back.

Runs the real program on the private display and buses of session.py under
the window manager given (openbox, or KDE's kwin_x11, whose title bar and
window menu offer minimise whatever the window asks for).

Checks (--check):
  icon      _NET_WM_ICON holds the program's emblem at the sizes a title bar
            and a task switcher use, also twice those for scale 2
  minimise  a drill started, the window minimised as the title bar does it
            (WM_CHANGE_STATE): it stays iconic; activated again it is shown
            where it was, the same size, and the clock has run on meanwhile
  maximised-start  (openbox) under a rule that maximises the program's
            windows: shown maximised, the panel filling the client area, the
            controls at their places, a drill graded

Usage: window_manager_test.py --wm <path to openbox or kwin_x11>
                              [--check icon|minimise|maximised-start] <path to koropon>
"""

import os
import re
import sys
import time

from Xlib import Xatom, display as xdisplay

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
from session import (CLIENT_H, CLIENT_W, START, Session, check_table, fail, log, run, run_checks,  # noqa: E402
                     wait_until)

CHECKS, check = check_table()

CLOCK_RE = r"(\d\d)ふん(\d\d)びょう"
MONEY_GREEN = (192, 220, 192)
# The window class openbox's rule names the program by.
WM_CLASS = "koropon"
# Sizes a title bar (16 to 24) and a task switcher (32 to 64) draw an icon
# at, and twice the small ones for a screen at scale 2.
ICON_SIZES = {16, 22, 24, 32, 48, 64}
ICON_SIZES_AT_SCALE_2 = {32, 44, 48, 64, 96, 128}
# The emblem's colours: the red disc at the centre, the black ground just
# inside the rounded corner.
RED = (0xe0, 0x10, 0x10)
# How long a minimised window is watched for coming back by itself; the
# keeper of old undid a minimise within 0.3 s.
STAYS_S = 3
# WM_STATE values (ICCCM).
NORMAL, ICONIC = 1, 3


def x_window(s):
    d = xdisplay.Display(s.env["DISPLAY"])
    return d, d.create_resource_object("window", int(s.win))


def wm_state(d, win):
    atom = d.intern_atom("WM_STATE")
    prop = win.get_full_property(atom, atom)
    return prop.value[0] if prop and len(prop.value) >= 1 else None


def icons(d, win):
    """The images of _NET_WM_ICON: {size: [ARGB values]}."""
    prop = win.get_full_property(d.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    out = {}
    values = list(prop.value) if prop else []
    i = 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        if w <= 0 or h <= 0 or i + 2 + w * h > len(values):
            fail("_NET_WM_ICON is malformed at value %d (%dx%d)" % (i, w, h))
        if w != h:
            fail("an icon of %dx%d is not square" % (w, h))
        out[w] = values[i + 2:i + 2 + w * h]
        i += 2 + w * h
    return out


def argb(v):
    return (v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff


def near(a, b, tolerance=40):
    return sum(abs(x - y) for x, y in zip(a, b)) <= tolerance


@check("icon")
def icon(s):
    d, win = x_window(s)
    got = icons(d, win)
    log("_NET_WM_ICON sizes: %s" % sorted(got))
    missing = (ICON_SIZES | ICON_SIZES_AT_SCALE_2) - set(got)
    if missing:
        fail("the window's icon has no image of %s px (it has %s)" % (sorted(missing), sorted(got)))
    for size, pixels in sorted(got.items()):
        centre = argb(pixels[(size // 2) * size + size // 2])
        corner = argb(pixels[0])
        # Three units in from the corner on the emblem's 26-unit grid,
        # between the rounded corner and the ring.
        g = size * 3 // 26
        ground = argb(pixels[g * size + g])
        if centre[0] != 255 or not near(centre[1:], RED):
            fail("the %d px icon's centre is ARGB %s, not the emblem's red" % (size, centre))
        if corner[0] >= 64:
            fail("the %d px icon's corner is ARGB %s, not transparent" % (size, corner))
        if size >= 24 and (ground[0] < 240 or max(ground[1:]) > 40):
            fail("the %d px icon's ground above the ring is ARGB %s, not black" % (size, ground))
    log("the window carries the program's emblem at %s px" % sorted(got))


def clock_seconds(p):
    clocks = [m for m in (re.fullmatch(CLOCK_RE, l) for l in p["labels"]) if m]
    if len(clocks) != 1:
        return None
    return int(clocks[0].group(1)) * 60 + int(clocks[0].group(2))


def geometry(d, win):
    g = win.get_geometry()
    t = win.translate_coords(d.screen().root, 0, 0)
    return (-t.x, -t.y, g.width, g.height)


@check("minimise")
def minimise(s):
    d, win = x_window(s)
    s.wait_focus(START)
    before = geometry(d, win)
    s.keys("Return")
    s.wait_probe("the clock to start", lambda p: None if clock_seconds(p) is not None else "no clock label")
    # As the title bar's button and the window menu do it (ICCCM's
    # WM_CHANGE_STATE to the root).
    run(["xdotool", "windowminimize", "--sync", s.win], env=s.env)
    wait_until("the window to be iconic", lambda: wm_state(d, win),
               lambda st: None if st == ICONIC else "WM_STATE is %s" % st)
    minimised_at = time.monotonic()
    seen = set()
    while time.monotonic() - minimised_at < STAYS_S:
        seen.add(wm_state(d, win))
        s.check_alive()
        time.sleep(0.05)
    if seen != {ICONIC}:
        fail("the minimised window did not stay iconic: WM_STATE went through %s within %d s" % (sorted(seen), STAYS_S))
    log("minimised: iconic for %d s" % STAYS_S)
    # As the task bar and Alt+Tab bring it back.
    run(["xdotool", "windowactivate", "--sync", s.win], env=s.env)
    wait_until("the window to be shown again", lambda: (wm_state(d, win), win.get_attributes().map_state),
               lambda st: None if st == (NORMAL, 2) else "WM_STATE %s, map state %s" % st)
    after = wait_until("the window in its place", lambda: geometry(d, win),
                       lambda g: None if g == before else "at %s, was at %s" % (g, before))
    p = s.wait_probe("the clock to have run on",
                     lambda p: None if (clock_seconds(p) or 0) >= STAYS_S else "the clock reads %s s" % clock_seconds(p))
    log("restored at %s, the same as before; the clock ran on to %d s" % (after, clock_seconds(p)))
    s.shot("restored")


@check("maximised-start")
def maximised_start(s):
    """Started under openbox's rule to maximise the program's windows: the
    window is maximised, the panel fills its client area, every control at
    its place; a drill still runs."""
    d, win = x_window(s)
    s.wait_focus(START)
    root = d.screen().root
    area = root.get_full_property(d.intern_atom("_NET_WORKAREA"), Xatom.CARDINAL)
    work = tuple(area.value[:4]) if area else (0, 0, d.screen().width_in_pixels, d.screen().height_in_pixels)

    def grown(g):
        if g[2] <= CLIENT_W or g[3] <= CLIENT_H:
            return "the client area is %dx%d, not maximised" % g[2:]
        return None
    g = wait_until("the window to be maximised", lambda: geometry(d, win), grown)
    state = win.get_full_property(d.intern_atom("_NET_WM_STATE"), Xatom.ATOM)
    names = [d.get_atom_name(a) for a in (state.value if state else [])]
    if "_NET_WM_STATE_MAXIMIZED_VERT" not in names or "_NET_WM_STATE_MAXIMIZED_HORZ" not in names:
        fail("the window is not maximised: _NET_WM_STATE %s" % names)
    shot = session.Shot.from_png("maximised", run(["import", "-window", s.win, "png:-"], env=s.env))
    s.shots.append(shot)
    if (shot.w, shot.h) != g[2:]:
        fail("the picture is %dx%d, the window %dx%d" % ((shot.w, shot.h) + g[2:]))
    for x, y in ((shot.w - 3, shot.h - 3), (shot.w - 3, 100), (300, shot.h - 3), (CLIENT_W + 10, CLIENT_H + 10)):
        if shot.px(x, y) != MONEY_GREEN:
            fail("the panel at %d,%d of the %dx%d client area is %s, not money green" % (x, y, shot.w, shot.h,
                                                                                        shot.px(x, y)))
    for name, (x, y) in {"the start button": (604, 62), "the quit button": (604, 462),
                         "the history list": (592, 316), "a header tile": (124, 40)}.items():
        if shot.px(x, y) == MONEY_GREEN:
            fail("%s is not at its place %d,%d" % (name, x, y))
    log("maximised to a %dx%d client area in the work area %s: the panel fills it, the controls at their places"
        % (g[2], g[3], work))
    # The board works as ever: a drill started and graded from the keyboard.
    s.keys("Return")
    s.wait_probe("the clock to start", lambda p: None if clock_seconds(p) is not None else "no clock label")
    s.keys(*(["Return"] * 25))
    s.wait_focus("さいてん")
    s.keys("Return")
    lines, _ = s.history(1)
    log("a drill graded in the maximised window: %r" % lines)


def main():
    args = sys.argv[1:]
    opts = {"--wm": None, "--check": "icon"}
    while len(args) > 1 and args[0] in opts:
        opts[args[0]] = args[1]
        args = args[2:]
    if len(args) != 1 or not opts["--wm"] or opts["--check"] not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(args[0])
    wm = os.path.basename(opts["--wm"])
    s = Session(binary, "window_manager_%s_%s" % (opts["--check"].replace("-", "_"), wm))
    if opts["--check"] == "maximised-start":
        s.wm_rules = '<application class="%s"><maximized>yes</maximized></application>' % WM_CLASS
        s.client_size = None
    return run_checks(s, CHECKS[opts["--check"]], wm=opts["--wm"])


if __name__ == "__main__":
    sys.exit(main())
