"""The program started where no window can be opened: one line on stderr and
status 1, not Qt's plugin advice and an abort."""
import os
import subprocess
import sys

program = sys.argv[1]


def run(env):
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    base.update(env)
    p = subprocess.run([program], env=base, capture_output=True, text=True, timeout=30)
    return p.returncode, p.stderr.splitlines()


def free_display():
    for n in range(4242, 4342):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return ":%d" % n
    sys.exit("no free display number")


failures = []

rc, lines = run({})
if rc != 1 or lines != ["koropon: no display to open the window on (DISPLAY is not set)"]:
    failures.append("no DISPLAY: status %d, stderr %r" % (rc, lines))

display = free_display()
rc, lines = run({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"})
if rc != 1 or len(lines) != 1 or not lines[0].startswith("koropon: cannot open the window (") \
        or display not in lines[0]:
    failures.append("DISPLAY=%s with no server: status %d, stderr %r" % (display, rc, lines))

if failures:
    sys.exit("\n".join(failures))
print("ok")
