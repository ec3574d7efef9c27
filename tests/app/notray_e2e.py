#!/usr/bin/env python3
"""The built program on an X server whose session bus has no tray: it is titled
TQ580 and carries its icon, the close button leaves the window on screen
(minimised) instead of hiding it, and the tray menu opens from the title bar's
logo, whose Exit ends the program.

Usage (under xvfb-run and dbus-run-session): notray_e2e.py TQ580"""
import subprocess
import sys

from e2e_support import (click, exit_from_menu, fail, main_window_at, private_home, program_env,
                         shown, start_program, wait_for, window_title)

PROGRAM = sys.argv[1]


def main():
    home = private_home("tq580-notray-e2e-", 1033)
    program, trace = start_program(PROGRAM, program_env(home), home)
    try:
        window = main_window_at(144)[0]
        if window_title(window) != "TQ580":
            fail("the main window is titled %r" % window_title(window))
        icon = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], capture_output=True,
                              text=True).stdout
        if "not found" in icon or "=" not in icon:
            fail("the main window carries no icon: %r" % icon[:200])
        print("main window titled TQ580 with its icon")

        click("closebtn")
        wait_for("the close button's trace", lambda: "tray: no tray host" in trace())
        if not shown("MainWnd"):
            fail("without a tray the close button hid the window")
        print("the close button left the window reachable")

        click("title_logo")
        menu = wait_for("the menu under the logo", lambda: shown("DuiMenuWnd"))
        exit_from_menu(menu, program, "Exit under the logo")
        if "not on the UI thread" in trace():
            fail("a window was destroyed off the UI thread at the end")
        print("Exit under the title bar's logo ended the program with 0")
    finally:
        if program.poll() is None:
            program.kill()
    print("PASS")


if __name__ == "__main__":
    main()
