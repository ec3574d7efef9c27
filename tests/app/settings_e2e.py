#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, used by real clicks:
the keyboard's system page (a report rate chosen) and the mouse's DPI page (a
stage switched off, a report rate chosen); what the devices received is read
from their state files (TQ580_SIM_STATE). Each function tab clicked is the one
lit tab of its page. Run at DPI 144 in English and at DPI 96 in Chinese; the
pages are saved as PNG into the screenshot folder.
    settings_e2e.py PROGRAM SCREENSHOT_FOLDER [96]"""
import json
import os
import subprocess
import sys
import time

from e2e_support import (fail, main_window_at, private_home, program_env, save_window,
                         start_program, stop_program, wait_for, window_pixels)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]

# Layout units of main.xml and the device pages (the window is 1000 x 640 units).
MOUSE_ITEM = (71, 76)  # the device bar's mouse icon
TAB_X = [66, 178, 290, 402, 514]  # "deng_Op_tab" ... "cursor_Op_tab"
TAB_Y, TAB_UNDERLINE_Y = 165, 179.5
SYSTEM_TAB = 3  # "system_Op_tab": the keyboard's system page, the mouse's DPI page
KEYBOARD_RATE_1000 = (340, 475)  # "polling_rate_option_3" of the keyboard
MOUSE_STAGE_5_CHECK = (339, 384)  # "DPI_enable_check_4"
MOUSE_RATE_1000 = (635, 469)  # "polling_rate_option_3" of the mouse


def state(folder, name):
    try:
        with open(os.path.join(folder, name + ".json"), encoding="utf-8") as source:
            return json.load(source)
    except (OSError, ValueError):
        return None  # not written yet, or being replaced


def current_block(folder, name):
    device = state(folder, name)
    if not device or not device.get("ParameterBlocks"):
        return None
    return device["ParameterBlocks"][0]


def lit_tabs(window_id, scale, count):
    """The tabs whose underline shows the accent colour."""
    width, _, rows = window_pixels(window_id)
    lit = []
    for tab in range(count):
        x = int(TAB_X[tab] * scale)
        best = 0
        for dy in range(-3, 4):
            y = int((TAB_UNDERLINE_Y + dy * 0.5) * scale)
            r, g, b = rows[y][x * 3:x * 3 + 3]
            best = max(best, b - r)
        if best > 120:
            lit.append(tab)
    return lit


def run(screen_dpi, language, suffix):
    home = private_home("tq580-settings-e2e-", language)
    sim_state = home + "/state"
    os.makedirs(sim_state)
    program, trace = start_program(
        PROGRAM, program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=sim_state), home)
    try:
        window_id, _, x, y, width, _ = main_window_at(screen_dpi)
        scale = width / 1000.0
        wait_for("the keyboard and mouse to report their parameters",
                 lambda: current_block(sim_state, "keyboard") and current_block(sim_state, "mouse"))
        time.sleep(1.0)  # the device bar settles on its selection

        def click(point, expect):
            before = trace().count(expect)
            subprocess.run(["xdotool", "mousemove", str(int(x + point[0] * scale)),
                            str(int(y + point[1] * scale)), "click", "1"], check=True)
            wait_for("the notification " + expect.replace("\n", " "), lambda: trace().count(expect) > before)
            time.sleep(0.3)  # painted

        def choose_tab(tab, count, page):
            click((TAB_X[tab], TAB_Y), "selectchanged\n")
            lit = lit_tabs(window_id, scale, count)
            if lit != [tab]:
                save_window(window_id, os.path.join(SHOTS, "settings_tabs_failed" + suffix + ".png"))
                fail("%s: tab %d clicked, lit tabs %r" % (page, tab, lit))

        # The keyboard is selected first: every tab, then its system page.
        for tab in (1, 0, 2, SYSTEM_TAB):
            choose_tab(tab, 4, "keyboard")
        click(KEYBOARD_RATE_1000, "selectchanged\npolling_rate_option_3")
        wait_for("the keyboard's report rate 1000 Hz in its block",
                 lambda: (current_block(sim_state, "keyboard") or {}).get("PollingRate") == 3)
        save_window(window_id, os.path.join(SHOTS, "keyboard_system" + suffix + ".png"))
        print("keyboard: the system page chose 1000 Hz, and the keyboard received it")

        click(MOUSE_ITEM, "selectchanged\ndevice_select")
        for tab in (4, 1, SYSTEM_TAB):
            choose_tab(tab, 5, "mouse")
        click(MOUSE_STAGE_5_CHECK, "selectchanged\nDPI_enable_check_4")
        wait_for("stage 5 switched off in the mouse's block",
                 lambda: ((current_block(sim_state, "mouse") or {}).get("Stages") or [{}] * 5)[4].get("Active") == 0)
        click(MOUSE_RATE_1000, "selectchanged\npolling_rate_option_3")
        wait_for("the mouse's report rate 1000 Hz in its block",
                 lambda: (current_block(sim_state, "mouse") or {}).get("ReportRate") == 3)
        save_window(window_id, os.path.join(SHOTS, "mouse_dpi" + suffix + ".png"))
        print("mouse: stage 5 off and 1000 Hz on the DPI page, and the mouse received both")
    finally:
        stop_program(program)


def main():
    # Xvfb's screen decides the window's DPI: 1920 x 1080 gives 144, 1280 x 800 gives 96.
    if len(sys.argv) > 3 and sys.argv[3] == "96":
        run(96, 2052, "_zh_96")
    else:
        run(144, 1033, "_en_144")
    print("PASS")


main()
