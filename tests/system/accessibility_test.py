#!/usr/bin/python3
"""A screen reader can follow a whole drill.

Runs the real program on the private display and buses of session.py and
reads everything through AT-SPI the way a screen reader does: the names of
the answer cells ("3 たす 2", from the headers the drill drew), the header
tiles, the focus moving from cell to cell as Enter is pressed, the clock,
and the history line that grading adds. Any step that cannot be done fails
the test loudly; nothing is skipped.

With --check hint it reads the enlarged hint instead: with the pointer
resting on the start button, a tool tip reading "れんしゅうをはじめます"
announces itself as showing, which is what a screen reader speaks; so does
the grade button's, also when the pointer comes back to it from outside the
window to the very same pixel.

With --gtk-theme it runs the program under Qt's GTK platform theme with that
GTK theme, as a GNOME desktop with the theme's package installed has it.
Either way the program must be on the bus exactly once: GTK, which the theme
starts inside the program, brings an accessibility bridge of its own that
would add a second, empty application of the same name and process, where a
screen reader can look for the program and find nothing.

Usage: accessibility_test.py [--check drill|hint] [--gtk-theme THEME] <path to koropon>
"""
import argparse
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_reader import AtspiReader  # noqa: E402
from session import (BOARD_X, BOARD_Y, TILE_H, TILE_W, Session, check_table, fail, log, run_checks,  # noqa: E402
                     shown_history_line)

CLOCK = re.compile(r"^(\d\dふん\d\dびょう)$")
HISTORY = re.compile(r"^(\d\dふん\d\dびょう) {0,3}(\d{1,4})$")
HINT = "れんしゅうをはじめます"
GRADE_HINT = "こたえをチェックします"


CHECKS, check = check_table()


class Reader(AtspiReader):
    """The program as a screen reader finds it on the accessibility bus."""

    def listen(self, event, record):
        self.pyatspi.Registry.registerEventListener(record, event)

    def launch(self):
        # Launched only after the listeners are registered: the program reads
        # them when it joins the bus, while one registered just as it joins
        # can be missed, and then it sends no such events at all.
        self.s.spawn_program()
        # The program's own application shows its window; then every
        # registration of the process has long been made.
        self.app = self.wait("the program's window on the accessibility bus",
                             lambda: next((a for a in self.applications() if a.childCount), None))
        self.registered_once()
        return self.app

    def registered_once(self):
        apps = self.applications()
        if len(apps) != 1:
            fail("the program is on the accessibility bus %d times: %s" % (
                len(apps), ["%s (%s, %d children)" % (a.name, a.get_toolkit_name(), a.childCount)
                            for a in apps]))
        log("the program is on the accessibility bus once, as %r" % apps[0].name)

    def activate(self, start):
        """Gives the window the keyboard (there is no window manager) and
        waits until the start button has the focus."""
        self.s.find_window()
        # The X focus reaches the toolkit a moment later; a start pressed
        # before the window is active would focus the first cell without a
        # focus event.
        self.wait("the start button to have the focus",
                  lambda: start.getState().contains(self.pyatspi.STATE_FOCUSED))


