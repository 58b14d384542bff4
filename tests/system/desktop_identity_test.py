#!/usr/bin/python3
"""How an X11 desktop knows the running program, on the real binary.

  - start-up notification: started as a menu launch starts it (with
    DESKTOP_STARTUP_ID), the program tells the root window "remove:" for that
    launch once its window shows, so no busy cursor is left spinning;
  - WM_CLASS: its class is the desktop entry's StartupWMClass, which is how
    the desktop finds the entry's name and icon for the window;
  - the title: WM_NAME (the old property, in the text encoding Xlib chose)
    and _NET_WM_NAME (UTF-8) both read " (^-^)) ころぽん" under LANG=C,
    C.UTF-8, ja_JP.UTF-8 and en_US.UTF-8. Locales the machine lacks are
    compiled into the scratch folder and found through LOCPATH.

Usage: desktop_identity_test.py <koropon binary> <desktop entry>
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402
from session import TestFailure, fail, log  # noqa: E402

from Xlib import X, display  # noqa: E402

TITLE = " (^-^)) ころぽん"
LOCALES = ["C", "C.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8"]


def entry_key(path, key):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + "="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


def text_property(d, win, name):
    """(type name, decoded text) of a text property; COMPOUND_TEXT is decoded
    by Xlib itself, through xprop in a UTF-8 locale."""
    prop = win.get_full_property(d.intern_atom(name), X.AnyPropertyType)
    if prop is None:
        return None, None
    kind = d.get_atom_name(prop.property_type)
    raw = bytes(prop.value)
    if kind == "UTF8_STRING":
        return kind, raw.decode("utf-8", errors="replace")
    if kind == "STRING":
        return kind, raw.decode("latin-1")
    env = {"DISPLAY": d.get_display_name(), "LC_ALL": "C.UTF-8", "PATH": os.environ["PATH"]}
    out = session.run(["xprop", "-id", str(win.id), "-notype", name], env=env).decode()
    # name = "text", with xprop's escapes for quotes and backslashes.
    quoted = out.split(" = ", 1)[1].strip()
    return kind, quoted[1:-1].replace('\\"', '"').replace("\\\\", "\\")


def check_launch_and_class(binary, entry):
    """Start-up notification completed and WM_CLASS against the entry."""
    launch_id = "koropon-test-%d_TIME0" % os.getpid()
    s = session.Session(binary, "desktop_identity")

    def checks(s):
        d = display.Display(s.env["DISPLAY"])
        root = d.screen().root
        begin = d.intern_atom("_NET_STARTUP_INFO_BEGIN")
        more = d.intern_atom("_NET_STARTUP_INFO")
        # Start-up messages go to the root window for whoever listens to its
        # property changes.
        root.change_attributes(event_mask=X.PropertyChangeMask)
        d.sync()
        s.launch()
        message = b""
        messages = []
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not messages:
            while d.pending_events():
                e = d.next_event()
                if e.type != X.ClientMessage or e.client_type not in (begin, more):
                    continue
                if e.client_type == begin:
                    message = b""
                message += bytes(e.data[1])
                if b"\0" in message:
                    messages.append(message.split(b"\0")[0].decode())
                    message = b""
            time.sleep(0.05)
        log("start-up messages: %r" % messages)
        want = "remove: ID=%s" % launch_id
        if want not in messages:
            fail("no start-up message %r on the root window, only %r" % (want, messages))

        win = d.create_resource_object("window", int(s.win))
        wm_class = win.get_wm_class()
        startup_class = entry_key(entry, "StartupWMClass")
        log("WM_CLASS %r, the entry's StartupWMClass %r" % (wm_class, startup_class))
        if startup_class is None:
            fail("%s has no StartupWMClass" % entry)
        if wm_class is None or wm_class[1] != startup_class:
            fail("WM_CLASS %r does not carry the entry's class %r" % (wm_class, startup_class))
        d.close()

    return session.run_checks(s, checks, services=lambda s, env: {"DESKTOP_STARTUP_ID": launch_id},
                              launch=False)


def check_title(binary, locale, locpath):
    env = {"LANG": locale, "LC_ALL": locale}
    if locpath:
        env["LOCPATH"] = locpath
    s = session.Session(binary, "desktop_identity_" + locale.replace(".", "_"))
    seen = {}

    def checks(s):
        d = display.Display(s.env["DISPLAY"])
        win = d.create_resource_object("window", int(s.win))
        for name in ("WM_NAME", "_NET_WM_NAME"):
            kind, text = text_property(d, win, name)
            seen[name] = (kind, text)
            log("LANG=%s %s(%s) = %r" % (locale, name, kind, text))
            if text != TITLE:
                fail("under LANG=%s %s(%s) reads %r, not %r" % (locale, name, kind, text, TITLE))
        d.close()

    return session.run_checks(s, checks, services=lambda s, session_env: env)


def main():
    binary, entry = sys.argv[1], sys.argv[2]
    failed = check_launch_and_class(binary, entry)
    tmp = session.tempfile.mkdtemp(prefix="desktop_identity_locales.")
    try:
        locpath = session.compile_missing_locales(tmp, LOCALES)
        for locale in LOCALES:
            failed += check_title(binary, locale, locpath)
    except TestFailure as e:
        print("FAIL: %s" % e, flush=True)
        failed += 1
    finally:
        session.shutil.rmtree(tmp, ignore_errors=True)
    print("%d check(s) failed" % failed if failed else "desktop identity OK", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
