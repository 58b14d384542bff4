#!/usr/bin/python3
"""Start-up, idle and key-to-screen benchmark of koropon against a baseline.

Both programs run under one private Xvfb, launched alternately. Everything is
timed from X events as the server sends them: the window's MapNotify for
"mapped", its first DamageNotify for "first paint", and for a key the first
DamageNotify that touches the widget the key changes. Prints figures only;
it asserts nothing.

Usage: bench.py <koropon> <bench_baseline> [--runs N] [--idle-runs N]
                [--idle-seconds S] [--keys N]
"""
import argparse
import os
import resource
import select
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "system"))
import session  # noqa: E402  (the system tests' private display)

WIDTH, HEIGHT = 740, 509
CLOCK_RECT = (502, 14, 224, 33)          # Label1, at its widest
TICKS = os.sysconf("SC_CLK_TCK")


class Screen:
    """One X connection that watches top-level windows come and go."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            sys.exit("the X server lacks DAMAGE or XTEST")
        self.d.damage_query_version()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        self.damages = {}

    def next_event(self, deadline):
        """The next X event with the time it arrived, or None at the deadline."""
        while True:
            if self.d.pending_events():
                return self.d.next_event(), time.monotonic()
            left = deadline - time.monotonic()
            if left <= 0:
                return None, time.monotonic()
            select.select([self.d], [], [], left)

    def watch(self, window):
        if window.id not in self.damages:
            self.damages[window.id] = window.damage_create(damage.DamageReportRawRectangles)

    def damaged(self, ev, window):
        """True when ev reports damage to window."""
        # The event's drawable does not always decode; its damage id does.
        # Matched by name: the display loads its own copy of the extension
        # module, so the class is not the one imported here.
        return type(ev).__name__ == "DamageNotify" and ev.damage == self.damages.get(window.id)

    def forget(self):
        # Damage objects go with their windows; only the table is ours.
        self.damages.clear()

    def key(self, keysym):
        code = self.d.keysym_to_keycode(keysym)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.flush()


def rusage_wait(proc):
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = status
    return usage


def launch(screen, argv, env):
    """Starts argv and follows it until its window has been painted once.

    Returns (process, window, ms to map, ms to first paint)."""
    screen.forget()
    t0 = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = t0 + 30
    window, mapped, painted = None, None, None
    while painted is None:
        ev, t = screen.next_event(deadline)
        if ev is None:
            proc.kill()
            rusage_wait(proc)
            sys.exit("%s: no window painted within 30 s" % argv[0])
        if ev.type == X.CreateNotify and (ev.width, ev.height) == (WIDTH, HEIGHT):
            # Watched from creation on, so no paint can slip past before the map.
            screen.watch(ev.window)
        elif ev.type == X.MapNotify and ev.window.id in screen.damages and window is None:
            g = ev.window.get_geometry()
            if (g.width, g.height) == (WIDTH, HEIGHT):
                window, mapped = ev.window, t
        elif window is not None and screen.damaged(ev, window):
            painted = t
    return proc, window, (mapped - t0) * 1000, (painted - t0) * 1000


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    return rusage_wait(proc)


def settle(screen, seconds):
    deadline = time.monotonic() + seconds
    while screen.next_event(deadline)[0] is not None:
        pass


def cpu_and_switches(pid):
    """CPU seconds and context switches (all threads) of a process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / TICKS
    switches = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
    return cpu, switches


def idle(screen, window, pid, seconds):
    """CPU %, wakeups/s and repaints/s over `seconds`, with the damaged areas."""
    settle(screen, 1.0)
    cpu0, sw0 = cpu_and_switches(pid)
    t0 = time.monotonic()
    repaints, areas = 0, set()
    deadline = t0 + seconds
    while True:
        ev, _ = screen.next_event(deadline)
        if ev is None:
            break
        if screen.damaged(ev, window):
            repaints += 1
            a = ev.area
            areas.add((a.x, a.y, a.width, a.height))
    elapsed = time.monotonic() - t0
    cpu1, sw1 = cpu_and_switches(pid)
    return (100 * (cpu1 - cpu0) / elapsed, (sw1 - sw0) / elapsed, repaints / elapsed, areas)


