#!/usr/bin/python3
"""Two whole drills by ear, with the real screen reader.

Runs the real program on the private display and buses of session.py under
openbox, with speech-dispatcher and Orca of their own, and plays two drills
from what Orca says alone: each answer is typed only once Orca has spoken the
sum it belongs to, as a child who cannot see the board works. The first drill
has a wrong and an empty answer, the second is all right. Asserted on what
Orca spoke:

- the first sum of both drills (the second starts with the first drill's
  answers still in the cells, which once made Orca fall silent);
- the stopped time when the focus reaches さいてん, in words;
- the result when さいてん is pressed, with はじめる as the focus lands there,
  before its hint;
- the mark of a right, a wrong and an empty cell as Tab passes over them;
- the two history lines, newest first, read by the arrow keys, in words;
- a button's hint, as its description.

Orca's debug log is the transcript: it holds every utterance Orca hands to
speech, in order, whatever happens to the sound after it (Orca stops the
speech at every key press, so what speech-dispatcher plays depends on
timing). speech-dispatcher runs an output module of the test's own that
records each text it is given and synthesises it with espeak-ng; before
the program starts, a plain Qt line edit must be heard in both places, so a
screen reader that hears nothing, or speaks to no one, fails the test
instead of passing it.

Usage: screen_reader_test.py <koropon> <plain_line_edit> <openbox>
"""
import os
import re
import subprocess
import sys
import threading
import time
import tty

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session, TestFailure, fail, log, run, run_checks, spawn, stop, wait_until  # noqa: E402

# "12:34:56.789 - SPEECH OUTPUT: 'text'{'established': False}"
SPEECH = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*)' ?(\{'[^{}]*\})?$")
SUM = re.compile(r"^(\d) たす (\d)\b")
CLOCK = re.compile(r"^(\d+)ふん(\d\d)びょう$")
PLAIN_NAME = "plain line edit"
QUIT_HINT = "れんしゅうをおわります"
# A locale every machine has. Orca's own words (role names) come in Japanese
# all the same, as the child hears them: Orca translates through Python's
# gettext, which reads LANGUAGE even where ja_JP.UTF-8 is not compiled.
LOCALE = "C.UTF-8"
ORCA_LANGUAGE = "ja"
# Events Orca registers for, the window ones last.
ORCA_LISTENS_TO = ("Object:StateChanged:Focused", "Object:TextCaretMoved", "Window:Activate", "Window:Destroy")

# What the test's output module does with each text: append it to the
# record, one line each, and synthesise it with espeak-ng into nothing.
RECORDER = """GenericExecuteSynth "echo \\'$DATA\\' >> {record}; echo \\'$DATA\\' | espeak-ng -v $VOICE --stdin -w /dev/null"
GenericCmdDependency "espeak-ng"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
DefaultVoice "ja"
"""
# The output module opens an audio device all the same: libao's null
# driver (chosen in $HOME/.libao) is one every machine has.
SPEECHD_CONF = """LogLevel 3
LogDir "{logs}"
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultLanguage "ja"
AudioOutputMethod "libao"
"""


def spoken_time(clock):
    """The words for a clock text "MMふんSSびょう", as a child says them."""
    m = CLOCK.match(clock)
    if not m:
        fail("the clock reads %r, not a time" % clock)
    minutes, seconds = int(m.group(1)), int(m.group(2))
    words = []
    if minutes:
        words.append("%d%s" % (minutes, "ふん" if minutes % 10 in (2, 5, 7, 9) else "ぷん"))
    if seconds or not minutes:
        words.append("%dびょう" % seconds)
    return " ".join(words)


