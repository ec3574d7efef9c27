#!/usr/bin/env python3
"""`cmake --install` into temporary DESTDIRs, checked file by file; the
installed program started from another working folder on Xvfb with every
simulated device, found by the window class its desktop entry names, with its
data read from share/tq580/. A program without its data names both folders
it tried and exits 1; a udev rules folder that cannot be made fails the
install before anything else is in place. The install manifest lists every
file and link installed, and the uninstall script over it leaves the tree as
it was before the install: folders that were there stay, the ones it made go,
and a staged install before it adds nothing to what its uninstall removes. The
target run.sh builds, tq580, builds everything the install takes.
The component install is used, so the build folder's own install_manifest.txt
(what `uninstall` reads after a real install) is left alone.
    install_e2e.py CMAKE BUILD_FOLDER SOURCE_FOLDER SCREENSHOT_FOLDER"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
from e2e_support import fail, save_window, shown, wait_for, window_pixels  # noqa: E402

CMAKE, BUILD, SOURCE, SHOTS = sys.argv[1:5]
FILES = [
    "bin/tq580",
    "share/tq580/skin/res.xml",
    "share/tq580/skin/main.xml",
    "share/tq580/DefaultData/Language.config",
    "share/applications/org.tq580.TQ580.desktop",
    "share/icons/hicolor/scalable/apps/org.tq580.TQ580.svg",
    "share/metainfo/org.tq580.TQ580.metainfo.xml",
    "share/dbus-1/interfaces/org.tq580.TQ580.xml",
    "share/man/man1/tq580.1.gz",
]


def install(destdir, prefix):
    return subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix, "--component", "tq580"],
                          env=dict(os.environ, DESTDIR=destdir), capture_output=True, text=True)


def tree(top):
    """Every folder, file and link below top, links with their targets."""
    entries = set()
    for folder, folders, files in os.walk(top):
        for name in folders + files:
            path = os.path.join(folder, name)
            entries.add((os.path.relpath(path, top), os.readlink(path) if os.path.islink(path) else
                         "/" if os.path.isdir(path) else ""))
    return entries


def check_manifest(destdir, before, manifest):
    """Every file and link the install put in place is in its manifest."""
    listed = {destdir + name for name in open(manifest).read().split()}
    installed = {os.path.join(destdir, name) for name, kind in tree(destdir) - before if kind != "/"}
    if installed - listed:
        fail("installed but not in the manifest: %s" % sorted(installed - listed))
    if not any("/share/tq580/Font/" in name for name in listed):
        fail("the manifest lists no font link")


def check_uninstall(destdir, before, manifest, folders):
    result = subprocess.run([CMAKE, "-DMANIFEST=" + manifest, "-DFOLDERS=" + folders, "-P",
                             os.path.join(SOURCE, "packaging/Uninstall.cmake")],
                            env=dict(os.environ, DESTDIR=destdir), capture_output=True, text=True)
    if result.returncode != 0:
        fail("uninstall failed:\n" + result.stdout + result.stderr)
    after = tree(destdir)
    if after != before:
        fail("uninstall left %s and removed %s" % (sorted(after - before), sorted(before - after)))
    print("uninstalled: the tree is as before the install (%d entries)" % len(before))


def check_installed(destdir, prefix, rule):
    root = destdir + prefix
    for name in FILES:
        if not os.path.isfile(os.path.join(root, name)):
            fail("not installed: " + prefix + "/" + name)
    if not os.access(os.path.join(root, "bin/tq580"), os.X_OK):
        fail("bin/tq580 is not executable")
    if os.path.exists(os.path.join(root, "share/tq580/skin/SkinContract.h")):
        fail("a source header was installed with the skin")
    # The fonts are links to the font packages' files, which resolve.
    fonts = os.path.join(root, "share/tq580/Font")
    names = sorted(os.listdir(fonts))
    if "NotoSansThai-Regular.ttf" not in names:
        fail("fonts installed: %s" % names)
    for name in names:
        path = os.path.join(fonts, name)
        if not os.path.islink(path):
            fail("Font/%s is no link" % name)
        # Where the link leads once the files are in place (without DESTDIR).
        target = os.path.join(prefix, "share/tq580/Font", os.readlink(path))
        if not os.path.isfile(os.path.normpath(target)):
            fail("Font/%s links to %s, which is no font file" % (name, os.readlink(path)))
    if not os.path.isfile(destdir + rule):
        fail("the udev rule is not at " + rule)
    # What the build wrote from the model table is what got installed.
    for installed, built in ((destdir + rule, "packaging/70-tq580.rules"),
                             (os.path.join(root, "share/metainfo/org.tq580.TQ580.metainfo.xml"),
                              "packaging/org.tq580.TQ580.metainfo.xml")):
        with open(installed, "rb") as a, open(os.path.join(BUILD, built), "rb") as b:
            if a.read() != b.read():
                fail(installed + " differs from the generated " + built)
    print("installed under", prefix, "with the udev rule in", os.path.dirname(rule))


def check_program_target():
    """run.sh builds the target tq580 alone: the commands that build it from scratch write
    everything else the install and the package take from the build."""
    if not os.path.exists(os.path.join(BUILD, "build.ninja")) or not shutil.which("ninja"):
        print("not a Ninja build: what the target tq580 builds is not checked")
        return
    commands = subprocess.run(["ninja", "-C", BUILD, "-t", "commands", "tq580"], capture_output=True,
                              text=True, check=True).stdout
    writers = {"the manual page": r"gzip \S+ \S+/tq580\.1$",
               "copyright, changelog and release metadata": r" -P \S+/packaging/ReleaseFiles\.cmake$",
               "udev rule and metainfo": r"/tq580_gen_packaging_files \S+metainfo\.xml \S+$"}
    missing = [what for what, command in writers.items() if not re.search(command, commands, re.M)]
    if missing:
        fail("the target tq580 does not write %s, which the install needs" % ", ".join(missing))
    print("the target tq580 writes", ", ".join(writers))


def painted(window_id):
    """More than a few colours across the window's middle row: the skin is drawn."""
    width, height, rows = window_pixels(window_id)
    return len(set(rows[height // 3][i:i + 3] for i in range(0, width * 3, 3))) >= 8


def main():
    top = tempfile.mkdtemp(prefix="tq580-install-e2e-")
    try:
        check_program_target()
        record = os.path.join(BUILD, "install_folders_tq580.txt")
        if os.path.exists(record):
            os.remove(record)
        # A rules folder that cannot be made: the install fails, and nothing else is there.
        broken = os.path.join(top, "broken")
        os.makedirs(os.path.join(broken, "etc/udev"))
        open(os.path.join(broken, "etc/udev/rules.d"), "w").close()
        result = install(broken, "/usr/local")
        if result.returncode == 0:
            fail("the install succeeded without its udev rule")
        if os.path.exists(os.path.join(broken, "usr")) or os.path.exists(record):
            fail("a failed install left files or a folder record behind")
        print("an unwritable rules folder fails the install:", result.stderr.strip().splitlines()[0])

        # A staged install first: its folders are the stage's, not the system's below.
        stage = os.path.join(top, "stage")
        result = install(stage, "/usr/local")
        if result.returncode != 0:
            fail("the staged install failed:\n" + result.stdout + result.stderr)

        # A system with the usual folders already there, one of them holding a file, and
        # share/man empty.
        local = os.path.join(top, "local")
        for folder in ("usr/local/bin", "usr/local/share/applications", "usr/local/share/man",
                       "etc/udev/rules.d"):
            os.makedirs(os.path.join(local, folder))
        open(os.path.join(local, "usr/local/share/applications/other.desktop"), "w").close()
        before = tree(local)
        result = install(local, "/usr/local")
        if result.returncode != 0:
            fail("cmake --install failed:\n" + result.stdout + result.stderr)
        check_installed(local, "/usr/local", "/etc/udev/rules.d/70-tq580.rules")
        manifest = os.path.join(top, "local_manifest.txt")
        folders = os.path.join(top, "local_folders.txt")
        shutil.copy(os.path.join(BUILD, "install_manifest_tq580.txt"), manifest)
        shutil.copy(record, folders)
        check_manifest(local, before, manifest)
        system = os.path.join(top, "system")
        result = install(system, "/usr")
        if result.returncode != 0:
            fail("cmake --install --prefix /usr failed:\n" + result.stdout + result.stderr)
        check_installed(system, "/usr", "/usr/lib/udev/rules.d/70-tq580.rules")
        system_manifest = os.path.join(top, "system_manifest.txt")
        system_folders = os.path.join(top, "system_folders.txt")
        shutil.copy(os.path.join(BUILD, "install_manifest_tq580.txt"), system_manifest)
        shutil.copy(record, system_folders)
        # What a package manager's desktop triggers write into the folders the install made.
        for index in ("usr/share/applications/mimeinfo.cache",
                      "usr/share/icons/hicolor/icon-theme.cache"):
            with open(os.path.join(system, index), "w") as out:
                out.write("[MIME Cache]\n")

        home = os.path.join(top, "home")
        elsewhere = os.path.join(top, "elsewhere")
        os.makedirs(home, mode=0o700)
        os.makedirs(elsewhere)
        env = dict(os.environ, TQ580_TRACE="1", TQ580_SIMULATE="all", HOME=home,
                   XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
                   XDG_CACHE_HOME=home + "/cache", XDG_RUNTIME_DIR=home)

        # The program alone, without its data: one line naming both folders, exit 1.
        lonely = os.path.join(top, "lonely")
        os.makedirs(os.path.join(lonely, "bin"))
        shutil.copy(os.path.join(local, "usr/local/bin/tq580"), os.path.join(lonely, "bin"))
        result = subprocess.run([os.path.join(lonely, "bin/tq580")], cwd=elsewhere, env=env,
                                capture_output=True, text=True, timeout=60)
        lines = [line for line in result.stderr.splitlines() if line.startswith("tq580:")]
        if result.returncode != 1 or len(lines) != 1:
            fail("without data: exit %d, %r" % (result.returncode, result.stderr))
        for folder in (lonely + "/bin/", lonely + "/share/tq580/"):
            if folder not in lines[0]:
                fail("the missing-data line does not name " + folder + ": " + lines[0])
        print("without its data:", lines[0])

        # The installed program, started from another folder.
        program = os.path.join(local, "usr/local/bin/tq580")
        trace_path = os.path.join(top, "trace.txt")
        with open(trace_path, "wb") as trace_file:
            process = subprocess.Popen([program], cwd=elsewhere, env=env, stderr=trace_file)
        trace = lambda: open(trace_path, encoding="utf-8", errors="replace").read()
        try:
            wait_for("the data folder line", lambda: "program data: " in trace())
            used = re.search(r"program data: (.*)\n", trace()).group(1)
            if used != local + "/usr/local/share/tq580/":
                fail("the installed program reads its data from " + used)
            window_id = wait_for("the main window", lambda: shown("TQ580") or shown("MainWnd"))[0]
            wait_for("the simulated keyboard", lambda: "添加一个键盘设备" in trace())
            title = subprocess.run(["xprop", "-id", window_id, "WM_NAME"], capture_output=True,
                                   text=True).stdout
            classes = subprocess.run(["xprop", "-id", window_id, "WM_CLASS"], capture_output=True,
                                     text=True).stdout
            entry = open(os.path.join(local, "usr/local/share/applications/org.tq580.TQ580.desktop"),
                         encoding="utf-8").read()
            wm_class = re.search(r"^StartupWMClass=(.*)$", entry, re.M).group(1)
            if '"%s"' % wm_class not in classes:
                fail("the window's class %s is not the desktop entry's %s" % (classes.strip(), wm_class))
            print("the installed program's window:", title.strip(), classes.strip())
            wait_for("the window painted", lambda: painted(window_id))
            save_window(window_id, os.path.join(SHOTS, "installed_program.png"))
        finally:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                fail("the program did not end on SIGTERM")
        check_uninstall(local, before, manifest, folders)
        check_uninstall(system, set(), system_manifest, system_folders)
        # The stage's folders stayed in the record, still the stage's to remove (its
        # manifest names the same files as the local one's).
        check_uninstall(stage, set(), manifest, folders)
    finally:
        shutil.rmtree(top, ignore_errors=True)
    print("PASS")


main()