def touches(area, rect):
    x, y, w, h = rect
    return area.x < x + w and x < area.x + area.width and area.y < y + h and y < area.y + area.height


def quiet(screen, gap=0.005, limit=0.5):
    """Reads and drops events until none has come for `gap` seconds."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if screen.next_event(time.monotonic() + gap)[0] is None:
            return


def key_latency(screen, window, keysym, rect, timeout=5):
    """ms from sending a key to the first damage touching rect.

    A key is sent as a press and a release, and a line edit repaints its
    caret on the release too. That damage can arrive after the press's, so
    the program is let go quiet before the next key: otherwise the next key
    in the same box is timed by the last key's release."""
    quiet(screen)
    t0 = time.monotonic()
    screen.key(keysym)
    deadline = t0 + timeout
    while True:
        ev, t = screen.next_event(deadline)
        if ev is None:
            return None
        if screen.damaged(ev, window) and touches(ev.area, rect):
            return (t - t0) * 1000


def focus(screen, window):
    # No window manager: hand the window the keyboard ourselves.
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    screen.d.sync()
    settle(screen, 0.3)


KS = {c: XK.string_to_keysym(c) for c in "0123456789"}
RETURN = XK.string_to_keysym("Return")
BACKSPACE = XK.string_to_keysym("BackSpace")


def cell_rect(k):
    return (84 + 80 * ((k - 1) % 5), 78 + 75 * ((k - 1) // 5), 80, 75)


def start_drill(screen, window):
    """Presses the focused start button and waits until the first cell lights up."""
    t = key_latency(screen, window, RETURN, cell_rect(1))
    if t is None:
        sys.exit("koropon: the start button did not start a drill")
    settle(screen, 0.2)


digit_times, enter_times = [], []


def koropon_keys(screen, window, count):
    """Digit into the focused cell, then Enter to the next, cycling drills."""
    times = []
    while len(times) < count:
        for k in range(1, 26):
            for keysym, rect in ((KS[str((k * 7) % 10)], cell_rect(k)),
                                 (RETURN, cell_rect(k + 1) if k < 25 else cell_rect(25))):
                t = key_latency(screen, window, keysym, rect)
                if t is None:
                    sys.exit("koropon: a key in cell %d changed nothing on screen" % k)
                times.append(t)
                (enter_times if keysym == RETURN else digit_times).append(t)
        # Focus is now on the grade button: grade, then start the next drill.
        settle(screen, 0.1)
        screen.key(RETURN)
        settle(screen, 0.2)
        start_drill(screen, window)
    return times


def typing_keys(screen, window, rect, count, label):
    """Digit and Backspace in turn into the focused box: the same keys for both programs."""
    times = []
    for i in range(count):
        keysym = KS[str(i % 10)] if i % 2 == 0 else BACKSPACE
        t = key_latency(screen, window, keysym, rect)
        if t is None:
            sys.exit("%s: a key changed nothing on screen" % label)
        times.append(t)
    return times


def pct(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))]