class Transcript:
    """What Orca spoke, from its debug log as Orca writes it.

    Orca writes the log through an ordinary buffered file, so a log on disk
    holds the last utterances only once kilobytes more have followed. The
    log is a terminal instead, which Python writes line by line; a thread
    drains it into `log_path` and keeps the utterances."""

    def __init__(self, s, log_path):
        self.s = s
        self.lines = []
        self.cursor = 0  # the utterances before it have been waited for
        self.lock = threading.Lock()
        self.master, slave = os.openpty()
        tty.setraw(slave)  # no echo, no carriage returns added
        self.terminal = os.ttyname(slave)
        self.slave = slave  # kept open, so the terminal never hangs up
        self.log = open(log_path, "wb")
        threading.Thread(target=self.drain, daemon=True).start()

    def drain(self):
        partial = b""
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.log.write(data)
            self.log.flush()  # whole when a failure shows its end
            *whole, partial = (partial + data).split(b"\n")
            with self.lock:
                for line in whole:
                    m = SPEECH.match(line.decode(errors="replace"))
                    if m:
                        self.lines.append(m.group(1))

    def read(self):
        with self.lock:
            return list(self.lines)

    def wait(self, what, match, timeout=20):
        """Waits for an utterance after the cursor that `match` accepts
        (returns something true for), moves the cursor past it and returns
        what `match` returned."""
        deadline = time.monotonic() + timeout
        while True:
            self.s.check_alive()
            self.s.check_orca()
            lines = self.read()
            for i in range(self.cursor, len(lines)):
                got = match(lines[i])
                if got:
                    self.cursor = i + 1
                    return got
            if time.monotonic() > deadline:
                fail("Orca never said %s; it said since: %r" % (what, lines[self.cursor:]))
            time.sleep(0.05)

    def wait_for(self, what, text, timeout=20):
        """Waits for an utterance holding `text`; returns the utterance."""
        return self.wait(what, lambda u: u if text in u else None, timeout)

    def index(self):
        return self.cursor


def start_speech(s, env):
    """speech-dispatcher of the test's own, on a socket of its own, with the
    recording module; returns the variables that lead Orca to it."""
    home = os.path.join(s.tmp, "home")
    conf = os.path.join(s.tmp, "speechd")
    os.makedirs(os.path.join(conf, "modules"))
    os.makedirs(home, exist_ok=True)
    s.speech_record = os.path.join(s.tmp, "speech-dispatcher-record.txt")
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF.format(logs=s.tmp))
    with open(os.path.join(conf, "modules", "recorder.conf"), "w") as f:
        f.write(RECORDER.format(record=s.speech_record))
    with open(os.path.join(home, ".libao"), "w") as f:
        f.write("default_driver=null\n")
    sock = os.path.join(s.tmp, "speechd.sock")
    speech_env = dict(env, HOME=home, LANG=LOCALE, LC_ALL=LOCALE)
    proc = spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                  "--socket-path", sock], env=speech_env, stdout=subprocess.DEVNULL,
                 stderr=open(os.path.join(s.tmp, "speech-dispatcher.out"), "wb"))
    s.procs.append(("speech-dispatcher", proc))
    deadline = time.monotonic() + 20
    while not os.path.exists(sock):
        if proc.poll() is not None or time.monotonic() > deadline:
            fail("speech-dispatcher did not start: %s" % open(
                os.path.join(s.tmp, "speech-dispatcher.log"), errors="replace").read()[-2000:]
                 if os.path.exists(os.path.join(s.tmp, "speech-dispatcher.log")) else "no log")
        time.sleep(0.05)
    log("speech-dispatcher is listening on %s" % sock)
    return {"HOME": home, "SPEECHD_ADDRESS": "unix_socket:" + sock}


