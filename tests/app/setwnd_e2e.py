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
import subprocess
import sys
import time

from e2e_support import (dbus_call, fail, main_window_at, png, private_home, program_env, shown,
                         start_program, start_tray_watcher, stop_program, tray_item, wait_for,
                         window_pixels, window_title)

PROGRAM, SHOTS, WATCHER = sys.argv[1], sys.argv[2], sys.argv[3]

SET_BUTTON = (896, 24)  # "setbtn" in main.xml's units (the window is 1000 units wide)
# setwnd.xml's units (630 x 500): the language combo and "laterbtn".
LANGUAGE_COMBO = (282, 69)
LATER_BUTTON = (555, 466)
LIST_TOP, ENTRY_HEIGHT = 86, 30  # the drop-down list under the combo


def save(window_id, path):
    """The window as PNG; it must show more than a few colours over its whole height."""
    width, height, rows = window_pixels(window_id)
    with open(path, "wb") as out:
        out.write(png(width, height, rows))
    colours = set(row[i:i + 3] for row in rows[::7] for i in range(0, width * 3, 21))
    if len(colours) < 8:
        fail("the window image is blank: " + path)
    print("saved", path)


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], check=True)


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
        _, _, x, y, width, _ = main_window_at(screen_dpi)
        scale = width / 1000.0
        time.sleep(1.0)
        click(x + SET_BUTTON[0] * scale, y + SET_BUTTON[1] * scale)
        settings = wait_for("the settings window", lambda: shown("SetWnd"))
        set_id, _, sx, sy, swidth, _ = settings
        if window_title(set_id) != SETTINGS_TITLES[language]:
            fail("the settings window is titled %r" % window_title(set_id))
        if swidth != int(630 * scale):
            fail("the settings window is %d wide at DPI %d" % (swidth, screen_dpi))
        wait_for("the check to end without a server",
                 lambda: "update: no update server configured" in trace())
        time.sleep(0.8)  # painted
        os.makedirs(SHOTS, exist_ok=True)
        save(set_id, os.path.join(SHOTS, "setwnd" + suffix + ".png"))
        print("the settings window opened from setbtn; no server: no information")

        click(sx + LANGUAGE_COMBO[0] * scale, sy + LANGUAGE_COMBO[1] * scale)
        time.sleep(0.5)
        # The drop-down list opens under the combo: an entry other than the current language.
        click(sx + LANGUAGE_COMBO[0] * scale,
              sy + (LIST_TOP + ENTRY_HEIGHT * (pick + 0.5)) * scale)
        wait_for("the language stored by the main window",
                 lambda: stored_language(config) not in (None, language))
        print("a language was picked: the main window stored", stored_language(config))
        time.sleep(0.5)
        click(sx + LATER_BUTTON[0] * scale, sy + LATER_BUTTON[1] * scale)
        wait_for("the settings window to close", lambda: not shown("SetWnd"))
        print("laterbtn closed the settings window")

        service, path = tray_item(watcher)
        dbus_call(service, path, "org.kde.StatusNotifierItem.ContextMenu", "int32:400", "int32:300")
        menu = wait_for("the tray menu", lambda: shown("DuiMenuWnd"))
        _, _, mx, my, mwidth, mheight = menu
        # Three items of 30 units in a 4-unit inset: "setwnd_menu" is the first.
        menu_scale = mheight / 98.0
        click(mx + mwidth // 2, my + (4 + 15) * menu_scale)
        settings = wait_for("the settings window from the tray menu", lambda: shown("SetWnd"))
        again_id, _, sx, sy, _, _ = settings
        if window_title(again_id) != SETTINGS_TITLES.get(stored_language(config)):
            fail("after the language change the settings window is titled %r" % window_title(again_id))
        time.sleep(0.5)
        click(sx + LATER_BUTTON[0] * scale, sy + LATER_BUTTON[1] * scale)
        wait_for("the settings window to close again", lambda: not shown("SetWnd"))
        print("the tray menu's setwnd_menu opened it, and laterbtn closed it")
    finally:
        watcher.terminate()
        stop_program(program)


def main():
    # Xvfb's screen decides the window's DPI: 1920 x 1080 gives 144, 1280 x 800 gives 96.
    if len(sys.argv) > 4 and sys.argv[4] == "96":
        run(96, 2052, 1, "_zh_96")
    else:
        run(144, 1033, 0, "_en_144")
    print("PASS")


main()
