"""KDE's compositor, KWin, as a private Wayland desktop for the system tests.

`kwin_wayland --virtual` (a virtual output of a fixed size, no GPU: its
OpenGL compositing runs on Mesa's software renderer, which its screenshot
interface needs), with a
configuration and a D-Bus session bus of its own and its own accessibility
bus, and the program on Qt's Wayland platform. KWin speaks none of the input
protocols the sway session uses: keys and the pointer go in through KWin's
own fake-input protocol (kwin_fake_input.c), pictures come from KWin's
screenshot interface on D-Bus, and where the window is, and moving it, go
through KWin's scripting interface, whose print() lands in KWin's log.

KWin's binary carries a file capability (to raise its own limits), which the
kernel refuses to honour in a container without it: it is run from a plain
copy. KWin's privileged protocols and its screenshots are open to every
client of this private session (KWIN_WAYLAND_NO_PERMISSION_CHECKS,
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS), as no desktop entry names the tests'
helpers.

Run as the tests' own user, as the sway session is (see
wayland_session.run_as_test_user). Needs kwin-wayland, its Breeze title bar
(kwin-style-breeze), Qt's Wayland plugin, dbus, at-spi2-core, python3-gi.
"""

import json
import os
import select
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wayland_session  # noqa: E402
from session import CAPTION, CLIENT_H, CLIENT_W, Shot, fail, log, run, spawn, tail, wait_until  # noqa: E402

OUTPUT_SIZE = (1280, 1024)

# Linux input codes of the keys the tests press, by xdotool's names.
KEY_CODES = {"Return": 28, "Tab": 15, "Escape": 1, "shift": 42}
KEY_CODES.update({str(d): 1 + (d or 10) for d in range(10)})  # 1..9 are 2..10, 0 is 11
BUTTON_LEFT = 272