def start_orca(s, env):
    """Orca with preferences of its own, braille off (no braille display is
    there to wait for), its debug log as the transcript."""
    s.transcript = Transcript(s, os.path.join(s.tmp, "orca-debug.log"))
    orca_env = dict(env, LANG=LOCALE, LC_ALL=LOCALE, LANGUAGE=ORCA_LANGUAGE)
    s.orca = spawn(["orca", "--replace", "--user-prefs", os.path.join(s.tmp, "orca-prefs"),
                    "--disable", "braille", "--disable", "braille-monitor",
                    "--debug-file", s.transcript.terminal],
                   env=orca_env, stdout=subprocess.DEVNULL,
                   stderr=open(os.path.join(s.tmp, "orca.out"), "wb"))
    s.procs.append(("orca", s.orca))
    # Orca announces itself once it is ready.
    s.transcript.wait("anything at start-up", lambda u: u, timeout=60)
    # A toolkit learns from the registry which events a screen reader
    # listens to when it joins the bus, and sends only those: a program that
    # joins before the registry lists Orca's listeners stays silent to it.
    bus = run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
               "org.a11y.Bus.GetAddress"], env=env).decode().strip()

    def listened_to():
        return run(["dbus-send", "--bus=" + bus, "--print-reply", "--dest=org.a11y.atspi.Registry",
                    "/org/a11y/atspi/registry", "org.a11y.atspi.Registry.GetRegisteredEvents"], env=env).decode()
    wait_until("Orca's listeners in the accessibility registry", listened_to,
               lambda events: None if all(e in events for e in ORCA_LISTENS_TO) else "not all listed yet")
    log("Orca is running")


class ScreenReaderSession(Session):
    def check_orca(self):
        if self.orca.poll() is not None:
            fail("Orca exited with %d: %s" % (self.orca.returncode, open(
                os.path.join(self.tmp, "orca.out"), errors="replace").read()[-2000:]))

    def check_alive(self):
        if self.prog is not None:
            super().check_alive()

    def logs(self):
        return super().logs() + [("Orca", os.path.join(self.tmp, "orca.out")),
                                 ("Orca's debug log", os.path.join(self.tmp, "orca-debug.log")),
                                 ("speech-dispatcher", os.path.join(self.tmp, "speech-dispatcher.log"))]


