#!/usr/bin/env python3
"""The built program started on a session bus with no tray, which a tray joins
later and leaves again: once the test tray watcher runs, the program's icon
registers with it, its menu opens from the tray and the close button hides the
window; when the watcher ends while the window is hidden, the window comes back
(minimised, on screen here with no window manager) and the close button no
longer hides it; a tray that starts again gets the icon again.

Usage (under xvfb-run and dbus-run-session): tray_later_e2e.py TQ580 TRAY_WATCHER"""
import sys

from e2e_support import (click, dbus_call, exit_from_menu, fail, hidden, main_window_at,
                         private_home, program_env, shown, start_program, start_tray_watcher,
                         tray_item, wait_for)

PROGRAM, WATCHER = sys.argv[1], sys.argv[2]


def click_close():
    main_window_at(144)
    click("closebtn")


def stop_watcher(watcher):
    watcher.terminate()
    watcher.wait(timeout=10)


def main():
    home = private_home("tq580-tray-later-e2e-", 1033)
    program, trace = start_program(PROGRAM, program_env(home), home)
    watcher = None
    try:
        main_window_at(144)
        wait_for("the start without a tray", lambda: "tray: no tray host" in trace())

        watcher = start_tray_watcher(WATCHER)
        service, path = tray_item(watcher)
        wait_for("the tray to be taken up", lambda: "a tray host appeared" in trace())
        print("a tray started after the program got its icon:", service, path)

        click_close()
        wait_for("the close button to hide the window", lambda: hidden("MainWnd"))
        dbus_call(service, path, "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0")
        wait_for("the tray click to show the window", lambda: shown("MainWnd"))
        print("with the later tray the close button hid the window and the tray showed it")

        click_close()
        wait_for("the close button to hide the window", lambda: hidden("MainWnd"))
        before = trace().count("tray: no tray host")
        stop_watcher(watcher)
        wait_for("the window to come back when the tray left",
                 lambda: shown("MainWnd") and trace().count("tray: no tray host") > before)
        print("the window came back when the tray left while it was hidden")

        click_close()
        wait_for("the close button's trace", lambda: "close button minimises" in trace())
        if hidden("MainWnd") or not shown("MainWnd"):
            fail("with the tray gone the close button hid the window")
        print("with the tray gone the close button left the window reachable")

        watcher = start_tray_watcher(WATCHER)
        service, path = tray_item(watcher)
        dbus_call(service, path, "org.kde.StatusNotifierItem.ContextMenu", "int32:400", "int32:300")
        menu = wait_for("the tray menu", lambda: shown("DuiMenuWnd"))
        exit_from_menu(menu, program, "Exit in the menu of the tray that came back")
        if "not on the UI thread" in trace():
            fail("a window was destroyed off the UI thread at the end")
        print("the tray that came back got the icon; its menu's Exit ended the program with 0")
    finally:
        if program.poll() is None:
            program.kill()
        if watcher and watcher.poll() is None:
            watcher.kill()
    print("PASS")


if __name__ == "__main__":
    main()
