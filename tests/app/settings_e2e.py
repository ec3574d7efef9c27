#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, used by real clicks:
the keyboard's system page (a report rate chosen) and the mouse's DPI page (a
stage switched off, a report rate chosen); what the devices received is read
from their state files (TQ580_SIM_STATE). Each function tab clicked is the one
lit tab of its page. Run at DPI 144 in English and at DPI 96 in Chinese; the
pages are saved as PNG into the screenshot folder.
    settings_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import os
import sys

from e2e_support import (click, click_device, fail, layout, main_window_at, private_home,
                         program_env, save_window, screen_dpi, shows, start_program, stop_program,
                         wait_for, window_pixels)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]

TABS = ["deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab"]
SYSTEM_TAB = 3  # the keyboard's system page, the mouse's DPI page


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


def lit_tabs(window_id, count):
    """The tabs whose underline (the bottom of the tab) shows the accent colour."""
    _, _, rows = window_pixels(window_id)
    controls = layout()
    lit = []
    for tab in range(count):
        left, _, right, bottom = controls[TABS[tab]][0][:4]
        x = (left + right) // 2
        best = 0
        for y in range(bottom - 6, bottom):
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
        window_id = main_window_at(screen_dpi)[0]
        wait_for("the keyboard and mouse to report their parameters",
                 lambda: current_block(sim_state, "keyboard") and current_block(sim_state, "mouse"))
        shows("keyboard_device_page")  # the device bar's first selection

        def click_for(name, expect):
            before = trace().count(expect)
            click(name)
            wait_for("the notification " + expect.replace("\n", " "), lambda: trace().count(expect) > before)

        def choose_tab(tab, count, page):
            click_for(TABS[tab], "selectchanged\n")

            def failed():
                save_window(window_id, os.path.join(SHOTS, "settings_tabs_failed" + suffix + ".png"))
                return "lit tabs %r" % lit_tabs(window_id, count)
            wait_for("%s: tab %d clicked, the one lit" % (page, tab),
                     lambda: lit_tabs(window_id, count) == [tab], 5, detail=failed)

        # The keyboard is selected first: every tab, then its system page.
        for tab in (1, 0, 2, SYSTEM_TAB):
            choose_tab(tab, 4, "keyboard")
        click_for("polling_rate_option_3", "selectchanged\npolling_rate_option_3")
        wait_for("the keyboard's report rate 1000 Hz in its block",
                 lambda: (current_block(sim_state, "keyboard") or {}).get("PollingRate") == 3)
        save_window(window_id, os.path.join(SHOTS, "keyboard_system" + suffix + ".png"))
        print("keyboard: the system page chose 1000 Hz, and the keyboard received it")

        click_device("mouse")
        for tab in (4, 1, SYSTEM_TAB):
            choose_tab(tab, 5, "mouse")
        click_for("DPI_enable_check_4", "selectchanged\nDPI_enable_check_4")
        wait_for("stage 5 switched off in the mouse's block",
                 lambda: ((current_block(sim_state, "mouse") or {}).get("Stages") or [{}] * 5)[4].get("Active") == 0)
        click_for("polling_rate_option_3", "selectchanged\npolling_rate_option_3")
        wait_for("the mouse's report rate 1000 Hz in its block",
                 lambda: (current_block(sim_state, "mouse") or {}).get("ReportRate") == 3)
        save_window(window_id, os.path.join(SHOTS, "mouse_dpi" + suffix + ".png"))
        print("mouse: stage 5 off and 1000 Hz on the DPI page, and the mouse received both")
    finally:
        stop_program(program)


def main():
    dpi, language = screen_dpi(), int(sys.argv[3])
    run(dpi, language, "_%s_%d" % ({1033: "en", 2052: "zh"}[language], dpi))
    print("PASS")


main()