class KWinSession(wayland_session.CompositorSession):
    """The program on a private KWin; offers what the sway session offers the
    shared checks (prog, env, spawn_program, find_window, find_view_now,
    content_rect, geometry, keys, pointer_to, click, shot, desktop_shot)."""

    def __init__(self, binary, name, shots_dir=None, fake_input=None, kwin="/usr/bin/kwin_wayland",
                 platform="wayland", scale=1):
        super().__init__(binary, name, shots_dir)
        self.fake_input_binary = fake_input
        self.kwin = kwin
        self.platform = platform
        self.scale = scale
        self.input = None
        self.window = None  # the window as KWin's script last saw it
        self.kwin_log = os.path.join(self.tmp, "kwin.log")
        self.scripts = 0
        self.screenshots_ready = False

    # -- environment

    def start(self, launch=True):
        env = self.private_environment(("KDE", "KWIN"))
        runtime = env["XDG_RUNTIME_DIR"]

        # Without its file capability; a copy keeps the mode, not the
        # capability (an extended attribute).
        kwin = os.path.join(self.tmp, "kwin_wayland")
        shutil.copyfile(self.kwin, kwin)
        os.chmod(kwin, 0o755)
        socket = "wayland-koropon"
        kwin_env = dict(env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
                        QT_LOGGING_RULES="kwin_scripting=true")
        cmd = [kwin, "--virtual", "--width", str(OUTPUT_SIZE[0]), "--height", str(OUTPUT_SIZE[1]),
               "--scale", str(self.scale), "--socket", socket, "--no-lockscreen", "--no-global-shortcuts",
               "--no-kactivities"]
        if self.platform == "xcb":
            cmd.append("--xwayland")
        proc = spawn(cmd, env=kwin_env, stdout=subprocess.DEVNULL, stderr=open(self.kwin_log, "wb"))
        self.procs.append(("kwin_wayland", proc))
        wait_until("KWin's Wayland socket", lambda: proc.poll() is None and os.path.exists(os.path.join(runtime, socket)),
                   lambda up: None if up else "not yet: " + tail(self.kwin_log)[-500:], timeout=30)
        env["WAYLAND_DISPLAY"] = socket
        self.env = env
        # KWin answers its scripting interface once its workspace is up.
        wait_until("KWin's scripting interface", lambda: self.dbus_ok("org.kde.KWin", "/Scripting"),
                   lambda ok: None if ok else "not yet: " + tail(self.kwin_log)[-500:], timeout=30)
        if self.platform == "xcb":
            env["DISPLAY"] = self.wait_xwayland()
        if self.fake_input_binary:
            self.start_input()
        log("kwin_wayland --virtual on %s, scale %d" % (socket, self.scale))
        if launch:
            self.launch()

    def wait_xwayland(self):
        """The X display KWin's XWayland listens on."""
        def display():
            for n in os.listdir("/tmp/.X11-unix"):
                d = ":" + n[1:]
                if subprocess.run(["xdpyinfo", "-display", d], capture_output=True, timeout=10,
                                  env=dict(self.env, DISPLAY=d)).returncode == 0 and self.kwin_owns(d):
                    return d
            return None
        d = wait_until("KWin's XWayland", display, lambda d: None if d else "not yet", timeout=30, interval=0.3)
        log("XWayland on %s" % d)
        return d

    def kwin_owns(self, display):
        """Whether KWin is the window manager of the X display: its check
        window is named KWin."""
        out = subprocess.run(["xprop", "-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"],
                             capture_output=True, timeout=10).stdout.decode()
        if "window id" not in out:
            return False
        wid = out.split()[-1]
        name = subprocess.run(["xprop", "-display", display, "-id", wid, "_NET_WM_NAME"],
                              capture_output=True, timeout=10).stdout.decode()
        return "KWin" in name

    def start_input(self):
        proc = spawn([self.fake_input_binary], env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     stderr=open(os.path.join(self.tmp, "fake_input.log"), "wb"))
        self.procs.append(("kwin_fake_input", proc))
        self.input = proc
        self.input_answer("ready")

    def input_answer(self, want):
        ready, _, _ = select.select([self.input.stdout], [], [], 20)
        got = self.input.stdout.readline().strip().decode() if ready else ""
        if got != want:
            fail("KWin's fake input answered %r, expected %r: %s"
                 % (got, want, tail(os.path.join(self.tmp, "fake_input.log"))))

    def send_input(self, *lines):
        for line in lines:
            self.input.stdin.write((line + "\n").encode())
            self.input.stdin.flush()
            self.input_answer("ok")

    # -- KWin's interfaces

    def dbus_ok(self, dest, path):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=" + dest, path,
                               "org.freedesktop.DBus.Peer.Ping"], capture_output=True, env=self.env,
                              timeout=10).returncode == 0

    def dbus_has(self, path, interface):
        cp = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", path,
                             "org.freedesktop.DBus.Introspectable.Introspect"], capture_output=True,
                            env=self.env, timeout=10)
        return cp.returncode == 0 and ('interface name="%s"' % interface).encode() in cp.stdout

    def script(self, body):
        """Runs a script in KWin; returns what its print() calls printed, one
        string each. Each script is loaded under a name of its own."""
        self.scripts += 1
        marker = "KOROPON%d:" % self.scripts
        path = os.path.join(self.tmp, "script%d.js" % self.scripts)
        with open(path, "w") as f:
            f.write("function out(x) { print(%s + JSON.stringify(x)); }\n%s\n" % (json.dumps(marker), body))
        run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
             "org.kde.kwin.Scripting.loadScript", "string:" + path, "string:koropon%d" % self.scripts], env=self.env)
        run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
             "org.kde.kwin.Scripting.start"], env=self.env)
        # print() is written to KWin's log as the script runs, which is during
        # start(); a moment more for the log to be flushed.
        out = []
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            with open(self.kwin_log, errors="replace") as f:
                out = [l.split(marker, 1)[1].strip() for l in f if marker in l]
            if out:
                break
            time.sleep(0.05)
        run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
             "org.kde.kwin.Scripting.unloadScript", "string:koropon%d" % self.scripts], env=self.env)
        return [json.loads(x) for x in out]

    def windows(self):
        """Every window KWin manages, as its script sees it, the last print
        being "done"."""
        got = self.script("""
var cs = workspace.clientList();
for (var i = 0; i < cs.length; ++i) {
  var c = cs[i];
  out({pid: c.pid, caption: c.caption, frame: c.frameGeometry, minimized: c.minimized,
       active: c.active, fullScreen: c.fullScreen, maximizable: c.maximizable,
       minimizable: c.minimizable, resourceClass: String(c.resourceClass)});
}
out("done");""")
        if not got or got[-1] != "done":
            fail("KWin's script did not run: " + tail(self.kwin_log)[-500:])
        return got[:-1]

    def find_view(self):
        for w in self.windows():
            if w["pid"] == self.prog.pid and CAPTION in w["caption"]:
                return w
        return None

    def find_window(self):
        """Waits until KWin shows the program's window, active."""
        def look():
            self.check_alive()
            return self.find_view()
        self.window = wait_until("the window", look,
                                 lambda w: None if w and w["active"] else "not yet shown and active: %s" % (w,),
                                 timeout=30, interval=0.3)
        log("window: frame %s, client %s" % (self.window["frame"], self.content_rect()))

    def find_view_now(self):
        w = self.find_view()
        if w is None:
            fail("the program's window is gone from KWin's list")
        self.window = w

    def content_rect(self):
        """The client area on the output, logical pixels: Breeze draws its
        title bar above the client and no border around it."""
        f = self.window["frame"]
        side = (f["width"] - CLIENT_W) // 2
        return (f["x"] + side, f["y"] + f["height"] - CLIENT_H - side, CLIENT_W, CLIENT_H)

    def geometry(self):
        return self.content_rect()[2:]

    def move_frame(self, x, y):
        """Moves the window's frame to x, y, as the user drags it."""
        self.script("""
var cs = workspace.clientList();
for (var i = 0; i < cs.length; ++i) {
  var c = cs[i];
  if (c.pid == %d) {
    var g = c.frameGeometry;
    c.frameGeometry = {x: %d, y: %d, width: g.width, height: g.height};
  }
}
out("done");""" % (self.prog.pid, x, y))
        self.find_view_now()

    # -- input

    def keys(self, *keys, delay_ms=0):
        """Keys by their xdotool names (digits, Return, Tab, shift+Tab)."""
        self.check_alive()
        lines = []
        for k in keys:
            parts = k.split("+")
            codes = []
            for p in parts:
                if p not in KEY_CODES:
                    fail("no key code for %r" % p)
                codes.append(KEY_CODES[p])
            lines += ["key %d 1" % c for c in codes] + ["key %d 0" % c for c in reversed(codes)]
        self.send_input(*lines)
        if delay_ms:
            time.sleep(delay_ms / 1000)

    def pointer_to(self, x, y):
        self.send_input("move %d %d" % (x, y))

    def click(self, x, y, button=BUTTON_LEFT, times=1):
        self.pointer_to(x, y)
        for _ in range(times):
            self.send_input("button %d 1" % button, "button %d 0" % button)

    # -- pictures

    def grab(self, name, rect):
        """A picture of a logical rectangle of the output, in device pixels."""
        from gi.repository import Gio, GLib
        x, y, w, h = rect
        # KWin loads its screenshot effect once it shows a window.
        if not self.screenshots_ready:
            wait_until("KWin's screenshot interface",
                       lambda: self.dbus_has("/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2"),
                       lambda ok: None if ok else "not yet", timeout=30)
            self.screenshots_ready = True
        bus = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        r, wfd = os.pipe()
        fds = Gio.UnixFDList.new()
        index = fds.append(wfd)
        os.close(wfd)
        reply = error = None
        try:
            reply, _ = bus.call_with_unix_fd_list_sync(
                "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
                GLib.Variant("(iiuua{sv}h)", (x, y, w, h, {"native-resolution": GLib.Variant("b", True)}, index)),
                GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 20000, fds, None)
        except GLib.Error as e:
            error = e
        finally:
            # The list holds a copy of the pipe's end, which must be closed
            # for the read below to see the end of KWin's writing.
            for fd in fds.steal_fds():
                os.close(fd)
        if reply is None:
            os.close(r)
            fail("KWin took no picture: %s" % error)
        data = bytearray()
        while True:
            chunk = os.read(r, 1 << 20)
            if not chunk:
                break
            data += chunk
        os.close(r)
        meta = reply.unpack()[0]
        width, height, stride = meta["width"], meta["height"], meta["stride"]
        # QImage's 32-bit formats in memory: blue, green, red, alpha.
        rgb = bytearray(width * height * 3)
        for row in range(height):
            line = data[row * stride:row * stride + width * 4]
            out = row * width * 3
            rgb[out:out + width * 3:3] = line[2::4]
            rgb[out + 1:out + width * 3:3] = line[1::4]
            rgb[out + 2:out + width * 3:3] = line[0::4]
        png = run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:-", "png:-"],
                  input_bytes=bytes(rgb))
        s = Shot(name, png, width, height, bytes(rgb))
        self.shots.append(s)
        return s

    # -- failure evidence

    def logs(self):
        return super().logs() + [("kwin_wayland", self.kwin_log)]
