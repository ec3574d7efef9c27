#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device: the settings window
opened from the title bar's "setbtn" by a real click, a language picked in its
combo (the main window stores it), "laterbtn" closing it; then opened again
from the tray menu's "setwnd_menu" (through a test tray watcher) and closed.
Without an update server the update page reports no information. Saved as
PNG into the screenshot folder.
    setwnd_e2e.py PROGRAM SCREENSHOT_FOLDER TRAY_WATCHER [96]"""
import json
import os
import sys

from e2e_support import (becomes, click, dbus_call, devices_shown, fail, main_window_at,
                         pick_entry, png, private_home, program_env, screen_dpi, shown,
                         start_program, start_tray_watcher, stop_program, tray_item, wait_for,
                         window_pixels, window_title)

PROGRAM, SHOTS, WATCHER = sys.argv[1], sys.argv[2], sys.argv[3]



def save(window_id, path):
    """The window as PNG once it shows more than a few colours over its whole height."""
    last = []

    def painted():
        last[:] = [window_pixels(window_id)]
        width, _, rows = last[0]
        colours = set(row[i:i + 3] for row in rows[::7] for i in range(0, width * 3, 21))
        return len(colours) >= 8

    def blank():
        with open(path, "wb") as out:
            out.write(png(*last[0]))
        return "saved as " + path
    wait_for("the window painted", painted, 30, detail=blank)
    with open(path, "wb") as out:
        out.write(png(*last[0]))
    print("saved", path)


def stored_language(config):
    try:
        with open(config, encoding="utf-8") as source:
            return json.load(source).get("SOFTWARE\\TQ580", {}).get("LANGUAGE")
    except (OSError, ValueError):
        return None


# The settings window's title (its caption) by language id.
SETTINGS_TITLES = {1058: "Налаштування", 1033: "Settings", 1054: "การตั้งค่า", 2052: "设置"}


def run(screen_dpi, language, pick, suffix):
    home = private_home("tq580-setwnd-e2e-", language)
    config = home + "/config/TQ580/settings.json"
    env = program_env(home, TQ580_SIMULATE="all", XDG_CACHE_HOME=home + "/cache")
    watcher = start_tray_watcher(WATCHER)
    program, trace = start_program(PROGRAM, env, home)
    try:
        scale = main_window_at(screen_dpi)[4] / 1000.0
        devices_shown()
        click("setbtn")
        settings = wait_for("the settings window", lambda: shown("SetWnd"))
        set_id, _, _, _, swidth, _ = settings
        if window_title(set_id) != SETTINGS_TITLES[language]:
            fail("the settings window is titled %r" % window_title(set_id))
        if swidth != int(630 * scale):
            fail("the settings window is %d wide at DPI %d" % (swidth, screen_dpi))
        wait_for("the check to end without a server",
                 lambda: "update: no update server configured" in trace())
        # No answer is no success: the accent tick and accent row texts stay away. The window
        # shows the end once it has taken the checker's message (the spinner is accent too).
        accent = []

        def plain():
            swidth_px, _, rows = window_pixels(set_id)
            accent[:] = [sum(1 for row in rows for i in range(0, swidth_px * 3, 3)
                             if row[i] < 60 and 120 < row[i + 1] < 185 and row[i + 2] > 200)]
            return accent[0] <= 40
        settled = becomes(plain, 10.0, poll=0.2)
        os.makedirs(SHOTS, exist_ok=True)
        save(set_id, os.path.join(SHOTS, "setwnd" + suffix + ".png"))
        if not settled:
            fail("the settings window without a server shows %d accent pixels" % accent[0])
        print("the settings window opened from setbtn; no server: no information")

        # An entry of the drop-down other than the current language.
        pick_entry("Language_combox_info", pick, "SetWnd")
        wait_for("the language stored by the main window",
                 lambda: stored_language(config) not in (None, language))
        print("a language was picked: the main window stored", stored_language(config))
        click("laterbtn", "SetWnd")
        wait_for("the settings window to close", lambda: not shown("SetWnd"))
        print("laterbtn closed the settings window")

        service, path = tray_item(watcher)
        dbus_call(service, path, "org.kde.StatusNotifierItem.ContextMenu", "int32:400", "int32:300")
        click("setwnd_menu", "DuiMenuWnd")
        settings = wait_for("the settings window from the tray menu", lambda: shown("SetWnd"))
        again_id = settings[0]
        if window_title(again_id) != SETTINGS_TITLES.get(stored_language(config)):
            fail("after the language change the settings window is titled %r" % window_title(again_id))
        click("laterbtn", "SetWnd")
        wait_for("the settings window to close again", lambda: not shown("SetWnd"))
        print("the tray menu's setwnd_menu opened it, and laterbtn closed it")
    finally:
        watcher.terminate()
        stop_program(program)


def main():
    # The drop-down entry picked: one other than the current language.
    dpi, language = screen_dpi(), int(sys.argv[4])
    run(dpi, language, {1033: 0, 2052: 1}[language], "_%s_%d" % ({1033: "en", 2052: "zh"}[language], dpi))
    print("PASS")


main()
