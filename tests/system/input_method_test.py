#!/usr/bin/python3
"""Whole drills with a Japanese input method switched on.

Starts IBus with the Mozc engine on a private Xvfb and D-Bus session and
switches it to hiragana with the ひらがな key. A plain line edit first has to
get "あ" for the key "a", so the input method is known to be live. Then the
real program, with Qt's IBus plugin, gets whole drills typed with one Enter per
answer: one in hiragana mode, one in half-width alphanumeric mode (英数), and
one during which, each time between a digit and its Enter, the input method is
switched off, on, and to katakana in another program, and its mode keys are
pressed in the cell. Every drill must grade 25 right with each answer shown in
its own cell, and the history must grow by one line each time.

Mozc's server refuses to run as root. Run as root (as CI does), the test makes
a system user of its own, copies what it runs into a folder of that user's and
runs there through runuser.

Usage: input_method_test.py <koropon binary> <plain_line_edit binary> [screenshot folder]

Needs what session.py needs, and ibus, ibus-mozc, passwd (useradd) and
util-linux (runuser).
"""

import os
import select
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill_play  # noqa: E402
import session  # noqa: E402
from session import fail, log, run  # noqa: E402

TEST_USER = "koropon-im"
ENGINE_ON, ENGINE_OFF = "mozc-jp", "xkb:us::eng"
HELPER_TITLE = "plain line edit"


# ------------------------------------------------------------- input method

