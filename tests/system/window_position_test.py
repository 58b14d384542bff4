#!/usr/bin/python3
"""The window opens with its outer window, frame included, centred on the
screen, and is already there when it first shows: it never moves after it is
mapped.

Runs the real program on the private display and buses of session.py, under
openbox when asked, and watches the top-level windows from the X server's
side: where each one is when it is mapped and every move after that.

Under KDE's kwin_x11, which does not answer the request for the frame before
mapping, the window is moved to the centre once, when the frame is known.

Usage: window_position_test.py <path to koropon> [--wm <path to openbox or kwin_x11>]
"""

import os
import sys
import time

from Xlib import X, Xatom, display as xdisplay

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import CAPTION, CLIENT_H, CLIENT_W, Session, TestFailure, fail, log  # noqa: E402

SCREEN_W, SCREEN_H = 1280, 1024
# Moves of the window after it is mapped are looked for this long.
SETTLE_S = 1.5


class Outer:
    """A child of the root window: the frame, or the window itself with no
    window manager. Positions are of its outer edge, border included."""

    def __init__(self, x, y, w, h, border):
        self.set(x, y, w, h, border)
        self.mapped_at = None
        self.moves_after_map = []

    def set(self, x, y, w, h, border):
        self.x, self.y = x, y
        self.w, self.h = w + 2 * border, h + 2 * border

    def rect(self):
        return (self.x, self.y, self.w, self.h)


def caption_of(d, win):
    try:
        name = win.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
    except Exception:
        return ""
    return name.value.decode("utf-8", "replace") if name else ""


def frame_extents(d, win):
    prop = win.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
    return tuple(prop.value) if prop and len(prop.value) == 4 else None


def watch(binary, wm):
    s = Session(binary, "window_position")
    try:
        # The window manager, if any, is up before the watch begins.
        s.start(wm=wm, launch=False)
        display = s.env["DISPLAY"]
        d = xdisplay.Display(display)
        root = d.screen().root
        if (d.screen().width_in_pixels, d.screen().height_in_pixels) != (SCREEN_W, SCREEN_H):
            fail("the screen is not %dx%d" % (SCREEN_W, SCREEN_H))
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        d.sync()

        outers = {}
        prog = s.spawn_program()

        found = None
        deadline = time.monotonic() + 30
        settle_until = None
        while True:
            if prog.poll() is not None:
                fail("the program exited early with code %d" % prog.returncode)
            now = time.monotonic()
            if settle_until is not None and now >= settle_until:
                break
            if now > deadline:
                fail("the window was never mapped")
            while d.pending_events():
                e = d.next_event()
                if e.type == X.CreateNotify and e.parent == root:
                    outers[e.window.id] = Outer(e.x, e.y, e.width, e.height, e.border_width)
                elif e.type == X.ConfigureNotify and e.window.id in outers:
                    o = outers[e.window.id]
                    before = o.rect()
                    o.set(e.x, e.y, e.width, e.height, e.border_width)
                    if o.mapped_at is not None and o.rect()[:2] != before[:2]:
                        o.moves_after_map.append(o.rect())
                elif e.type == X.ReparentNotify and e.parent == root and e.window.id not in outers:
                    g = e.window.get_geometry()
                    outers[e.window.id] = Outer(e.x, e.y, g.width, g.height, g.border_width)
                elif e.type == X.MapNotify and e.window.id in outers:
                    o = outers[e.window.id]
                    if o.mapped_at is None:
                        o.mapped_at = o.rect()
            if found is None:
                found = find_window(d, outers)
                if found is not None:
                    settle_until = time.monotonic() + SETTLE_S
            time.sleep(0.01)

        client, outer_id = found
        o = outers[outer_id]
        extents = frame_extents(d, client)
        g = client.get_geometry()
        return o, (g.width, g.height), extents
    finally:
        s.close()
        s.cleanup_tmp()


def find_window(d, outers):
    """The program's window and the id of its outer window, once mapped."""
    for wid, o in outers.items():
        if o.mapped_at is None:
            continue
        # The window itself, or inside the frame: openbox puts it right
        # below, KWin below a wrapper of its own.
        level = [d.create_resource_object("window", wid)]
        for _ in range(3):
            for win in level:
                if CAPTION in caption_of(d, win):
                    return win, wid
            level = [c for win in level for c in win.query_tree().children]
    return None


def main():
    args = sys.argv[1:]
    wm = None
    if len(args) == 3 and args[1] == "--wm":
        wm = args[2]
        args = args[:1]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(args[0])
    try:
        outer, client, extents = watch(binary, wm)
        log("client area %dx%d, frame extents %s, outer window %dx%d at %d,%d; mapped at %s"
            % (client[0], client[1], extents, outer.w, outer.h, outer.x, outer.y, outer.mapped_at))
        if client != (CLIENT_W, CLIENT_H):
            fail("the client area is %dx%d, expected %dx%d" % (client + (CLIENT_W, CLIENT_H)))
        # KWin (5.27) neither lists nor answers the request for the frame
        # before mapping.
        late_frame = bool(wm) and os.path.basename(wm).startswith("kwin")
        if wm:
            if extents is None or extents[2] == 0:
                fail("the window manager put no frame around the window (extents %s)" % (extents,))
            left, right, top, bottom = extents
            want_size = (CLIENT_W + left + right, CLIENT_H + top + bottom)
        else:
            want_size = (CLIENT_W, CLIENT_H)
        if (outer.w, outer.h) != want_size:
            fail("the outer window is %dx%d, expected %dx%d" % ((outer.w, outer.h) + want_size))
        want = ((SCREEN_W - want_size[0]) // 2, (SCREEN_H - want_size[1]) // 2)
        if (outer.x, outer.y) != want:
            fail("the outer window's top-left is %d,%d, expected %d,%d (centred on the screen)"
                 % ((outer.x, outer.y) + want))
        if late_frame:
            # The frame is learnt only as the window manager takes the window
            # on. KWin maps its frame 1x1 at the corner and then places it
            # where the window asked, without the frame in the sum; the
            # window then moves once to the centre, and not again.
            if len(outer.moves_after_map) > 2:
                fail("the window moved more than once after KWin placed it: %s" % outer.moves_after_map)
            log("mapped at %d,%d, then moved once to the centre: %s"
                % (outer.mapped_at[:2] + (outer.moves_after_map,)))
        elif outer.mapped_at[:2] != want:
            fail("the outer window was mapped at %d,%d and only then moved to the centre"
                 % outer.mapped_at[:2])
        elif outer.moves_after_map:
            fail("the window moved after it was mapped: %s" % outer.moves_after_map)
    except TestFailure as e:
        print("FAIL: %s" % e, flush=True)
        return 1
    log("PASS: outer window centred at %d,%d%s" % (outer.x, outer.y, " under " + os.path.basename(wm) if wm else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
