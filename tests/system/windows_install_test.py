#!/usr/bin/python3
"""The Windows installer and the installed program, under Wine on a private
X server with a window manager.

In a Wine prefix of its own that sees none of the host's fonts (its
fontconfig is given no font folder), so that the Japanese text can only be
drawn in the faces the program brings along: the installer runs silently
(/S) and must leave the program under Program Files, its Start-menu entry
and its entry in the system's list of programs; the program is started from
where it was installed, and its window must be 740 x 509, centred, with its
Japanese texts drawn; a whole keyboard drill must be graded 25 right and one
with right, wrong and empty cells graded right, read off the screen (marks
and digits) and from the window's drill log (the history line); おわる must
end it with status 0; and the silent uninstaller must leave nothing behind
in Program Files, the Start menu or the list of programs.

Usage: windows_install_test.py <installer .exe> --wm <openbox>

Needs Wine (64-bit), Xvfb, openbox, xdotool, x11-utils and ImageMagick. On
failure the pictures go under tests/system/windows_install_shots of the
build folder.
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill_play  # noqa: E402
from drill_play import check_graded, glyph_in, quit_by_button, sums, read_headers  # noqa: E402
from session import (CLIENT_H, CLIENT_W, GRADE, QUIT, START, SCREEN, Session,  # noqa: E402
                     compile_missing_locales, fail, log, run, run_reported,
                     spawn, start_openbox, start_xvfb, stop, wait_until)

SCREEN_W, SCREEN_H = (int(v) for v in SCREEN.split("x")[:2])
APP_ID = "org.example.koropon"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + APP_ID
INSTALL_DIR = r"C:\Program Files\Koropon"
START_MENU_ENTRY = "ProgramData/Microsoft/Windows/Start Menu/Programs/ころぽん.lnk"
# The window's buttons by their object names, as the drill log names them.
OBJECT_NAMES = {START: "Button2", GRADE: "Button3", QUIT: "Button1"}
# Where the design's texts sit in the window: (what, x, y, w, h), each with
# its characters side by side in equal cells.
TEXTS = [("はじめる", 504, 59, 217, 45), ("さいてん", 504, 111, 217, 45),
         ("おわる", 504, 459, 217, 45)]
# A fontconfig that knows no fonts: Wine asks fontconfig for the system's
# fonts, and a default prefix would register every Linux font.
NO_FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>%s</cachedir></fontconfig>
"""


