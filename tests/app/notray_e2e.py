#!/usr/bin/env python3
"""The built program on an X server whose session bus has no tray: it is titled
TQ580 and carries its icon, the close button leaves the window on screen
(minimised) instead of hiding it, and the tray menu opens from the title bar's
logo, whose Exit ends the program.

Usage (under xvfb-run and dbus-run-session): notray_e2e.py TQ580"""
import subprocess
import sys

from e2e_support import (fail, main_window_at, private_home, program_env, shown, start_program,
                         wait_for, window_title)

PROGRAM = sys.argv[1]
# Places in the main window's layout units (1000 x 640 at DPI 96).
CLOSE_BUTTON = (971, 24)
TITLE_LOGO = (28, 24)


def main():
    home = private_home("tq580-notray-e2e-", 1033)
    program, trace = start_program(PROGRAM, program_env(home), home)
    try:
        window, _, x, y, width, _ = main_window_at(144)
        if window_title(window) != "TQ580":
            fail("the main window is titled %r" % window_title(window))
        icon = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], capture_output=True,
                              text=True).stdout
        if "not found" in icon or "=" not in icon:
            fail("the main window carries no icon: %r" % icon[:200])
        print("main window titled TQ580 with its icon")

        scale = width / 1000.0
        at = lambda point: [str(int(x + point[0] * scale)), str(int(y + point[1] * scale))]
        subprocess.run(["xdotool", "mousemove", *at(CLOSE_BUTTON), "click", "1"], check=True)
        wait_for("the close button's trace", lambda: "tray: no tray host" in trace())
        if not shown("MainWnd"):
            fail("without a tray the close button hid the window")
        print("the close button left the window reachable")

        subprocess.run(["xdotool", "mousemove", *at(TITLE_LOGO), "click", "1"], check=True)
        menu = wait_for("the menu under the logo", lambda: shown("DuiMenuWnd"))
        _, _, mx, my, mwidth, mheight = menu
        # Three items of 30 units in a 4-unit inset: "exit" is the last.
        item_scale = mheight / 98.0
        subprocess.run(["xdotool", "mousemove", str(mx + mwidth // 2),
                        str(int(my + (4 + 75) * item_scale)), "click", "1"], check=True)
        try:
            code = program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("Exit under the logo did not end the program")
        if code != 0:
            fail("the program ended with %d" % code)
        if "not on the UI thread" in trace():
            fail("a window was destroyed off the UI thread at the end")
        print("Exit under the title bar's logo ended the program with 0")
    finally:
        if program.poll() is None:
            program.kill()
    print("PASS")


if __name__ == "__main__":
    main()