@check("hint")
def read_the_hint(s):
    """The enlarged hint is a tool tip that announces itself with its text."""
    bus = Reader(s)
    pyatspi = bus.pyatspi
    shown = []
    bus.listen("object:state-changed:showing",
               lambda e: shown.append(e.source) if e.detail1 else None)
    bus.launch()
    start = bus.wait("the start button", lambda: bus.by_role_name(pyatspi.ROLE_PUSH_BUTTON, "はじめる"))
    bus.activate(start)
    if bus.by_role_name(pyatspi.ROLE_TOOL_TIP, HINT) is not None:
        fail("a tool tip reads %r before the pointer is on the button" % HINT)

    def rest_on(button, text):
        """Puts the pointer on the middle of `button` and returns the tool
        tip that then announces itself as showing with `text`."""
        shown.clear()
        e = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2)],
                       env=s.env, check=True, timeout=30)

        def announced():
            for o in shown:
                try:
                    if o.getRole() == pyatspi.ROLE_TOOL_TIP and o.name == text:
                        return o
                except Exception:
                    pass
            return None
        tip = bus.wait("a tool tip reading %r to show" % text, announced)
        if not tip.getState().contains(pyatspi.STATE_SHOWING):
            fail("the tool tip %r announced itself but is not showing" % text)
        if bus.by_role_name(pyatspi.ROLE_TOOL_TIP, text) is None:
            fail("the tool tip %r is not among the program's objects" % text)
        log("the hint shows as a tool tip reading %r" % tip.name)

    rest_on(start, HINT)
    # Straight onto the next button while the hint is up: its hint takes the
    # place of the first at once, and is announced as well.
    grade = bus.by_role_name(pyatspi.ROLE_PUSH_BUTTON, "さいてん")
    rest_on(grade, GRADE_HINT)
    # Out of the window until the hint has gone, then back to the very pixel
    # it was shown at, which brings the program no pointer move: the hint
    # shows again all the same.
    def gone():
        tip = bus.by_role_name(pyatspi.ROLE_TOOL_TIP, GRADE_HINT)
        return tip is None or not tip.getState().contains(pyatspi.STATE_SHOWING)
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=s.env, check=True, timeout=30)
    bus.wait("the hint to go", gone)
    rest_on(grade, GRADE_HINT)
    log("a screen reader can read the hint")