class WineSession(Session):
    """The installed program under Wine on a private X display with openbox;
    focus and history come from the program's drill log instead of the
    accessibility bus, which Wine does not bridge."""

    def __init__(self, installer, openbox):
        build = os.path.dirname(os.path.abspath(installer))
        super().__init__(os.path.join(build, "app", "koropon.exe"), "windows_install",
                         os.path.join(build, "tests", "system", "windows_install_shots"))
        self.installer = installer
        self.openbox = openbox
        self.prefix = os.path.join(self.tmp, "wine")
        self.wine_log = os.path.join(self.tmp, "wine.log")

    def start(self, services=None, wm=None, launch=True):
        xvfb, display = start_xvfb(os.path.join(self.tmp, "xvfb.log"))
        self.procs.append(("Xvfb", xvfb))
        log("Xvfb on %s" % display)
        fonts = os.path.join(self.tmp, "no-fonts.conf")
        with open(fonts, "w") as f:
            f.write(NO_FONTS % os.path.join(self.tmp, "fontconfig-cache"))
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WINE", "XDG_", "WAYLAND", "FONTCONFIG"))}
        env.update({
            "DISPLAY": display, "WINEPREFIX": self.prefix, "WINEARCH": "win64",
            "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "FONTCONFIG_FILE": fonts,
            # A Japanese Windows, as a family's PC is: Wine takes the system
            # locale and its code page (932) from these names, and the
            # character set of the host's file names from the host's locale
            # of that name (compiled here where the machine lacks it; without
            # it, Japanese file names such as the Start-menu entry's cannot
            # be made).
            "LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8",
            "HOME": os.path.join(self.tmp, "home"),
        })
        env.pop("XAUTHORITY", None)
        locpath = compile_missing_locales(self.tmp, [env["LC_ALL"]])
        if locpath:
            env["LOCPATH"] = locpath
        os.makedirs(env["HOME"], exist_ok=True)
        self.env = env
        self.procs.append(("openbox", start_openbox(self.openbox, env, self.tmp)))
        t0 = time.monotonic()
        self.wine(["wineboot", "-i"], timeout=180)
        log("Wine prefix made in %.0f s" % (time.monotonic() - t0))

    def wine(self, cmd, timeout=120):
        """Runs a Wine command and waits until every program of the prefix
        has ended; returns its status."""
        with open(self.wine_log, "ab") as out:
            try:
                rc = subprocess.run(cmd, env=self.env, stdout=out, stderr=out,
                                    timeout=timeout).returncode
                subprocess.run(["wineserver", "-w"], env=self.env, timeout=timeout)
            except subprocess.TimeoutExpired:
                fail("timed out after %ss: %s" % (timeout, " ".join(cmd)))
        return rc

    def drive_c(self, path):
        return os.path.join(self.prefix, "drive_c", path)

    def uninstall_entry(self):
        """The values of the program's entry in the list of programs, as
        Wine has saved the machine's registry (once every program of the
        prefix has ended); None when there is none."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120)
        with open(os.path.join(self.prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
            text = f.read()
        key = "[" + UNINSTALL_KEY.split("\\", 1)[1].replace("\\", "\\\\") + "]"
        start = text.lower().find(key.lower())
        if start < 0:
            return None
        values = {}
        for line in text[start:].splitlines()[1:]:
            if not line.strip():
                break
            m = re.match(r'"([^"]+)"=(?:"(.*)"|dword:([0-9a-f]+))$', line)
            if m:
                raw = m.group(2)
                values[m.group(1)] = (str(int(m.group(3), 16)) if raw is None else
                                      re.sub(r"\\x([0-9a-fA-F]{1,4})", lambda h: chr(int(h.group(1), 16)), raw)
                                      .replace("\\\\", "\\").replace('\\"', '"'))
        return values

    # -- the program

    def spawn_program(self):
        # Wine hands a Windows program the host's WINEQT_* as QT_* (it keeps
        # QT_* itself for the host's Qt), so the log is turned on that way.
        env = dict(self.env, WINEQT_LOGGING_RULES="koropon.drill.info=true",
                   WINEQT_FORCE_STDERR_LOGGING="1")
        self.prog = spawn(["wine", INSTALL_DIR + r"\koropon.exe"], env=env,
                          stdout=open(self.prog_log, "wb"), stderr=subprocess.STDOUT)
        return self.prog

    def drill_log(self):
        with open(self.prog_log, "rb") as f:
            # Qt writes its log in the system's code page.
            return f.read().decode("cp932", errors="replace").splitlines()

    def wait_focus(self, name):
        want = OBJECT_NAMES[name]

        def ready(lines):
            current = [l.split("current control: ", 1)[1].strip()
                       for l in lines if "current control: " in l]
            if not current or current[-1] != want:
                return "current control %r, expected %s (%s)" % (
                    current[-1] if current else None, want, name)
            return None
        self.check_alive()
        wait_until("focus", self.drill_log, ready)

    def history(self, count):
        """The history's lines, newest first, from the graded lines of the
        drill log, and the clock texts shown (those of the lines: the clock
        label is not in the log)."""
        def ready(lines):
            graded = [l for l in lines if "graded: " in l]
            if len(graded) != count:
                return "%d drills graded, expected %d" % (len(graded), count)
            return None
        lines = wait_until("history", self.drill_log, ready)
        graded = [l.split("history line ", 1)[1] for l in lines if "graded: " in l]
        rights = [int(re.search(r"graded: (\d+) right", l).group(1)) for l in lines if "graded: " in l]
        for line, right in zip(graded, rights):
            if not line.endswith("%4d" % right):
                fail("history line %r does not end in the count graded right, %d" % (line, right))
        graded.reverse()
        return graded, [l[:-4] for l in graded]

    def close(self):
        stop(self.prog, "koropon")
        if self.env:
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=30)
        for name, proc in reversed(self.procs):
            stop(proc, name)

    def logs(self):
        return [("program", self.prog_log), ("wine", self.wine_log)]


def distinct_glyphs(shot, text, x, y, w, h):
    """Why the characters of `text`, drawn centred in the rect, do not look
    like that many different characters (None when they do): a missing face
    draws the same box or nothing for each."""
    cols = []
    for xx in range(x + 3, x + w - 3):
        cols.append(any(sum(shot.px(xx, yy)) < 3 * 110 for yy in range(y + 4, y + h - 4)))
    runs, start = [], None
    for i, ink in enumerate(cols + [False]):
        if ink and start is None:
            start = i
        elif not ink and start is not None:
            runs.append((start, i))
            start = None
    if not runs:
        return "%s: no text drawn" % text
    left, right = runs[0][0], runs[-1][1]
    cell = (right - left) / len(text)
    glyphs = []
    for k in range(len(text)):
        gx = x + 3 + int(left + k * cell)
        glyphs.append(glyph_in(shot, (gx - 4, y, int(cell) + 8, h)))
    if any(g is None for g in glyphs):
        return "%s: a character drawn empty" % text
    for i in range(len(glyphs)):
        for j in range(i + 1, len(glyphs)):
            if text[i] != text[j] and glyphs[i].distance(glyphs[j]) < 0.05:
                return "%s: %s and %s drawn alike" % (text, text[i], text[j])
    return None


def check_window(s):
    geo = run(["xwininfo", "-id", s.win], env=s.env).decode()
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", geo).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", geo).group(1))
    extents = run(["xprop", "-id", s.win, "_NET_FRAME_EXTENTS"], env=s.env).decode()
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
    if not m:
        fail("openbox put no frame around the window: %s" % extents.strip())
    left, right, top, bottom = (int(v) for v in m.groups())
    outer = (x - left, y - top, CLIENT_W + left + right, CLIENT_H + top + bottom)
    log("client area %dx%d at %d,%d; openbox's frame %s; outer %dx%d at %d,%d"
        % (CLIENT_W, CLIENT_H, x, y, (left, right, top, bottom), outer[2], outer[3], outer[0], outer[1]))
    # The program centres its outer window by the frame Windows reports,
    # which Wine takes from Windows' own metrics, not from openbox's: the
    # two frames differ by a few pixels.
    dx = outer[0] + outer[2] / 2 - SCREEN_W / 2
    dy = outer[1] + outer[3] / 2 - SCREEN_H / 2
    if abs(dx) > 12 or abs(dy) > 12:
        fail("the outer window's centre is %+.0f,%+.0f px off the screen's" % (dx, dy))
    log("window centred (%+.0f,%+.0f px)" % (dx, dy))


def installed(s):
    exe = s.drive_c("Program Files/Koropon/koropon.exe")
    if not os.path.isfile(exe):
        fail("no program at %s after the silent install" % exe)
    if not os.path.isfile(s.drive_c(START_MENU_ENTRY)):
        fail("no Start-menu entry %s" % START_MENU_ENTRY)
    entry = s.uninstall_entry()
    if entry is None:
        fail("no entry %s in the list of programs" % UNINSTALL_KEY)
    if entry.get("DisplayName") != "ころぽん":
        fail("the list of programs names it %r" % entry.get("DisplayName"))
    if "uninstall.exe" not in entry.get("UninstallString", ""):
        fail("the entry's UninstallString is %r" % entry.get("UninstallString"))
    log("installed: %s, the Start-menu entry, the list entry %r (%s KiB)"
        % (exe, entry["DisplayName"], entry.get("EstimatedSize")))


def uninstalled(s):
    def left_behind(_):
        if os.path.exists(s.drive_c("Program Files/Koropon")):
            left = []
            for root, dirs, files in os.walk(s.drive_c("Program Files/Koropon")):
                left += [os.path.join(root, f) for f in files + dirs]
            return "Program Files/Koropon is still there: %s" % left[:5]
        if os.path.exists(s.drive_c(START_MENU_ENTRY)):
            return "the Start-menu entry is still there"
        if s.uninstall_entry() is not None:
            return "the entry in the list of programs is still there"
        return None
    # The uninstaller copies itself away and runs from there, so its first
    # process ends at once.
    wait_until("the uninstall", lambda: None, left_behind, timeout=60, interval=1)
    log("uninstalled: nothing left in Program Files, the Start menu or the list of programs")


def drill(s, reader, rest_colour):
    # A whole drill, all right.
    drill_play.drill_all_right(s, reader, rest_colour, "drill1", 1)
    # Right, wrong and empty cells in turn.
    s.keys("Return")
    hshot = s.settled_shot("drill2_start", drill_play.drill_started())
    cols, rows = read_headers(reader, hshot)
    expected = sums(cols, rows)
    plan, right = drill_play.mixed_plan(expected)
    lines, _ = drill_play.answer_and_grade(s, plan, 2)
    if not lines[0].endswith("%4d" % right):
        fail("the second drill's history line %r does not count %d right" % (lines[0], right))
    check_graded(reader, drill_play.graded_shot(s, "drill2_graded", plan), plan, expected, rest_colour)
    log("drill 2: %d right, line %r" % (right, lines[0]))


def body(s):
    s.start()
    t0 = time.monotonic()
    rc = s.wine(["wine", os.path.abspath(s.installer), "/S"], timeout=300)
    if rc != 0:
        fail("the silent install ended with status %d" % rc)
    log("silent install in %.0f s" % (time.monotonic() - t0))
    installed(s)

    s.launch()
    check_window(s)
    reader, rest_colour = drill_play.learn_digits(s)
    shot = s.shot("texts")
    for text, x, y, w, h in TEXTS:
        why = distinct_glyphs(shot, text, x, y, w, h)
        if why:
            fail("Japanese text not drawn: " + why)
    log("Japanese texts drawn: " + ", ".join(t[0] for t in TEXTS))
    drill(s, reader, rest_colour)

    quit_by_button(s, timeout=30)
    s.wine(["wineserver", "-w"])

    rc = s.wine(["wine", INSTALL_DIR + r"\uninstall.exe", "/S"])
    if rc != 0:
        fail("the silent uninstall ended with status %d" % rc)
    uninstalled(s)


def main():
    args = sys.argv[1:]
    if len(args) != 3 or args[1] != "--wm":
        print(__doc__, file=sys.stderr)
        return 2
    installer = os.path.abspath(args[0])
    if not os.path.isfile(installer):
        print("FAIL: no installer at %s" % installer, file=sys.stderr)
        return 1
    s = WineSession(installer, args[2])
    return run_reported(s, lambda: body(s))


if __name__ == "__main__":
    sys.exit(main())
