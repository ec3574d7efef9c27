#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks (xdotool). Mouse page,
recoil tab: gun 2, bullet 4 (index 3), X to the left, Y 7 and a delay of 120 typed, then "write to mouse":
the focus loss saves the bullet first and the mouse's recoil image holds it. Headset page: a
preset, a band moved (the custom equaliser takes over), a custom equaliser saved under a name
and deleted, the voice changer switched on with a voice; the simulated sound chip's log shows
each. Screenshots of the recoil editor, the equaliser and the voice changer are saved.
    recoil_headset_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import os
import sys

from e2e_support import (MainWindow, fail, private_home, program_env, start_program, stop_program,
                         wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
# Places in the main window's layout units (1000 x 640 at 96 DPI).
MOUSE_ITEM, HEADSET_ITEM = (72, 78), (600, 78)
RECOIL_TAB = (240, 203)
GUN_2 = (118, 242)
BULLET_4 = (108, 340)
X_CHECK, Y_EDIT, DELAY_EDIT = (93, 420), (230, 448), (215, 476)
WRITE_TO_MOUSE = (228, 506)
EQUALISER_TAB, VOICE_TAB = (177, 165), (289, 165)
ROCK_PRESET = (522, 232)
BAND_250_HZ = (504, 310)
NAME_EDIT, SAVE_EQ, DELETE_EQ = (388, 452), (510, 452), (745, 452)
VOICE_SWITCH, DEEP_VOICE = (322, 204), (488, 258)


def main():
    home = private_home("tq580-recoil-e2e-", LANGUAGE)
    state = home + "/sim/"
    gun_file = home + "/data/TQ580/mouse/ShootData_1.Shoot"
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state)
    program, _ = start_program(PROGRAM, env, home)

    def load(path):
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def chip_writes():
        return [w["Name"] for w in (load(state + "audiochip.json") or {}).get("Writes", [])]

    try:
        wait_for("the mouse's state", lambda: load(state + "mouse.json"), 30.0)
        main = MainWindow()
        click, retype = main.click, main.retype

        def shot(name):
            main.shot(SHOTS, "recoil_e2e", name, LANGUAGE)

        # The recoil editor.
        click(MOUSE_ITEM, 1.0)
        click(RECOIL_TAB)
        click(GUN_2)
        click(BULLET_4)
        click(X_CHECK)
        retype(Y_EDIT, "7")
        retype(DELAY_EDIT, "120")
        shot("mouse")
        click(WRITE_TO_MOUSE, 1.5)
        events = (load(gun_file) or {}).get("Events", [])
        if len(events) != 180:
            fail("gun 2's file lost its bullets: %d events" % len(events))
        move_x, move_y = events[3 * 6 + 2], events[3 * 6 + 3]
        if (move_x["Action"], move_y["Button"], move_y["Delay"]) != ("down", 7, 120):
            fail("bullet 4 of gun 2 was not saved: %r %r" % (move_x, move_y))

        def downloaded():
            image = (load(state + "mouse.json") or {}).get("ShootImage", {})
            records = image.get("Records", [])
            if not image.get("Complete") or len(records) != 4 or len(records[1]) != 180:
                return None
            return records[1][3 * 6 + 3]
        event = wait_for("the recoil image on the mouse", downloaded)
        if (event["Button"], event["Delay"], event["Type"]) != (7, 120, 5):
            fail("the mouse received %r" % event)
        print("recoil: bullet saved on focus loss and downloaded")

        # The equaliser and the voice changer.
        click(HEADSET_ITEM, 1.0)
        click(EQUALISER_TAB)
        click(ROCK_PRESET, 1.0)
        if "Enable_EQ_GFX" not in chip_writes() and "EQ_Slider1" not in chip_writes():
            fail("the preset did not reach the chip: %r" % chip_writes()[-12:])
        before = len(chip_writes())
        click(BAND_250_HZ, 1.0)
        moved = chip_writes()[before:]
        if moved != ["EQ_Slider4"]:
            fail("moving the 250 Hz band wrote %r" % moved)
        retype(NAME_EDIT, "Mine")
        click(SAVE_EQ, 1.0)
        profile = home + "/data/TQ580/HD/"
        def saved_names():
            for name in os.listdir(profile):
                text = open(profile + name, encoding="utf-8", errors="replace").read()
                if name.endswith(".Json") and '"Mine"' in text:
                    return name
            return None
        wait_for("the custom equaliser in the headset's profile", saved_names)
        shot("equaliser")
        click(DELETE_EQ, 1.0)
        wait_for("the custom equaliser gone from the profile", lambda: not saved_names())
        click(VOICE_TAB)
        before = len(chip_writes())
        click(VOICE_SWITCH)
        click(DEEP_VOICE, 1.0)
        voice = chip_writes()[before:]
        if "Enable_MAGICVOICE" not in voice or "MagicVoice_Selection" not in voice:
            fail("the voice changer wrote %r" % voice)
        shot("voice")
        print("headset: preset, band, custom equaliser saved and deleted, voice changer")
    finally:
        stop_program(program)
    print("PASS")


main()