def hears_a_plain_line_edit(s, plain):
    """A plain Qt line edit is heard, in Orca's transcript and by
    speech-dispatcher's output module.

    Now and then (about one start in eight here, right after Orca's own) Qt
    takes no screen reader to be listening and sends nothing at all, however
    often its window is activated; a new line edit is heard. So the box gets
    three starts, and the test fails if none is heard."""
    for attempt in range(3):
        edit = spawn([plain], env=dict(s.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1"),
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            s.transcript.wait_for("the plain line edit's name", PLAIN_NAME, timeout=10)
            break
        except TestFailure:
            if attempt == 2:
                raise
            log("the plain line edit was not heard; starting it again")
        finally:
            stop(edit, "plain line edit")

    def recorded():
        try:
            with open(s.speech_record, errors="replace") as f:
                return PLAIN_NAME in f.read()
        except FileNotFoundError:
            return False
    deadline = time.monotonic() + 20
    while not recorded():
        if time.monotonic() > deadline:
            fail("Orca spoke the plain line edit's name, but speech-dispatcher never got it")
        time.sleep(0.05)
    log("a plain Qt line edit is heard: Orca said its name and speech-dispatcher synthesised it")


def play_drill(s, wrong=(), empty=()):
    """Answers the 25 sums as Orca speaks them, wrong in the cells numbered
    in `wrong` and nothing in those in `empty` (1..25, row by row); returns
    the spoken sums in order and the count of right answers."""
    t = s.transcript
    sums, right = [], 0
    for k in range(1, 26):
        a, b = t.wait("sum %d (\"N たす M\")" % k, lambda u: (m := SUM.match(u)) and m.groups())
        a, b = int(a), int(b)
        sums.append((a, b))
        if k in empty:
            s.keys("Return")
        elif k in wrong:
            s.keys(str((a + b + 1) % 10), "Return")
        else:
            s.keys(str(a + b), "Return")
            right += 1
    return sums, right


def clock_text(s):
    labels = [t for t in s.probe()["labels"] if CLOCK.match(t)]
    if len(labels) != 1:
        fail("expected one clock label on the accessibility bus, found %r" % labels)
    return labels[0]


def grade_by_ear(s, right):
    """From the 25th Enter on: the stopped time with さいてん, Enter, the
    result, then はじめる. Returns the time in words."""
    t = s.transcript
    grade = t.wait_for("さいてん as the focus reaches it", "さいてん")
    time_words = spoken_time(clock_text(s))
    if time_words not in grade:
        # The description may come as an utterance of its own.
        t.wait_for("the stopped time %r with さいてん" % time_words, time_words)
    log("the stopped time is spoken with さいてん: %r" % time_words)
    s.keys("Return")
    result = "25もん ちゅう %dもん せいかい、%s" % (right, time_words)
    start = t.wait("はじめる", lambda u: u if u.startswith("はじめる") else None)
    if result not in start:
        t.wait_for("the result %r with はじめる" % result, result, timeout=5)
    log("the result is spoken with はじめる: %r" % result)
    return time_words


def read_marks(s, sums):
    """Tab from はじめる over cells 1, 2 and 3 (right, wrong, empty), and back."""
    t = s.transcript
    for k, mark in ((1, "せいかい"), (2, "まちがい"), (3, "こたえなし")):
        s.keys("Tab")
        name = "%d たす %d" % sums[k - 1]
        t.wait_for("cell %d (%r)" % (k, name), name)
        said = t.wait_for("the mark %r of cell %d" % (mark, k), mark, timeout=5)
        for other in {"せいかい", "まちがい", "こたえなし"} - {mark}:
            if other in said:
                fail("cell %d said %r" % (k, said))
        log("cell %d (%s) says %r" % (k, name, mark))
    s.keys("shift+Tab", "shift+Tab", "shift+Tab")
    t.wait("はじめる again", lambda u: u.startswith("はじめる"))


def read_history(s, lines):
    """From はじめる back over おわる into the history, whose current line is
    the newest; Down reads the older, Up the newest again."""
    t = s.transcript
    s.keys("shift+Tab")
    t.wait("おわる", lambda u: u.startswith("おわる"))
    s.keys("shift+Tab")
    t.wait_for("the history list's name", "じかん と せいかい")
    newest, older = lines
    t.wait_for("the newest history line %r" % newest, newest)
    s.keys("Down")
    t.wait_for("the older history line %r" % older, older)
    s.keys("Up")
    t.wait_for("the newest history line %r again" % newest, newest)
    log("the history reads %r, then %r by the arrow keys" % (newest, older))


def read_a_hint(s):
    """Tab from the history to おわる, which says its hint."""
    t = s.transcript
    s.keys("Tab")
    quit = t.wait("おわる", lambda u: u if u.startswith("おわる") else None)
    if QUIT_HINT not in quit:
        t.wait_for("おわる's hint %r" % QUIT_HINT, QUIT_HINT, timeout=5)
    log("おわる says its hint %r" % QUIT_HINT)


def two_drills_by_ear(s):
    t = s.transcript
    hears_a_plain_line_edit(s, s.plain)
    first_utterance = t.index()
    s.launch()
    t.wait("はじめる at start-up", lambda u: u.startswith("はじめる"))

    s.keys("Return")
    sums, right = play_drill(s, wrong=(2, 9), empty=(3, 17))
    log("first drill: the 25 sums were spoken, %d answered right" % right)
    first_time = grade_by_ear(s, right)
    read_marks(s, sums)

    # The second drill starts with the first one's answers in the cells.
    s.keys("Return")
    _, second_right = play_drill(s)
    log("second drill: its first sum was spoken too")
    second_time = grade_by_ear(s, second_right)
    read_history(s, ["%s、%dもん せいかい" % (second_time, second_right),
                     "%s、%dもん せいかい" % (first_time, right)])
    read_a_hint(s)

    log("Orca's transcript, from the program's start:")
    for line in t.read()[first_utterance:]:
        log("  | " + line)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    koropon, plain, openbox = (os.path.abspath(p) for p in sys.argv[1:4])
    s = ScreenReaderSession(koropon, "screen_reader")
    s.plain = plain

    def services(s, env):
        added = start_speech(s, env)
        env.update(added)
        start_orca(s, env)
        return added
    return run_checks(s, two_drills_by_ear, services=services, wm=openbox, launch=False)


if __name__ == "__main__":
    sys.exit(main())
