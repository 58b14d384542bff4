#!/usr/bin/python3
"""A whole keyboard drill where no window manager gives the window its focus.

--wm none: an X display with no window manager at all (a kiosk running the
program alone). Nobody hands the window the keyboard: it must take it when it
shows. With --stale, the root window still carries the properties of a window
manager that has ended, which list _NET_ACTIVE_WINDOW as supported.

--wm killed: the drill starts under openbox, which is killed (SIGKILL) after
the tenth answer; the window stops being active in Qt's sense and gets no
more focus events.

Either way the highlight follows the focus cell by cell, the clock stops when
the focus reaches the grade button and stays stopped, and the history line
carries the clock of that moment.

Usage: focus_test.py --wm none|killed [--stale] <koropon> [<openbox>]
(openbox for --wm killed and --stale)
"""

import argparse
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import (CLOCK_PERIOD_S, GRADE, Session, TestFailure, background, cell_tile, fail, log, run,  # noqa: E402
                     run_checks, start_openbox, tile_rect, wait_until)
from drill_play import (CLOCK_RE, LIME, check_top_line, drill_started,  # noqa: E402
                        learn_digits, read_headers, sums)


def lit_tiles(shot):
    return {(c, r) for c in range(6) for r in range(6)
            if background(shot, tile_rect(c, r)) == LIME}


def expect_lit(s, k, what):
    """Answer cell k (or nothing, for None) lit with its two headers."""
    want = set()
    if k is not None:
        c, r = cell_tile(k)
        want = {(c, r), (c, 0), (0, r)}

    def ready(shot):
        lit = lit_tiles(shot)
        return None if lit == want else "lit tiles %s, expected %s" % (sorted(lit), sorted(want))
    s.settled_shot(what, ready)
    log("  %s: %s lit" % (what, "Edit%d" % k if k else "nothing"))


def clock_shown(s):
    labels = s.probe()["labels"]
    clocks = [l for l in labels if re.fullmatch(CLOCK_RE, l)]
    if len(clocks) != 1:
        fail("expected one clock text among the labels, found %r" % labels)
    return clocks[0]


def make_typist(on_tenth):
    """Types the answers in steps, checking the highlight as it moves; after
    the tenth answer runs `on_tenth`. Ends with the focus on the grade
    button, the clock checked to stand still there."""
    def typist(s, plan):
        done = 0
        for upto in (1, 10, 11, 24, 25):
            keys = []
            for t in plan[done:upto]:
                keys += list(t) + ["Return"]
            s.keys(*keys)
            done = upto
            if upto == 10:
                on_tenth(s)
            expect_lit(s, upto + 1 if upto < 25 else None, "after answer %d" % upto)
        stopped = clock_shown(s)
        # Three ticks of the clock's timer: a clock that still ran would show
        # another second by now.
        time.sleep(3 * CLOCK_PERIOD_S)
        if clock_shown(s) != stopped:
            fail("the clock ran on at the grade button: %r, then %r" % (stopped, clock_shown(s)))
        s.stopped_clock = stopped
        log("  clock stopped at the grade button: %s" % stopped)
    return typist


def focus_drill(args):
    def checks(s):
        if args.wm == "none":
            # Nothing but the program itself may give the window the keyboard.
            def focused():
                try:
                    return run(["xdotool", "getwindowfocus"], env=s.env).decode().strip()
                except TestFailure:
                    return None  # the focus is on no window at all
            wait_until("the window taking the keyboard focus", focused,
                       lambda f: None if f == s.win else "the focus is on %s" % f, timeout=10)
            log("the window took the keyboard focus")

        def on_tenth(s):
            if args.wm != "killed":
                return
            wm = dict(s.procs)["openbox"]
            wm.kill()
            wm.wait(timeout=10)
            log("  openbox killed after the tenth answer")

        reader, rest_colour = learn_digits(s)
        s.keys("Return")
        cols, rows = read_headers(reader, s.settled_shot("drill_start", drill_started()))
        make_typist(on_tenth)(s, [str(v) for v in sums(cols, rows)])
        if args.wm == "none":
            s.wait_focus(GRADE)
        # Enter grades only on the grade button: the history line shows the
        # keyboard got there, whatever the accessibility bus says of an
        # inactive window.
        s.keys("Return")
        lines, labels = s.history(1)
        line = check_top_line(lines, labels, 25)
        if not line.startswith(s.stopped_clock):
            fail("history line %r does not carry the clock stopped at the grade button %r"
                 % (line, s.stopped_clock))
        log("graded: %r" % line)
    return checks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wm", choices=("none", "killed"), required=True)
    parser.add_argument("--stale", action="store_true")
    parser.add_argument("binary")
    parser.add_argument("openbox", nargs="?")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        print("FAIL: no program at %s" % binary, file=sys.stderr)
        return 1
    s = Session(binary, "focus_" + args.wm + ("_stale" if args.stale else ""))
    s.give_focus = False

    def services(s, env):
        if args.stale:
            # What a window manager killed outright leaves on the root: a
            # check window that no longer exists and its list of what it
            # supports, _NET_ACTIVE_WINDOW among them.
            wm = start_openbox(args.openbox, env, s.tmp)
            wm.kill()
            wm.wait(timeout=10)
            if b"_NET_ACTIVE_WINDOW" not in run(["xprop", "-root", "_NET_SUPPORTED"], env=env):
                fail("the killed openbox left no _NET_SUPPORTED behind")
            log("openbox killed before the program starts, its root properties left behind")
        return {}
    wm = args.openbox if args.wm == "killed" else None
    if (args.wm == "killed" or args.stale) and not args.openbox:
        print("FAIL: --wm killed and --stale need the openbox binary", file=sys.stderr)
        return 2
    return run_checks(s, focus_drill(args), services=services, wm=wm)


if __name__ == "__main__":
    sys.exit(main())
