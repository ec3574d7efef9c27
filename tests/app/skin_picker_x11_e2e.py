#!/usr/bin/env python3
"""The skin picker on X11 under a real window manager (openbox), which never activates it:
- with the picker open, Alt+F4 (the window manager's close of the active window) and other keys
  leave the program running and its main window shown; Escape closes the picker;
- a click on the main window, or on the desktop beside it, closes the picker;
- the custom image closes the picker and opens its file dialog, which takes the keys;
- closed, it leaves the keys to the main window again: Alt+F4 there ends the program with 0.
Exits 77 where openbox or xdotool is not installed.

Usage (under xvfb_run.sh and dbus-run-session): skin_picker_x11_e2e.py TQ580"""
import shutil
import subprocess
import sys

from e2e_support import (click, control, end_process, ended, fail, private_home, program_env, skip,
                         start_program, stays, wait_for)
from x11_desktop import by_role, run, search, start_openbox, xdotool

PROGRAM = sys.argv[1]


def geometry(window_id):
    """(x, y, width, height) of the window on the screen."""
    found = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window_id)],
                           capture_output=True, text=True).stdout
    values = dict(line.split("=") for line in found.split())
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def main():
    for tool in ("openbox", "xdotool"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    home = private_home("tq580-skin-picker-x11-e2e-", 1033)
    env = program_env(home, TQ580_SIMULATE="keyboard")
    window_manager = start_openbox(dict(env, HOME=home))
    program = None
    try:
        program, _ = start_program(PROGRAM, env, home)
        main_id = wait_for("the main window", lambda: by_role("MainWnd"), 30)
        xdotool("windowactivate", "--sync", main_id)
        picker = lambda: by_role("UISkinFrame")

        def alive(what):
            if program.poll() is not None:
                fail("%s ended the program (status %d)" % (what, program.returncode))
            if not by_role("MainWnd"):
                fail(what + " took the main window away")

        def open_picker():
            click("skinbtn")
            wait_for("the skin picker", picker, 10)

        # Keys while the picker is open go to the picker, never to the window manager's close
        # of the main window, which would follow Alt+F4 within this bound.
        for _ in range(3):
            open_picker()
            xdotool("key", "alt+F4")
            stays("Alt+F4 with the skin picker open ended the program",
                  lambda: program.poll() is None and by_role("MainWnd"), 1.0)
            xdotool("key", "a", "Return", "space")
            xdotool("key", "Escape")
            wait_for("Escape to close the skin picker", lambda: not picker(), 10)
            alive("Escape on the skin picker")
        print("3 of 3: Alt+F4 and keys with the picker open left the program running; Escape "
              "closed the picker")

        # A click outside the picker closes it: on the main window, then on the bare desktop.
        open_picker()
        xdotool("mousemove", *control("title_logo"), "click", 1)
        wait_for("a click on the main window to close the skin picker", lambda: not picker(), 10)
        alive("a click on the main window")
        x, y, width, height = geometry(main_id)
        open_picker()
        xdotool("mousemove", x // 2 if x > 40 else x + width + 20, y + height // 2, "click", 1)
        wait_for("a click on the desktop to close the skin picker", lambda: not picker(), 10)
        alive("a click on the desktop")
        print("a click on the main window and one on the desktop each closed the picker")

        # The custom image: the picker closes, and its file dialog has the keyboard.
        open_picker()
        click("skin_Custom", "UISkinFrame")
        dialog = lambda: search("--name", "^Open a background image$")
        wait_for("the custom image's file dialog", dialog, 15)
        if picker():
            fail("the skin picker stayed open over its file dialog")
        wait_for("the file dialog active",
                 lambda: run("xdotool", "getactivewindow").strip() in dialog(), 10)
        xdotool("key", "Escape")
        wait_for("Escape to close the file dialog", lambda: not dialog(), 10)
        alive("the custom image's file dialog")
        print("the custom image closed the picker; Escape reached its file dialog")

        xdotool("windowactivate", "--sync", main_id)
        xdotool("key", "alt+F4")
        ended(program, 15, "Alt+F4 on the main window")
        print("with the picker closed, Alt+F4 on the main window ended the program with 0")
    finally:
        if program and program.poll() is None:
            program.kill()
        end_process(window_manager)
    print("PASS")


if __name__ == "__main__":
    main()