def row(name, unit, ours, base, fmt="%.1f"):
    mo, mb = statistics.median(ours), statistics.median(base)
    ratio = "%.2f" % (mo / mb) if mb else "n/a"
    print(("  %-26s " + fmt + " %s [" + fmt + "–" + fmt + "]   baseline " + fmt + " [" + fmt + "–" + fmt
           + "]   ratio %s") % (name, mo, unit, min(ours), max(ours), mb, min(base), max(base), ratio))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("koropon")
    ap.add_argument("baseline")
    ap.add_argument("--runs", type=int, default=30)
    ap.add_argument("--idle-runs", type=int, default=3)
    ap.add_argument("--idle-seconds", type=float, default=10)
    ap.add_argument("--keys", type=int, default=1000)
    args = ap.parse_args()

    xvfb, name = session.start_xvfb()
    try:
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "AT_SPI", "WAYLAND"))}
        env.update({"DISPLAY": name, "QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0",
                    "DBUS_SESSION_BUS_ADDRESS": "disabled:"})
        env.pop("XAUTHORITY", None)
        screen = Screen(name)
        programs = {"koropon": [args.koropon], "baseline": [args.baseline]}
        res = {p: {"map": [], "paint": [], "rss": []} for p in programs}

        # One unmeasured launch each so that neither pays for a cold cache.
        for argv in programs.values():
            proc, *_ = launch(screen, argv, env)
            stop(proc)

        for i in range(args.runs):
            order = list(programs) if i % 2 == 0 else list(reversed(programs))
            for p in order:
                proc, window, mapped, painted = launch(screen, programs[p], env)
                settle(screen, 0.3)
                usage = stop(proc)
                res[p]["map"].append(mapped)
                res[p]["paint"].append(painted)
                res[p]["rss"].append(usage.ru_maxrss / 1024)

        idle_res = {p: {"cpu": [], "wake": [], "paint": [], "areas": set()} for p in programs}
        for i in range(args.idle_runs):
            for p in programs:
                proc, window, *_ = launch(screen, programs[p], env)
                focus(screen, window)
                if p == "koropon":
                    start_drill(screen, window)   # the clock runs while idling
                cpu, wake, paints, areas = idle(screen, window, proc.pid, args.idle_seconds)
                stop(proc)
                r = idle_res[p]
                r["cpu"].append(cpu)
                r["wake"].append(wake)
                r["paint"].append(paints)
                r["areas"] |= areas

        # Keys in rounds, the two programs taking turns, so that a slow
        # stretch of the machine falls on both alike.
        rounds = 4
        typed, walked, base = [], [], []
        for _ in range(rounds):
            proc, window, *_ = launch(screen, programs["koropon"], env)
            focus(screen, window)
            start_drill(screen, window)
            typed += typing_keys(screen, window, cell_rect(1), args.keys // rounds, "koropon")
            walked += koropon_keys(screen, window, args.keys // rounds)
            stop(proc)
            proc, window, *_ = launch(screen, programs["baseline"] + ["--line-edit"], env)
            focus(screen, window)
            base += typing_keys(screen, window, (84, 78, 80, 75), args.keys // rounds, "baseline")
            stop(proc)
    finally:
        session.stop(xvfb, "Xvfb")

    k, b = res["koropon"], res["baseline"]
    print("Start-up, %d launches each, alternating (median [min–max]):" % args.runs)
    row("exec to window mapped", "ms", k["map"], b["map"])
    row("exec to first paint", "ms", k["paint"], b["paint"])
    row("peak resident memory", "MiB", k["rss"], b["rss"])
    ki, bi = idle_res["koropon"], idle_res["baseline"]
    print("Idle, %d × %.0f s each; koropon with the drill clock running:" % (args.idle_runs, args.idle_seconds))
    row("CPU", "%", ki["cpu"], bi["cpu"], "%.2f")
    row("wakeups (context switches)", "/s", ki["wake"], bi["wake"], "%.2f")
    row("repaints (damage events)", "/s", ki["paint"], bi["paint"], "%.2f")
    print("  koropon repainted only: %s" % sorted(ki["areas"]))
    print("Key to screen, %d keys each in %d rounds (median, p99, max):" % (len(base), rounds))

    def keyrow(name, times):
        print("  %-34s %.2f ms, p99 %.2f ms, max %.2f ms   ratio to the plain line edit: median %.2f, p99 %.2f"
              % (name, statistics.median(times), pct(times, 99), max(times),
                 statistics.median(times) / statistics.median(base), pct(times, 99) / pct(base, 99)))

    print("  %-34s %.2f ms, p99 %.2f ms, max %.2f ms"
          % ("plain QLineEdit, digit/Backspace", statistics.median(base), pct(base, 99), max(base)))
    keyrow("answer cell, digit/Backspace", typed)
    keyrow("drill: digit, Enter to next cell", walked)
    print("  of the drill keys: digit median %.2f ms, Enter walk median %.2f ms"
          % (statistics.median(digit_times), statistics.median(enter_times)))

if __name__ == "__main__":
    main()
