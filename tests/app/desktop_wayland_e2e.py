#!/usr/bin/env python3
"""The built program on Wayland under a headless wlroots compositor (sway, as an unprivileged
user, on a desktop of one colour), with a simulated keyboard:
- every size the compositor gives the main window is its content's size (it says it cannot be
  resized, and has its final size before it first shows);
- no pixel of the window shows the desktop's colour (the gaps between keys included);
- the lighting mode list, opened where it does not fit below its combo, lies above the combo
  and leaves the combo in sight.
Screenshots with grim. Exits 77 with the reason where the compositor cannot run.

Usage: desktop_wayland_e2e.py TQ580 SCREENSHOT_FOLDER"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import (NOBODY, as_nobody, end_process, fail, sanitizer_env, settles, skip,
                         wait_for)
from wayland_pointer import WaylandPointer

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
SCREEN = (1920, 1080)
# The desktop's colour: one no part of the window draws (full-saturation LED colours always have
# a channel at 0 or 255).
DESKTOP = b"\x6c\x1f\x99"
CONFIG = """output HEADLESS-1 resolution %dx%d bg #6C1F99 solid_color
default_border none
""" % SCREEN


class Session:
    """sway and the program, run as an unprivileged user in a private runtime folder."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="tq580-wayland-e2e-")
        os.chmod(self.folder, 0o700)
        self.drop = []
        self.program_path = PROGRAM
        if os.geteuid() == 0:
            self.drop, self.program_path = as_nobody(PROGRAM)
            os.chown(self.folder, NOBODY, NOBODY)
        with open(os.path.join(self.folder, "sway.conf"), "w") as out:
            out.write(CONFIG)
        if self.drop:
            os.chown(os.path.join(self.folder, "sway.conf"), NOBODY, NOBODY)
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.folder,
                    "XDG_RUNTIME_DIR": self.folder, "WLR_BACKENDS": "headless",
                    "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.log = open(os.path.join(self.folder, "sway.log"), "w")
        self.sway = subprocess.Popen(self.drop + ["sway", "-c", self.folder + "/sway.conf"],
                                     env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        self.program = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.sway.poll() is None:
            sockets = glob.glob(self.folder + "/sway-ipc.*.sock")
            if sockets and os.path.exists(self.folder + "/wayland-1"):
                self.ipc = sockets[0]
                break
            time.sleep(0.05)
        else:
            self.log.flush()
            skip("sway did not start headless: " + open(self.folder + "/sway.log").read()[-400:])
        self.env["WAYLAND_DISPLAY"] = "wayland-1"

    def start_program(self, *folders, **extra_env):
        """Starts the program with the simulated keyboard, in English, its data, layout trace and
        the given folders under the session's folder; returns the layout folder."""
        layout = self.folder + "/layout"
        for folder in ("layout", "config/TQ580") + folders:
            os.makedirs(os.path.join(self.folder, folder))
        with open(self.folder + "/config/TQ580/settings.json", "w") as out:
            json.dump({"SOFTWARE\\TQ580": {"LANGUAGE": 1033}}, out)
        if self.drop:
            for root, names, files in os.walk(self.folder):
                for name in names + files:
                    os.chown(os.path.join(root, name), NOBODY, NOBODY)
        env = dict(self.env, QT_QPA_PLATFORM="wayland", TQ580_SIMULATE="keyboard",
                   TQ580_TRACE="1", XDG_DATA_HOME=self.folder + "/data",
                   XDG_CONFIG_HOME=self.folder + "/config", TQ580_TRACE_LAYOUT=layout,
                   **sanitizer_env(), **extra_env)
        trace = open(self.folder + "/trace.txt", "w")
        self.program = subprocess.Popen(self.drop + [self.program_path], env=env, stderr=trace)
        return layout

    def run(self, *command):
        return subprocess.run(self.drop + list(command), env=self.env, capture_output=True,
                              check=True).stdout

    def tree_window(self, title):
        """The rect of the shown window with that title, or None."""
        def walk(node):
            if node.get("name") == title and node.get("visible"):
                yield node["rect"]
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from walk(child)
        tree = json.loads(self.run("swaymsg", "-s", self.ipc, "-t", "get_tree"))
        return next(walk(tree), None)

    def screenshot(self, name=None):
        """(width, height, rows of RGB bytes) of the whole output; saved as PNG with a name."""
        if name:
            path = os.path.join(self.folder, name + ".png")
            self.run("grim", path)
            os.makedirs(SHOTS, exist_ok=True)
            shutil.copy(path, os.path.join(SHOTS, "desktop_wayland_%s.png" % name))
        data = self.run("grim", "-t", "ppm", "-")
        header = data.split(b"\n", 3)
        width, height = map(int, header[1].split())
        pixels = header[3]
        return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]

    def close(self):
        for process in (self.program, self.sway):
            end_process(process)
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def controls(folder, window="MainWnd"):
    """{name: [[left, top, right, bottom, enabled, selected], ...]} in window pixels, as the
    program's newest window of that class last painted; {} before one did."""
    paths = sorted(glob.glob("%s/%s.*.json" % (folder, window)), key=os.path.getmtime)
    for path in reversed(paths):
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)["controls"]
        except (OSError, ValueError, KeyError):
            pass  # the window went away
    return {}


