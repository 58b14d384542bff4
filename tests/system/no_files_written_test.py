#!/usr/bin/python3
"""A whole drill on the real program under strace: nothing is written.

The program keeps no files, settings or caches.  This runs the built binary
on the private Xvfb of session.py under `strace -f -e trace=%file`, plays one drill from the
keyboard (start, 25 answers each followed by Enter, grade, Shift+Tab to the
quit button, Enter) and then reads the trace: no path may be opened for
writing, created, removed, renamed, linked or have its metadata changed.
The program must also end by itself with code 0 after that exact key
sequence, which shows that the keys reached the window and the drill ran.

Usage: no_files_written_test.py <path to the koropon binary>
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import CAPTION, TestFailure, fail, run, spawn, start_xvfb, stop  # noqa: E402

# Calls that change the file system when they succeed.
MUTATING = {
    "creat", "mkdir", "mkdirat", "mknod", "mknodat", "unlink", "unlinkat",
    "rmdir", "rename", "renameat", "renameat2", "link", "linkat", "symlink",
    "symlinkat", "truncate", "chmod", "fchmodat", "chown", "lchown",
    "fchownat", "utime", "utimes", "utimensat", "futimesat", "setxattr",
    "lsetxattr", "removexattr", "lremovexattr",
}
OPENS = {"open", "openat", "openat2"}
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")

# Device nodes are not files the program keeps.  Opening the terminal or
# /dev/null read-write is how the C library and X client libraries probe
# their streams; nothing is stored there.
DEVICE_RE = re.compile(r'^/dev/(null|tty|pts/\d+|dri/.*|urandom)$')

CALL_RE = re.compile(r'^(?:\[pid\s+)?(\d+)\]?\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)')


def xdotool(env, *args, timeout=60):
    return run(["xdotool"] + list(args), env=env, timeout=timeout)


def offending(trace_path):
    """Every successful call in the trace that writes to the file system."""
    bad = []
    with open(trace_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = CALL_RE.match(line)
            if not m:
                continue
            _pid, call, args, result = m.groups()
            if result == "?" or result.startswith("-"):
                continue  # a failed call changed nothing
            paths = re.findall(r'"((?:[^"\\]|\\.)*)"', args)
            path = paths[0] if paths else ""
            if call in OPENS:
                flags = args.split(",")[2 if call != "open" else 1]
                if any(f in flags for f in WRITE_FLAGS) and not DEVICE_RE.match(path):
                    bad.append(line.strip())
            elif call in MUTATING:
                bad.append(line.strip())
    return bad


def main():
    if len(sys.argv) != 2:
        print("usage: no_files_written_test.py <koropon binary>", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp(prefix="koropon-nowrite-")
    # An empty home and runtime folder that already exist, so that nothing
    # needs to be created on the program's behalf before it even starts.
    home = os.path.join(tmp, "home")
    runtime = os.path.join(tmp, "runtime")
    os.mkdir(home)
    os.mkdir(runtime, 0o700)
    trace = os.path.join(tmp, "strace.log")
    xvfb, display = start_xvfb(os.path.join(tmp, "xvfb.log"), "1024x768x24")
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "DISPLAY": display,
        "HOME": home,
        "XDG_RUNTIME_DIR": runtime,
        "QT_QPA_PLATFORM": "xcb",
        "LANG": "C.UTF-8",
        # No session bus: nothing to talk to, and nothing to autolaunch.
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(tmp, "no-bus"),
    }
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    prog = None
    ok = False
    try:
        prog = spawn(
            ["strace", "-f", "-qq", "-e", "trace=%file", "-o", trace, binary],
            env=env, cwd=home, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(tmp, "program.log"), "wb"))
        win = xdotool(env, "search", "--sync", "--onlyvisible", "--name",
                      CAPTION, timeout=60).split()[0].decode()
        xdotool(env, "windowfocus", "--sync", win)
        xdotool(env, "mousemove", "--window", win, "40", "40")
        xdotool(env, "key", "--delay", "60", "Return")  # start
        answers = []
        for k in range(25):
            answers += [str(k % 10), "Return"]
        xdotool(env, "key", "--delay", "40", *answers)
        # Grade, then back from the start button to the quit button and quit.
        xdotool(env, "key", "--delay", "150", "Return", "shift+Tab", "Return")
        try:
            code = prog.wait(timeout=60)
        except subprocess.TimeoutExpired:
            fail("the program did not quit after the drill's key sequence")
        if code != 0:
            fail("the program ended with code %d" % code)
        bad = offending(trace)
        with open(trace, encoding="utf-8", errors="replace") as f:
            calls = sum(1 for line in f if CALL_RE.match(line))
        if calls < 100:
            fail("the trace holds only %d calls; strace did not follow the program" % calls)
        if bad:
            fail("the program wrote to the file system:\n  " + "\n  ".join(bad))
        print("a whole drill under strace: %d file calls, none opened a file for "
              "writing or created, removed or changed anything" % calls)
        ok = True
    except TestFailure as e:
        print("FAIL: %s" % e, flush=True)
    finally:
        stop(prog, "strace")
        stop(xvfb, "Xvfb")
        if ok:
            shutil.rmtree(tmp, ignore_errors=True)
        else:
            print("trace and logs kept in " + tmp)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