@check("drill")
def follow_a_drill(s):
    bus = Reader(s)
    pyatspi = bus.pyatspi
    wait, descendants, by_role_name = bus.wait, bus.descendants, bus.by_role_name

    focused = []
    bus.listen("object:state-changed:focused",
               lambda e: focused.append(e.source) if e.detail1 else None)
    app = bus.launch()

    def frame():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and "ころぽん" in w.name:
                if w.getRole() != pyatspi.ROLE_FRAME:
                    fail("the window is a %s, not a frame" % w.getRoleName())
                return w
        fail("the program shows no window on the accessibility bus")

    # Positions relative to the window's client area, measured from the
    # screen so as not to depend on how the toolkit reports window
    # coordinates.
    def window_pos(o):
        origin = frame().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x - origin.x, e.y - origin.y, e.width, e.height

    def board():
        """Tiles by board (column, row), from where AT-SPI says they are."""
        tiles = {}
        for o in descendants(app):
            x, y, w, h = window_pos(o)
            if (w, h) != (TILE_W, TILE_H):
                continue
            c, cr = divmod(x - BOARD_X, TILE_W)
            r, rr = divmod(y - BOARD_Y, TILE_H)
            if cr == 0 and rr == 0 and 0 <= c <= 5 and 0 <= r <= 5:
                if (c, r) in tiles:
                    fail("two accessible objects at board tile %d,%d" % (c, r))
                tiles[(c, r)] = o
        return tiles if len(tiles) == 36 else None

    tiles = wait("the 36 board tiles", board)
    cells = {cr: o for cr, o in tiles.items() if cr[0] and cr[1]}
    for cr, o in cells.items():
        if o.getRole() not in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
            fail("answer cell %s is a %s, not a text entry" % (cr, o.getRoleName()))
    named = [o.name for o in cells.values()]
    if set(named) != {"こたえ"}:
        fail("before any drill the answer cells should all be 'こたえ', got %s" % sorted(set(named)))
    if tiles[(0, 0)].name != "たす":
        fail("the corner tile reads %r, not 'たす'" % tiles[(0, 0)].name)

    def clock():
        hits = [o for o in descendants(app) if o.getRole() == pyatspi.ROLE_LABEL and CLOCK.match(o.name)]
        if len(hits) != 1:
            fail("expected one clock label, found %r" % [o.name for o in hits])
        return hits[0]

    if clock().name != "00ふん00びょう":
        fail("the clock reads %r before the first drill" % clock().name)

    start = by_role_name(pyatspi.ROLE_PUSH_BUTTON, "はじめる")
    grade = by_role_name(pyatspi.ROLE_PUSH_BUTTON, "さいてん")
    if not start or not grade:
        fail("the start and grade buttons are not readable by name")

    bus.activate(start)
    focused.clear()
    start.queryAction().doAction(0)

    def drawn():
        cols = [tiles[(c, 0)].name for c in range(1, 6)]
        rows = [tiles[(0, r)].name for r in range(1, 6)]
        return (cols, rows) if all(cols) and all(rows) else None

    cols, rows = wait("the headers to be readable after the start", drawn)
    log("headers read through AT-SPI: columns %s, rows %s" % (cols, rows))
    if sorted(cols) != list("01234") or sorted(rows) != list("12345"):
        fail("header tiles read %s / %s, not the drawn digits" % (cols, rows))
    for (c, r), o in cells.items():
        want = "%s たす %s" % (cols[c - 1], rows[r - 1])
        if o.name != want:
            fail("answer cell at column %d, row %d reads %r, expected %r" % (c, r, o.name, want))

    first = cells[(1, 1)]
    wait("focus to be reported on the first cell", lambda: first in focused)
    if not first.getState().contains(pyatspi.STATE_FOCUSED):
        fail("the first cell does not say it has the focus")

    # Answer in reading order: right on two cells of every three, wrong on
    # the rest, Enter after each so the focus walks the board.
    keys, right = [], 0
    order = [(c, r) for r in range(1, 6) for c in range(1, 6)]
    for n, (c, r) in enumerate(order):
        total = int(cols[c - 1]) + int(rows[r - 1])
        if n % 3 == 2:
            total = (total + 1) % 10
        else:
            right += 1
        keys += [str(total), "Return"]
    focused.clear()
    s.keys(*keys)

    wait("focus to reach the grade button", lambda: grade in focused, timeout=60)
    walk = [o for o in focused if o in cells.values()]
    if walk != [cells[cr] for cr in order[1:]]:
        fail("focus was reported on %s, not on the cells 2..25 in order"
             % [o.name for o in walk])
    stopped = clock().name
    grade.queryAction().doAction(0)

    def history():
        for o in descendants(app):
            if o.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX) and o.childCount:
                return [o.getChildAtIndex(i).name for i in range(o.childCount)]
        return None

    spoken = wait("a history line", history)
    if len(spoken) != 1:
        fail("expected one history line, read %r" % spoken)
    # Read in words, which say what the line shows.
    lines = [shown_history_line(line) for line in spoken]
    m = HISTORY.match(lines[0])
    if not m:
        fail("the history line %r is not a time and a count" % lines[0])
    if m.group(1) != stopped or int(m.group(2)) != right:
        fail("history reads %r; expected the stopped clock %r and %d right" % (lines[0], stopped, right))
    log("history line read through AT-SPI: %r, which the list shows as %r" % (spoken[0], lines[0]))
    log("a screen reader can follow a drill")


def main():
    parser = argparse.ArgumentParser(description="A screen reader follows the program.")
    parser.add_argument("--check", choices=sorted(CHECKS), default="drill")
    parser.add_argument("--gtk-theme", help="run under Qt's GTK platform theme with this GTK theme")
    parser.add_argument("binary")
    args = parser.parse_args()
    name = "accessibility_" + args.check + ("_gtk" if args.gtk_theme else "")
    s = Session(os.path.abspath(args.binary), name)

    def gtk_desktop(s, env):
        # Nothing in the test's own environment may keep GTK's bridge out:
        # that is the program's to do.
        env.pop("NO_AT_BRIDGE", None)
        return {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": args.gtk_theme}

    def checks_under_gtk(s):
        CHECKS[args.check](s)
        # Without GTK inside the program the run would prove nothing.
        with open("/proc/%d/maps" % s.prog.pid) as f:
            if "/libgtk-3.so" not in f.read():
                fail("the program runs without GTK: Qt's GTK platform theme did not start")
        log("GTK runs inside the program, started by Qt's GTK platform theme")

    if not args.gtk_theme:
        return run_checks(s, CHECKS[args.check], launch=False)
    return run_checks(s, checks_under_gtk, services=gtk_desktop, launch=False)


if __name__ == "__main__":
    sys.exit(main())