def stop_group(proc, name):
    """The daemon's whole process group: Mozc's engine, server and renderer
    are started by it and stay in its group."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            proc.poll()
            try:
                os.killpg(proc.pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.1)
        log("%s's group outlived %s" % (name, signal.Signals(sig).name))


def ibus(env, *args):
    return run(["ibus"] + list(args), env=env).decode().strip()


def switch_engine(env, engine):
    """Switches the input method the way its panel does, from outside the
    program; the program keeps the keyboard focus."""
    # Its status says nothing: switching to Mozc reports a failure and works.
    subprocess.run(["ibus", "engine", engine], capture_output=True, env=env, timeout=20)
    session.wait_until("switching the input method to %s" % engine, lambda: ibus(env, "engine"),
                       lambda now: None if now == engine else "the engine is %r" % now, timeout=10)


def start_input_method(s, env):
    home = os.path.join(s.tmp, "home")
    os.mkdir(home, 0o700)
    im = {
        "HOME": home,
        "GSETTINGS_BACKEND": "memory",
        "IBUS_ADDRESS": "unix:path=" + os.path.join(s.tmp, "ibus"),
        "QT_IM_MODULE": "ibus",
    }
    im_env = dict(env, **im)
    daemon = session.spawn(
        ["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
         "--address=" + im["IBUS_ADDRESS"]],
        env=im_env, stdin=subprocess.DEVNULL,
        stdout=open(os.path.join(s.tmp, "ibus.log"), "wb"),
        stderr=subprocess.STDOUT, start_new_session=True)
    s.cleanups.append(lambda: stop_group(daemon, "ibus-daemon"))
    def engines():
        if daemon.poll() is not None:
            fail("ibus-daemon exited with %d" % daemon.returncode)
        return subprocess.run(["ibus", "list-engine", "--name-only"],
                              capture_output=True, env=im_env, timeout=20)

    session.wait_until("IBus offering the %s engine" % ENGINE_ON, engines,
                       lambda cp: None if cp.returncode == 0 and ENGINE_ON in cp.stdout.decode().split()
                       else cp.stderr.decode(errors="replace").strip() or "not listed yet",
                       timeout=30, interval=0.2)
    switch_engine(im_env, ENGINE_ON)
    log("IBus with %s up" % ENGINE_ON)

    # Mozc starts with direct input; the ひらがな key turns hiragana on for
    # every program, since IBus shares one engine among them.
    with PlainLineEdit(s, im_env) as edit:
        edit.keys("Hiragana_Katakana", "a")
        edit.wait_line("preedit あ")
        edit.keys("Return")
        edit.wait_line("text あ")
    log("input method live: the plain line edit composed あ for a")
    return im


class PlainLineEdit:
    """The helper program, focused, reporting what its box gets."""

    def __init__(self, s, env):
        self.s = s
        self.env = env
        self.lines = []
        # Unbuffered, so that select() never waits on a line already read.
        self.proc = session.spawn([s.plain_line_edit], env=dict(env, QT_QPA_PLATFORM="xcb"),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, bufsize=0)

    def __enter__(self):
        try:
            out = run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                       str(self.proc.pid), "--name", HELPER_TITLE],
                      timeout=30, env=self.env)
            run(["xdotool", "windowfocus", "--sync", out.split()[0].decode()], env=self.env)
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        session.stop(self.proc, "plain_line_edit")
        self.proc.stdout.close()
        # Back to the program, whose focus stayed where it was.
        if self.s.win:
            run(["xdotool", "windowfocus", "--sync", self.s.win], env=self.env)

    def keys(self, *keys):
        run(["xdotool", "key", "--delay", "50"] + list(keys), env=self.env)

    def wait_line(self, want, timeout=15):
        deadline = time.monotonic() + timeout
        while want not in self.lines:
            left = deadline - time.monotonic()
            ready = select.select([self.proc.stdout], [], [], max(left, 0))[0]
            line = self.proc.stdout.readline() if ready else b""
            if not line:
                fail("the plain line edit never reported %r; it reported %r"
                     % (want, self.lines))
            self.lines.append(line.decode().rstrip("\n"))


# ------------------------------------------------------------------- drills

def to_katakana(s):
    """Katakana mode, set in another program, which takes the keyboard away
    from the drill and gives it back."""
    with PlainLineEdit(s, s.env) as edit:
        edit.keys("Katakana", "a")
        edit.wait_line("preedit ア")


def switching_typist(s, plan):
    """One Enter per answer, the input method switched off, on and between
    modes after a digit and before its Enter; the mode keys pressed in the
    cell itself are those a child would press."""
    switches = {
        7: lambda: switch_engine(s.env, ENGINE_OFF),
        13: lambda: (switch_engine(s.env, ENGINE_ON), s.keys("Hiragana_Katakana")),
        19: lambda: (to_katakana(s), s.keys("Eisu_toggle", "Zenkaku_Hankaku", "Katakana")),
    }
    for k, answer in enumerate(plan, 1):
        if k in switches:
            s.keys(*answer)
            switches[k]()
            s.keys("Return")
        else:
            drill_play.type_answers(s, [answer])


def checks(s):
    reader, rest_colour = drill_play.learn_digits(s)
    drill_play.drill_all_right(s, reader, rest_colour, "hiragana", 1)

    # Still hiragana after the drill, then on to half-width alphanumerics,
    # which compose as well.
    with PlainLineEdit(s, s.env) as edit:
        edit.keys("a")
        edit.wait_line("preedit あ")
        edit.keys("Return")
        edit.wait_line("text あ")
        edit.keys("Eisu_toggle", "a")
        edit.wait_line("preedit a")
    log("hiragana held through the drill; now half-width alphanumeric")
    drill_play.drill_all_right(s, reader, rest_colour, "alphanumeric", 2)

    drill_play.drill_all_right(s, reader, rest_colour, "switching", 3, switching_typist)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    koropon, plain = (os.path.abspath(p) for p in sys.argv[1:3])
    for path in (koropon, plain):
        if not os.access(path, os.X_OK):
            print("FAIL: no program at %s" % path, file=sys.stderr)
            return 1
    build = os.path.dirname(os.path.dirname(koropon))
    shots = (sys.argv[3] if len(sys.argv) == 4
             else os.path.join(build, "tests", "system", "input_method_shots"))
    if os.geteuid() == 0:
        return session.run_as_user(TEST_USER, os.path.abspath(__file__), ("drill_play.py", "session.py", "atspi_reader.py"), shots,
                                   lambda copy, stage_shots: [copy(koropon), copy(plain), stage_shots])
    s = session.Session(koropon, "input_method", shots)
    s.plain_line_edit = plain
    return session.run_checks(s, checks, start_input_method)


if __name__ == "__main__":
    sys.exit(main())
