"""The program as a screen reader finds it on a session's accessibility bus.

In the test's own process, AtspiReader: the reading process joins the
session's buses, its environment becoming the session's before the
accessibility library is imported, as the library finds the bus on import.
As a program, one view of the program as JSON, for a test that reads the bus
now and then from its own process (session.read_bus):

    atspi_reader.py snapshot PID   the focused object, its text, the visible
                                   lists' lines and the labels
    atspi_reader.py showing PID    role, name and extents of the showing
                                   tool tips, labels and push buttons
"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import fail  # noqa: E402


class AtspiReader:
    """`s` is a session with `env`, `prog` and `check_alive()`. With `fresh`
    each wait reads the program's tree anew: the program sends change events
    only to listeners, so a reader that registers none would see its cache."""

    def __init__(self, s, fresh=False):
        os.environ.clear()
        os.environ.update(s.env)
        import pyatspi
        from gi.repository import GLib
        self.s = s
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.fresh = fresh
        self.app = None

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def wait(self, what, probe, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            self.s.check_alive()
            self.pump()
            if self.fresh and self.app is not None:
                self.app.clear_cache()
            got = probe()
            if got:
                return got
            if time.monotonic() > deadline:
                fail("timed out waiting for " + what)
            time.sleep(0.05)

    def applications(self):
        """The applications on the bus with the program's process id."""
        return programs_on_bus(self.pyatspi, self.s.prog.pid)

    def descendants(self, o, depth=0):
        for i in range(o.childCount):
            c = o.getChildAtIndex(i)
            if c is None:
                continue
            yield c
            if depth < 10:
                yield from self.descendants(c, depth + 1)

    def by_role_name(self, role, name):
        for o in self.descendants(self.app):
            if o.getRole() == role and o.name == name:
                return o
        return None


# ------------------------------------------------------- views, as a program

def programs_on_bus(pyatspi, pid):
    """The applications on the bus with the process id `pid`."""
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        try:
            if a is not None and a.get_process_id() == pid:
                found.append(a)
        except Exception:
            pass
    return found


def snapshot(pyatspi, app):
    out = {"app": app is not None, "focused": None, "focused_text": None, "lists": [], "labels": []}

    def walk(o, depth):
        if o is None or depth > 8:
            return
        st = o.getState()
        if st.contains(pyatspi.STATE_FOCUSED):
            out["focused"] = [o.getRoleName(), o.name]
            if o.getRole() == pyatspi.ROLE_TEXT:
                out["focused_text"] = o.queryText().getText(0, -1)
        if o.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX):
            if st.contains(pyatspi.STATE_SHOWING):
                out["lists"].append([o.getChildAtIndex(j).name for j in range(o.childCount)])
            return
        if o.getRole() == pyatspi.ROLE_LABEL:
            out["labels"].append(o.name)
        for j in range(o.childCount):
            walk(o.getChildAtIndex(j), depth + 1)
    if app is not None:
        walk(app, 0)
    return out


def showing(pyatspi, app):
    found = []

    def walk(o, depth):
        if o is None or depth > 10 or not o.getState().contains(pyatspi.STATE_SHOWING):
            return
        role = o.getRoleName()
        if role in ("tool tip", "label", "push button"):
            e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found.append([role, o.name, e.x, e.y, e.width, e.height])
        for j in range(o.childCount):
            walk(o.getChildAtIndex(j), depth + 1)
    if app is not None:
        walk(app, 0)
    return found


if __name__ == "__main__":
    import pyatspi
    view, pid = sys.argv[1], int(sys.argv[2])
    apps = programs_on_bus(pyatspi, pid)
    app = apps[0] if apps else None
    print(json.dumps({"snapshot": snapshot, "showing": showing}[view](pyatspi, app), ensure_ascii=False))
