#!/usr/bin/python3
"""Two whole drills on the real window, driven by real key events.

Runs the built program on the private display and buses of session.py, reads
the randomly drawn headers off the screen, types the answers the way a child
would (digit, Enter, in quick bursts), grades, and checks the cell colours on
the screen and the history list through the accessibility bus; in the second
drill it first waits for the running clock to move on.  Finally quits
through the quit button and expects exit code 0.

Usage: drill_test.py [--wm <path to openbox or kwin_x11>] <path to the koropon binary>

Needs what session.py needs.  On failure the screenshots are written under
the build directory (tests/system/drill_shots) and their paths printed.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session, fail, log, run_checks  # noqa: E402
from drill_play import (answer_and_grade, check_graded, check_top_line, drill_all_right,  # noqa: E402
                        drill_started, graded_shot, learn_digits, mixed_plan, quit_by_button,
                        read_headers, sums, wait_clock_advance)

def drill(s):
    reader, rest_colour = learn_digits(s)

    # Drill 1: all right, typed in one burst.
    line1 = drill_all_right(s, reader, rest_colour, "drill1", 1)[0]

    # Drill 2: right, wrong and empty cells in turn, again in one burst.
    s.keys("Return")
    hshot = s.settled_shot("drill2_start", drill_started())
    wait_clock_advance(s)
    cols, rows = read_headers(reader, hshot)
    expected = sums(cols, rows)
    plan, right = mixed_plan(expected)
    log("  typing %s (%d right)" % (" ".join(t or "_" for t in plan), right))
    lines, labels = answer_and_grade(s, plan, 2)
    line2 = check_top_line(lines, labels, right)
    if lines[1] != line1:
        fail("second history line %r, expected the first drill's %r" % (lines[1], line1))
    check_graded(reader, graded_shot(s, "drill2_graded", plan), plan, expected, rest_colour)
    log("drill 2: %d right, line %r" % (right, line2))

    quit_by_button(s, timeout=5)


def main():
    args = sys.argv[1:]
    wm = None
    if len(args) == 3 and args[0] == "--wm":
        wm, args = args[1], args[2:]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(args[0])
    if not os.access(binary, os.X_OK):
        print("FAIL: no program at %s" % binary, file=sys.stderr)
        return 1
    name = "drill_under_" + os.path.basename(wm) if wm else "drill"
    return run_checks(Session(binary, name), drill, wm=wm)


if __name__ == "__main__":
    sys.exit(main())
