#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks (xdotool). Mouse page,
recoil tab: gun 2, bullet 4 (index 3), X to the left, Y 7 and a delay of 120 typed, then "write to mouse":
the focus loss saves the bullet first and the mouse's recoil image holds it. Headset page: a
preset, a band moved (the custom equaliser takes over), a custom equaliser saved under a name
and deleted, the voice changer switched on with a voice; the simulated sound chip's log shows
each. Screenshots of the recoil editor, the equaliser and the voice changer are saved.
    recoil_headset_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import os
import sys

from e2e_support import (MainWindow, click, click_device, fail, load_json, private_home, program_env,
                         start_program, stays, stop_program, wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
RECOIL_TAB, GUN_2, BULLET_4 = "mouse_device_seting_option_2", "shoot_gun_op_1", "bullet_op_3"
EQUALISER_TAB, VOICE_TAB = "6533_voice_Op_tab", "magic_Op_tab"
ROCK_PRESET, BAND_250_HZ = "6533_eq_option_3", "6533_eq_hz_slider_3"
DEEP_VOICE = "magic_option_2"


def main():
    home = private_home("tq580-recoil-e2e-", LANGUAGE)
    state = home + "/sim/"
    gun_file = home + "/data/TQ580/mouse/ShootData_1.Shoot"
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state)
    program, _ = start_program(PROGRAM, env, home)

    def chip_writes():
        return [w["Name"] for w in (load_json(state + "audiochip.json") or {}).get("Writes", [])]

    try:
        wait_for("the mouse's state", lambda: load_json(state + "mouse.json"), 30.0)
        main = MainWindow()
        retype = main.retype

        def shot(name):
            main.shot(SHOTS, "recoil_e2e", name, LANGUAGE)

        # The recoil editor.
        click_device("mouse")
        click(RECOIL_TAB)
        click(GUN_2)
        click(BULLET_4)
        click("bullet_x_check")
        retype("bullet_y_eidt", "7")
        retype("bullet_delay_eidt", "120")
        shot("mouse")
        click("shootdate_save_btn")

        def bullet_4():
            events = (load_json(gun_file) or {}).get("Events", [])
            return events[3 * 6 + 2:3 * 6 + 4] if len(events) == 180 else None
        move_x, move_y = wait_for("bullet 4 of gun 2 saved with its 180 events", lambda: (
            lambda b: b if b and b[1]["Delay"] == 120 else None)(bullet_4()),
            detail=lambda: repr((load_json(gun_file) or {}).get("Events", [])[3 * 6 + 2:3 * 6 + 4]))
        if (move_x["Action"], move_y["Button"], move_y["Delay"]) != ("down", 7, 120):
            fail("bullet 4 of gun 2 was not saved: %r %r" % (move_x, move_y))

        def downloaded():
            image = (load_json(state + "mouse.json") or {}).get("ShootImage", {})
            records = image.get("Records", [])
            if not image.get("Complete") or len(records) != 4 or len(records[1]) != 180:
                return None
            return records[1][3 * 6 + 3]
        event = wait_for("the recoil image on the mouse", downloaded)
        if (event["Button"], event["Delay"], event["Type"]) != (7, 120, 5):
            fail("the mouse received %r" % event)
        print("recoil: bullet saved on focus loss and downloaded")

        # The equaliser and the voice changer.
        click_device("headset")
        click(EQUALISER_TAB)
        before = len(chip_writes())
        click(ROCK_PRESET)
        # Its bands are written in order: the last one ends the preset.
        wait_for("the preset on the chip", lambda: "EQ_Slider10" in chip_writes()[before:],
                 detail=lambda: repr(chip_writes()[-12:]))
        before = len(chip_writes())
        click(BAND_250_HZ, at=(0.5, 0.18))
        wait_for("the 250 Hz band on the chip", lambda: len(chip_writes()) > before)
        stays("moving the 250 Hz band wrote more than its slider",
              lambda: chip_writes()[before:] == ["EQ_Slider4"], 0.5,
              detail=lambda: repr(chip_writes()[before:]))
        retype("custom_eq_name_edit", "Mine")
        click("hs_EQ_btn_save")
        profile = home + "/data/TQ580/HD/"
        def saved_names():
            for name in os.listdir(profile):
                text = open(profile + name, encoding="utf-8", errors="replace").read()
                if name.endswith(".Json") and '"Mine"' in text:
                    return name
            return None
        wait_for("the custom equaliser in the headset's profile", saved_names)
        shot("equaliser")
        click("hs_EQ_btn_delete")
        wait_for("the custom equaliser gone from the profile", lambda: not saved_names())
        click(VOICE_TAB)
        before = len(chip_writes())
        click("magic_enable_option")
        click(DEEP_VOICE)
        wait_for("the voice changer on the chip", lambda: {"Enable_MAGICVOICE", "MagicVoice_Selection"}
                 <= set(chip_writes()[before:]), detail=lambda: repr(chip_writes()[before:]))
        shot("voice")
        print("headset: preset, band, custom equaliser saved and deleted, voice changer")
    finally:
        stop_program(program)
    print("PASS")


main()
