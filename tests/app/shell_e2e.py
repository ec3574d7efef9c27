#!/usr/bin/env python3
"""The built program on an X server with a private session bus and a test
tray watcher: the stored language, the skin picker popup, single instance,
window toggled from the tray, a message from another program, and the tray
menu's exit.

Usage (under xvfb-run and dbus-run-session): shell_e2e.py TQ580 TRAY_WATCHER"""
import json
import subprocess
import sys

from e2e_support import (click, control_rect, dbus_call, exit_from_menu, fail, hidden,
                         main_window_at, private_home, program_env, shown, start_program,
                         start_tray_watcher, tray_item, wait_for, window_title)

PROGRAM, WATCHER = sys.argv[1], sys.argv[2]
SET_LIGHT_CONTROL = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}"


def main():
    home = private_home("tq580-e2e-")
    env = program_env(home, LC_ALL="C.UTF-8")
    watcher = start_tray_watcher(WATCHER)

    program, trace = start_program(PROGRAM, env, home)
    try:
        wait_for("the main window to show", lambda: shown("MainWnd"))
        if not shown("TQ580"):
            fail("the main window is not titled TQ580")
        print("main window shown, titled TQ580")

        # A first start under a locale of no listed language (C) takes English and stores it.
        settings = json.load(open(home + "/config/TQ580/settings.json", encoding="utf-8"))
        if settings.get("SOFTWARE\\TQ580", {}).get("LANGUAGE") != 1033 or "写成功！" not in trace():
            fail("the first language was not stored: %r" % settings)
        print("the language id was stored")

        # The skin picker opens under the title bar's skin button, its right edge at the
        # button's, and closes on a click outside it (on the no-device view).
        # Placed for the monitor first: 144 DPI on this screen.
        main_window_at(144)
        _, _, right, bottom = control_rect("skinbtn")
        click("skinbtn")
        picker = wait_for("the skin picker", lambda: shown("UISkinFrame"))
        _, _, px, py, pwidth, _ = picker
        if abs(px + pwidth - right) > 4 or abs(py - bottom) > 4:
            fail("the skin picker is not under the skin button: %r, button to %r" %
                 (picker, (right, bottom)))
        click("No_device_Link", at=(0.2, 0.7))
        wait_for("the skin picker to close", lambda: not shown("UISkinFrame"))
        print("the skin picker opened under its button and closed on an outside click")

        service, path = tray_item(watcher)
        dbus_call(service, path, "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0")
        wait_for("the tray click to hide the window", lambda: hidden("MainWnd"))
        print("tray click hid the window")

        second = subprocess.run([PROGRAM], env=env, capture_output=True, timeout=20)
        if second.returncode != 0:
            fail("a second start ended with %d" % second.returncode)
        wait_for("the hidden window to come to the front", lambda: shown("MainWnd"))
        print("second start exited 0 and the window came to the front")

        # With a tray the close button hides the window.
        main_window_at(144)
        click("closebtn")
        wait_for("the close button to hide the window", lambda: hidden("MainWnd"))
        dbus_call(service, path, "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0")
        wait_for("the tray click to show the window", lambda: shown("MainWnd"))
        print("with a tray the close button hid the window")

        dbus_call("org.tq580.TQ580", "/org/tq580/TQ580", "org.tq580.TQ580.Messages.PostMessage",
                  "string:" + SET_LIGHT_CONTROL, "uint64:1", "int64:0")
        wait_for("the lighting control to switch off", lambda: "control_light_status: 不控制灯光" in trace())
        print("another program switched the lighting control off")

        dbus_call(service, path, "org.kde.StatusNotifierItem.ContextMenu", "int32:400", "int32:300")
        menu = wait_for("the tray menu", lambda: shown("DuiMenuWnd"))
        if window_title(menu[0]) != "TQ580":
            fail("the tray menu is titled %r" % window_title(menu[0]))
        exit_from_menu(menu, program, "the menu's exit")
        text = trace()
        end = text.find("退出测试")
        if end < 0 or text.count("所有对象处于激发状态", end) != 2:
            fail("the threads were not stopped in time before the end:\n" + text[-2000:])
        if "not on the UI thread" in text:
            fail("a window was destroyed off the UI thread at the end:\n" + text[-2000:])
        print("the menu's exit ended the program with 0 after its threads stopped")
    finally:
        if program.poll() is None:
            program.kill()
        watcher.kill()
    print("PASS")


if __name__ == "__main__":
    main()