def main():
    for tool in ("sway", "swaymsg", "grim"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        skip("Qt's Wayland platform plugin (qt6-wayland) is not installed")
    session = Session()
    try:
        layout = session.start_program()

        # Every size the window has from its first show on is its content's.
        content = (1500, 960)  # 1000 x 640 units at DPI 144 on a 1920 x 1080 output
        sizes = []
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and len(sizes) < 40:
            rect = session.tree_window("TQ580")
            if rect:
                sizes.append((rect["width"], rect["height"]))
            time.sleep(0.05)
        if not sizes:
            fail("the main window did not show")
        if set(sizes) != {content}:
            fail("the compositor gave the main window sizes %s, its content is %s"
                 % (sorted(set(sizes)), content))
        print("the main window had its content's size %s from its first show on" % (content,))
        rect = session.tree_window("TQ580")
        left, top = rect["x"], rect["y"]

        def control(name, index=0):
            """(left, top, right, bottom) of the control on the output, once it is painted."""
            rects = wait_for("the main window's %s #%d" % (name, index),
                             lambda: controls(layout).get(name, [])[index:])
            x0, y0, x1, y1 = rects[0][:4]
            return left + x0, top + y0, left + x1, top + y1

        def centre(name):
            x0, y0, x1, y1 = control(name)
            return (x0 + x1) // 2, (y0 + y1) // 2

        def new_frame():
            """A screenshot composed after this call: the keys' light preview redraws them several
            times a second, so a frame that differs from the present one is a later one."""
            present = session.screenshot()[2]
            wait_for("a new frame", lambda: session.screenshot()[2] != present, 10)

        pointer = WaylandPointer(session.folder + "/wayland-1", *SCREEN)
        pointer.click(*centre("device_select"))
        wait_for("the keyboard's page with its keys", lambda: all(
            name in controls(layout) for name in ("keyboard_device_page", "key_0")))
        new_frame()
        width, height, rows = session.screenshot("keyboard_page")
        through = [(x - left, y - top) for y in range(top, top + content[1])
                   for x in range(left, left + content[0]) if rows[y][x * 3:x * 3 + 3] == DESKTOP]
        if through:
            fail("%d pixels of the window at %s show the desktop's colour, such as %s"
                 % (len(through), (left, top), through[:3] + through[-3:]))
        print("no pixel of the window shows the desktop")

        # The lighting mode list where it does not fit below its combo.
        combo_left, combo_top, combo_right, combo_bottom = control("light_combo_modeSelect")
        x, y = centre("light_combo_modeSelect")
        pointer.move(x, y)
        # The combo drawn under the pointer: its own pixels no longer change.
        settles("the combo under the pointer", lambda: [
            row[combo_left * 3:combo_right * 3]
            for row in session.screenshot()[2][combo_top:combo_bottom]])
        _, _, before = session.screenshot()
        pointer.click(x, y)
        wait_for("the mode list painted", lambda: controls(layout, "ComboWnd"))
        new_frame()
        _, _, after = session.screenshot("mode_list")
        changed_rows = [y for y in range(height) if before[y][x * 3:x * 3 + 3] != after[y][x * 3:x * 3 + 3]]
        above = [y for y in changed_rows if y < combo_top - 2]
        # The combo's own look changes while its list is open, so its rows are not compared:
        # the list must open above it and end at its top edge.
        if not above:
            fail("the mode list did not open above its combo (changed rows %s)"
                 % (changed_rows[:3] + changed_rows[-3:]))
        if above[-1] < combo_top - 8:
            fail("the mode list ends at row %d, away from its combo's top %d" % (above[-1], combo_top))
        print("the mode list lies above its combo, from row %d to %d; the combo at %d-%d"
              % (above[0], above[-1], combo_top, combo_bottom))
        pointer.close()
    finally:
        session.close()
    print("PASS")


if __name__ == "__main__":
    main()
