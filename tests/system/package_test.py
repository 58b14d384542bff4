#!/usr/bin/python3
"""Makes the Debian package and checks what a school would get.

The package is made by scripts/package.sh (the command the README gives) in
a folder of the build directory, then:
  - its control fields: name, version, section, priority, maintainer,
    homepage, a synopsis and a description, and dependencies that cover every
    library the binary links (as computed, with versions) plus what the
    program opens at run time;
  - lintian: no error and no warning, with nothing overridden;
  - its file list: the binary, the desktop entry, the icon and the metainfo
    under /usr, the copyright file, changelog and manual page, all owned by
    root; unpacked, the desktop files pass the desktop's validators
    (packaging/check_install.sh);
  - the unpacked binary runs: on the private display of session.py its
    window comes up with the program's title, the window class the packaged
    desktop entry names (StartupWMClass), and shows the board, and the quit
    button ends it with 0.
Nothing is installed into the system.

Usage: package_test.py <build dir> <source dir> <application id> <version>
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

build, source, app_id, version = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                                  sys.argv[3], sys.argv[4])
sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session  # noqa: E402

TITLE = " (^-^)) ころぽん"
# Opened at run time, so no library dependency names them.
# qt6-wayland: the Wayland platform plugin, so that a Wayland session runs the
# program natively rather than through XWayland.
RUNTIME_PACKAGES = ["fonts-ipafont-gothic", "qt6-qpa-plugins", "qt6-wayland",
                    "qt6-translations-l10n"]

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return ok


def output(cmd, timeout=600, **kw):
    cp = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, **kw)
    if cp.returncode != 0:
        sys.exit("FAIL: %s exited with %d:\n%s%s" % (" ".join(cmd), cp.returncode,
                                                     cp.stdout, cp.stderr))
    return cp.stdout


def make_package():
    """Runs the README's package command into a folder of this build, which
    stays between runs so that later runs only rebuild what changed."""
    out = os.path.join(build, "package-build")
    env = dict(os.environ, BUILD_DIR=out)
    output([os.path.join(source, "scripts", "package.sh")], env=env, timeout=1500)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    if len(debs) != 1:
        sys.exit("FAIL: scripts/package.sh left %r, expected one .deb" % debs)
    arch = output(["dpkg", "--print-architecture"]).strip()
    check(debs[0] == "koropon_%s_%s.deb" % (version, arch),
          "package file is %s, not koropon_%s_%s.deb" % (debs[0], version, arch))
    return os.path.join(out, debs[0]), arch


def depends_names(depends):
    """Depends as {package: version constraint}, first of any alternatives."""
    names = {}
    for item in depends.split(","):
        m = re.fullmatch(r"\s*([a-z0-9.+-]+)(?::\w+)?\s*(\(.*\))?\s*", item.split("|")[0])
        check(m is not None, "cannot read the dependency %r" % item)
        if m:
            names[m.group(1)] = m.group(2) or ""
    return names


def library_owners(binary):
    """The Debian package of each library the binary links, as the loader finds it."""
    owners = {}
    loaded = output(["ldd", binary])
    for soname in re.findall(r"NEEDED\s+(\S+)", output(["objdump", "-p", binary])):
        # "name => path (address)", or "path (address)" for the dynamic loader.
        m = re.search(r"^\s*(?:%s => (\S+)|(\S*/%s)) \(" % ((re.escape(soname),) * 2), loaded, re.M)
        owners[soname] = None
        if not m:
            continue
        found = m.group(1) or m.group(2)
        path = os.path.realpath(found)
        # With the merged /usr a library may be registered under either name.
        for p in (found, path, re.sub(r"^/usr", "", path), "/usr" + path):
            cp = subprocess.run(["dpkg-query", "-S", p], capture_output=True, text=True)
            if cp.returncode == 0:
                owners[soname] = cp.stdout.split(":")[0].strip()
                break
    return owners


def check_control(deb, arch, binary):
    field = lambda name: output(["dpkg-deb", "-f", deb, name]).strip()  # noqa: E731
    for name, want in [("Package", "koropon"), ("Version", version), ("Architecture", arch),
                       ("Section", "education"), ("Priority", "optional")]:
        check(field(name) == want, "%s is %r, expected %r" % (name, field(name), want))
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", field("Maintainer")) is not None,
          "Maintainer %r is not 'name <address>'" % field("Maintainer"))
    check(re.fullmatch(r"https://\S+", field("Homepage")) is not None,
          "Homepage %r is not an https address" % field("Homepage"))
    description = field("Description").split("\n")
    synopsis = description[0]
    check(0 < len(synopsis) <= 80 and not synopsis.endswith(".")
          and not synopsis.lower().startswith("koropon"),
          "synopsis %r is not a short phrase without the package name and full stop" % synopsis)
    check(len(description) > 3 and all(len(l) <= 80 for l in description),
          "extended description missing or with lines over 80 columns")

    depends = depends_names(field("Depends"))
    for p in RUNTIME_PACKAGES:
        check(p in depends, "Depends lacks %s: %s" % (p, field("Depends")))
    owners = library_owners(binary)
    check("libQt6Widgets.so.6" in owners, "the binary does not link Qt Widgets: %r" % owners)
    for soname, owner in owners.items():
        if check(owner is not None, "no installed package ships %s" % soname):
            check(owner in depends, "Depends lacks %s, which ships %s" % (owner, soname))
    # dpkg-shlibdeps gives a minimum version where the library's symbols file
    # asks for one (Qt's always do) and none where every symbol used is as old
    # as the library (libxcb1's): a version on the Qt packages shows the
    # dependencies were worked out, and nothing else may have been typed in.
    for qt in ("libqt6core6", "libqt6gui6", "libqt6widgets6"):
        check(depends.get(qt, "").startswith("(>= "),
              "dependency on %s has no minimum version, so it was not computed from the "
              "library's symbols: %r" % (qt, depends.get(qt)))
    extra = set(depends) - set(RUNTIME_PACKAGES) - {o for o in owners.values() if o}
    check(not extra, "Depends names packages that no linked library needs: %s" % sorted(extra))


def check_lintian(deb):
    cp = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info", deb],
                        capture_output=True, text=True, timeout=600)
    print("lintian (exit %d):\n%s%s" % (cp.returncode, cp.stdout, cp.stderr), flush=True)
    check(cp.returncode == 0, "lintian reports errors or warnings")
    check(not re.search(r"^[EW]: ", cp.stdout, re.M), "lintian printed errors or warnings")


def check_files(deb):
    listing = output(["dpkg-deb", "-c", deb]).splitlines()
    files = {}
    for line in listing:
        parts = line.split(None, 5)
        files[parts[5].split(" -> ")[0].lstrip(".")] = parts[1]
    wanted = ["/usr/bin/koropon",
              "/usr/share/applications/%s.desktop" % app_id,
              "/usr/share/icons/hicolor/scalable/apps/%s.svg" % app_id,
              "/usr/share/metainfo/%s.metainfo.xml" % app_id,
              "/usr/share/doc/koropon/copyright",
              "/usr/share/doc/koropon/changelog.gz",
              "/usr/share/man/man1/koropon.1.gz"]
    for path in wanted:
        check(path in files, "the package lacks %s" % path)
    outside = [p for p in files if not p.startswith("/usr/") and p not in ("/", "/usr")]
    check(not outside, "files outside /usr: %r" % outside)
    not_root = [p for p, owner in files.items() if owner != "root/root"]
    check(not not_root, "not owned by root: %r" % not_root)


def check_window(binary, entry):
    s = session.Session(binary, "package", shots_dir=os.path.join(build, "tests", "system", "package_shots"))
    try:
        s.start()
        prop = session.run(["xprop", "-id", s.win, "_NET_WM_NAME"], env=s.env).decode()
        m = re.fullmatch(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"\n?', prop)
        title = m.group(1) if m else prop
        check(title == TITLE, "window title is %r, expected %r" % (title, TITLE))
        # The desktop links the window to the packaged entry by its class.
        prop = session.run(["xprop", "-id", s.win, "WM_CLASS"], env=s.env).decode()
        wm_class = re.findall(r'"([^"]*)"', prop)
        with open(entry, encoding="utf-8") as f:
            startup = re.findall(r"^StartupWMClass=(.*)$", f.read(), re.M)
        check(len(wm_class) == 2 and startup and wm_class[1] == startup[0],
              "WM_CLASS %r is not the packaged entry's StartupWMClass %r" % (wm_class, startup))
        s.wait_focus(session.START)
        shot = s.settled_shot("packaged", lambda shot: None)
        face = session.background(shot, session.tile_rect(5, 5))
        check(face is not None, "the board's last answer cell has no plain face")
        colours = {shot.px(x, y) for x in range(0, shot.w, 4) for y in range(0, shot.h, 4)}
        check(len(colours) > 8, "the window shows only %d colours" % len(colours))
        s.keys("shift+Tab")
        s.wait_focus(session.QUIT)
        s.keys("Return")
        rc = s.prog.wait(timeout=10)
        check(rc == 0, "the packaged program ended with %d after the quit button" % rc)
        print("window %r came up and the quit button ended it" % title, flush=True)
    except (session.TestFailure, subprocess.TimeoutExpired) as e:
        check(False, "packaged program: %s" % e)
        s.save_shots()
    finally:
        s.close()
        s.cleanup_tmp()


def main():
    scratch = tempfile.mkdtemp(prefix="package_test.")
    try:
        deb, arch = make_package()
        print(output(["dpkg-deb", "--info", deb]), flush=True)
        root = os.path.join(scratch, "root")
        output(["dpkg-deb", "-x", deb, root])
        binary = os.path.join(root, "usr", "bin", "koropon")
        check_control(deb, arch, binary)
        check_lintian(deb)
        check_files(deb)
        cp = subprocess.run([os.path.join(source, "packaging", "check_install.sh"),
                             "--installed", os.path.join(root, "usr"), app_id])
        check(cp.returncode == 0, "the unpacked desktop files do not validate")
        check_window(binary, os.path.join(root, "usr", "share", "applications", app_id + ".desktop"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("package OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
