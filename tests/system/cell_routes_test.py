#!/usr/bin/python3
"""Text gets into an answer cell only by the routes a single-line box has.

Runs the real program on the private display and buses of session.py and, before any drill, puts text into one cell after another
the way a user can: keys typed through XTEST, the clipboard and the X
primary selection owned by xsel, Shift+Insert, a middle click, the cell's
context menu opened with a right click, and the arrows moving the caret; and
right or middle clicks elsewhere, which must leave the focus in the cell
they found it in. Every case ends by typing a
digit, so that reading the cell's text through the accessibility bus comes
after the program has handled all of it.

Usage: cell_routes_test.py <path to the koropon binary>

Needs, on top of session.py's packages, xsel.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
from session import fail, log, run, wait_until  # noqa: E402

# The push buttons at window coordinates: left, top, width, height.
BUTTONS = {"start": (504, 59, 217, 45), "grade": (504, 111, 217, 45), "quit": (504, 459, 217, 45)}

# Each case: a name, the steps, and the text the focused cell must end with.
# Steps: ("click", cell, mouse button), ("press", push button, mouse button)
# with a mouse button other than the left one, which would click it,
# ("type", text), ("keys", key...), ("clipboard", text) and ("primary", text)
# for the X selections.
CASES = [
    ("typed character outside the BMP is discarded whole",
     [("click", 1, 1), ("type", "1\U0001F44D2")], "12"),
    ("shift+insert keeps the first line of the clipboard",
     [("clipboard", "3\n4"), ("click", 2, 1), ("keys", "shift+Insert"), ("type", "5")], "35"),
    ("menu paste keeps the first line of the clipboard",
     [("clipboard", "3\n4"), ("click", 3, 3), ("keys", "p"), ("type", "5")], "35"),
    ("pasted surrogate pair is not split by the limit",
     [("clipboard", "7\U0001F44D"), ("click", 4, 1), ("keys", "shift+Insert"), ("type", "5")],
     "75"),
    ("middle click on another cell neither pastes the primary selection nor enters it",
     [("click", 5, 1), ("type", "1"), ("primary", "88"), ("click", 10, 2), ("type", "5")], "15"),
    ("right click into a full cell selects it for the menu's paste",
     [("click", 6, 1), ("type", "12"), ("click", 7, 1), ("clipboard", "3\n4"),
      ("click", 6, 3), ("keys", "p")], "3"),
    ("right and middle clicks on the buttons leave the focus in the cell",
     [("click", 11, 1), ("type", "1"), ("press", "start", 3), ("press", "grade", 3),
      ("press", "grade", 2), ("press", "quit", 2), ("type", "2")], "12"),
    ("up and down move along the line, shift selecting",
     [("click", 8, 1), ("type", "1"), ("keys", "Up"), ("type", "5"),
      ("keys", "Home", "shift+Down"), ("type", "7")], "71"),
]


class Routes:
    def __init__(self, session):
        self.s = session

    def own(self, selection, text):
        """Makes a private xsel the owner of `selection` with `text`."""
        proc = session.spawn(["xsel", "--" + selection, "--nodetach", "--input"],
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, env=self.s.env)
        self.s.procs.append(("xsel", proc))
        proc.stdin.write(text.encode())
        proc.stdin.close()
        wait_until("xsel serving %r as the %s" % (text, selection),
                   lambda: run(["xsel", "--" + selection, "--output"], env=self.s.env).decode(),
                   lambda served: None if served == text else "it serves %r" % served, timeout=10)

    def click_centre(self, rect, button):
        x, y, w, h = rect
        run(["xdotool", "mousemove", "--window", self.s.win,
             str(x + w // 2), str(y + h // 2), "click", str(button)], env=self.s.env)

    def click(self, cell, button):
        self.click_centre(session.tile_rect(*session.cell_tile(cell)), button)

    def press(self, name, button):
        self.click_centre(BUTTONS[name], button)

    def step(self, step):
        what, *args = step
        if what == "click":
            self.click(*args)
        elif what == "press":
            self.press(*args)
        elif what == "type":
            run(["xdotool", "type", "--delay", "50", args[0]], env=self.s.env)
        elif what == "keys":
            self.s.keys(*args)
        elif what in ("clipboard", "primary"):
            self.own(what, args[0])
        else:
            raise ValueError(what)

    def cell_text(self, expected):
        def ready(p):
            f = p["focused"]
            if f is None or f[0] != "text":
                return "focus is on %r, not on an answer cell" % (f,)
            if p["focused_text"] != expected:
                return "the cell holds %r, expected %r" % (p["focused_text"], expected)
            return None
        self.s.wait_probe("cell text", ready, timeout=10)


def checks(s):
    s.wait_focus(session.START)
    routes = Routes(s)
    failures = []
    for name, steps, expected in CASES:
        try:
            for step in steps:
                routes.step(step)
            routes.cell_text(expected)
            log("ok: %s" % name)
        except session.TestFailure as e:
            failures.append(name)
            log("FAIL: %s: %s" % (name, e))
            s.shot(name.replace(" ", "_"))
        # Whatever the case left open (a menu) is closed before the next.
        s.keys("Escape")
    if failures:
        fail("%d of %d cases failed: %s" % (len(failures), len(CASES), "; ".join(failures)))
    log("%d cases" % len(CASES))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    return session.run_checks(session.Session(binary, "cell_routes"), checks)


if __name__ == "__main__":
    sys.exit(main())
