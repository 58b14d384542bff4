"""The program as a screen reader finds it on a session's accessibility bus.

The reading process joins the session's buses: its environment becomes the
session's before the accessibility library is imported, as the library
finds the bus on import.
"""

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
        desktop = self.pyatspi.Registry.getDesktop(0)
        found = []
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            try:
                if a is not None and a.get_process_id() == self.s.prog.pid:
                    found.append(a)
            except Exception:
                pass
        return found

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
