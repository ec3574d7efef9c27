#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device: on the mouse page's DPI stages a click
on stage 3's colour swatch opens the colour dialog; real clicks fill three collection slots (two
from the palette, one from a preset) and confirm. The mouse then holds the last colour for the
stage, and the user's color_option_info.config the three slots. The dialog is saved as PNG, in
English and in Chinese, for review.
    colour_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import json
import os
import subprocess
import sys
import time

from e2e_support import (fail, main_window_at, private_home, program_env, save_window,
                         screen_dpi, shown, start_program, stop_program, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
LANGUAGES = [("en", 1033), ("cn", 2052)]
STAGE = 2
STAGE_RED = 14 + STAGE * 9 + 6  # the stage's red byte in the mouse's parameter block


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], check=True)
    time.sleep(0.2)


def open_colour_dialog(main):
    """In main window units (1000 wide): the mouse's device-bar item (71, 77), the "Performance" tab
    (400, 165), then stage 3's colour swatch (952, 312)."""
    _, _, x, y, width, _ = main
    scale = width / 1000.0
    at = lambda ux, uy: click(x + ux * scale, y + uy * scale)
    at(71, 77)
    time.sleep(1.0)
    at(400, 165)
    time.sleep(0.5)
    at(952, 312)
    return wait_for("the colour dialog", lambda: shown("ColorSelectWnd"), seconds=10)


def use_colour_dialog(dialog, dpi, shot):
    """In PalletDialog.xml units (620 x 400): the palette at x 16-316, y 46-306; presets in two
    rows of ten at y 149 and 179, slots at y 237 and 267, 27 units apart from x 343; confirm at
    (554, 372)."""
    _, _, x, y, width, height = dialog
    scale = width / 620.0
    if abs(scale - dpi / 96.0) > 0.02:
        fail("the colour dialog is %dx%d at DPI %d" % (width, height, dpi))
    at = lambda ux, uy: click(x + ux * scale, y + uy * scale)
    slot = lambda i: at(343 + 27 * (i % 10), 237 + 30 * (i // 10))
    preset = lambda i: at(343 + 27 * (i % 10), 149 + 30 * (i // 10))
    slot(5)
    preset(7)          # the preset's colour fills the selected slot
    slot(12)
    at(60, 120)        # a palette colour fills it
    slot(2)
    at(230, 90)
    time.sleep(0.5)
    save_window(dialog[0], os.path.join(SHOTS, shot))
    at(554, 372)       # confirm


def run(language, language_id, dpi):
    home = private_home("tq580-colour-e2e-", language_id)
    state = home + "/sim/"
    program, _ = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all",
                                                    TQ580_SIM_STATE=state), home)
    user_file = home + "/data/TQ580/color_option_info.config"
    try:
        main = main_window_at(dpi)
        time.sleep(2.0)  # the devices arrive
        dialog = open_colour_dialog(main)
        wait_for("the default colour memory copied", lambda: os.path.exists(user_file))
        use_colour_dialog(dialog, dpi, "colour_dialog_%s_%d.png" % (language, dpi))
        wait_for("the colour dialog to close", lambda: not shown("ColorSelectWnd"))
        slots = json.load(open(user_file, encoding="utf-8"))["coloroptioninfo"][
            "palletDialogcollectcoloroption"]
        filled = [i for i, entry in enumerate(slots) if entry.get("UserData") == "1"]
        if filled != [2, 5, 12]:
            fail("%s: the filled slots are %r" % (language, filled))
        if slots[5]["color"] != "FF0099FF":
            fail("%s: slot 6 holds %s, not the eighth preset" % (language, slots[5]["color"]))
        chosen = slots[2]["color"]

        def stage_colour():
            for name in os.listdir(state):
                with open(state + name, encoding="utf-8") as f:
                    blocks = json.load(f).get("ParameterBlocks")
                if blocks:
                    raw = blocks[0]["Raw"]
                    return raw[2 * STAGE_RED:2 * STAGE_RED + 6].upper()
            return None
        wait_for("the mouse holding stage 3's colour %s" % chosen[2:],
                 lambda: stage_colour() == chosen[2:], seconds=10)
    finally:
        stop_program(program)
    print("%s at DPI %d: slots 3, 6 and 13 filled, stage 3 is %s on the mouse" %
          (language, dpi, chosen[2:]))


def main():
    dpi = screen_dpi()
    for language, language_id in LANGUAGES:
        run(language, language_id, dpi)
    print("PASS")


main()
