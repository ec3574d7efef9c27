#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device: on the mouse page's DPI stages a click
on stage 3's colour swatch opens the colour dialog; real clicks fill three collection slots (two
from the palette, one from a preset) and confirm. The mouse then holds the last colour for the
stage, and the user's color_option_info.config the three slots. The dialog is saved as PNG, in
English and in Chinese, for review.
    colour_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import json
import os
import sys

from e2e_support import (click, click_device, fail, main_window_at, private_home, program_env,
                         save_window, screen_dpi, shown, start_program, stop_program, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
WINDOW = "ColorSelectWnd"
LANGUAGES = [("en", 1033), ("cn", 2052)]
STAGE = 2
STAGE_RED = 14 + STAGE * 9 + 6  # the stage's red byte in the mouse's parameter block


def open_colour_dialog():
    """The mouse's device-bar item, its "Performance" tab, then stage 3's colour swatch."""
    click_device("mouse")
    click("system_Op_tab")
    click("DPI_color_option_%d" % STAGE)
    return wait_for("the colour dialog", lambda: shown("ColorSelectWnd"), seconds=10)


def use_colour_dialog(dialog, dpi, shot):
    """Collection slots filled from a preset and from two places of the palette, then confirmed."""
    _, _, _, _, width, height = dialog
    if abs(width / 620.0 - dpi / 96.0) > 0.02:
        fail("the colour dialog is %dx%d at DPI %d" % (width, height, dpi))
    slot = lambda i: click("collect_color_option_%d" % i, WINDOW)
    slot(5)
    click("color_option_7", WINDOW)  # the preset's colour fills the selected slot
    slot(12)
    click("Pallet", WINDOW, at=(0.15, 0.28))  # a palette colour fills it
    slot(2)
    click("Pallet", WINDOW, at=(0.71, 0.17))
    save_window(dialog[0], os.path.join(SHOTS, shot))
    click("okbtn", WINDOW)


def run(language, language_id, dpi):
    home = private_home("tq580-colour-e2e-", language_id)
    state = home + "/sim/"
    program, _ = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all",
                                                    TQ580_SIM_STATE=state), home)
    user_file = home + "/data/TQ580/color_option_info.config"
    try:
        main_window_at(dpi)
        dialog = open_colour_dialog()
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
