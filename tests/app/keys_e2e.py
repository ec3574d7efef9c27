#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks: on the keyboard's key
tab a key is clicked, the keyboard-key function chosen, the key edit focused and Ctrl+A pressed
(xdotool): the Ctrl option and "A" show and the key goes to the device as {0x20, 0x01, 0x04}
when saved. With the focus elsewhere the hook is gone: a further key changes nothing. On the
mouse a side key is given the tilt function and saved. Screenshots of both pages are saved.
    keys_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import subprocess
import sys

from e2e_support import (MainWindow, click, click_device, fail, pick_entry, private_home,
                         program_env, selected, start_program, stays, stop_program, wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
KEYBOARD_A, MOUSE_SIDE_KEY = "key_64", "key_3"
# The functions' entries in the list: "Keyboard key" and "Tilt".
KEYBOARD_KEY_ITEM, MOUSE_TILT_ITEM = 6, 2


def main():
    home = private_home("tq580-keys-e2e-", LANGUAGE)
    state = home + "/sim/"
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state)
    program, _ = start_program(PROGRAM, env, home)

    def table(name):
        try:
            with open(state + name + ".json", encoding="utf-8") as f:
                return json.load(f).get("KeyTable", "")
        except (OSError, ValueError):
            return None

    try:
        wait_for("the keyboard's state", lambda: table("keyboard"), 30.0)
        main = MainWindow()

        def key(name):
            subprocess.run(["xdotool", "key", name], check=True)

        click_device("keyboard")
        click("key_Op_tab")
        click(KEYBOARD_A)
        pick_entry("keyset_function_combo", KEYBOARD_KEY_ITEM)
        click("keyset_keyboard_text_edit")
        before = table("keyboard")
        key("ctrl+a")
        wait_for("the Ctrl option ticked by the captured Ctrl+A", lambda: selected("key_ComBox_check_1"))
        main.shot(SHOTS, "keys_e2e", "keyboard", LANGUAGE)
        if table("keyboard") != before:
            fail("the capture reached the device before the save")
        click("key_butt_prosave")
        # The factory table holds A as 200004 at the key's place; saved it is Ctrl+A.
        saved = wait_for("Ctrl+A in the keyboard's table", lambda: (lambda t: t if t and t != before else None)(table("keyboard")))
        if "200104" not in saved or saved.replace("200104", "200004", 1) != before:
            fail("the keyboard's table did not change A alone into Ctrl+A")
        print("keyboard: Ctrl+A captured and saved")

        # Focus elsewhere (on the save button, disabled now): the hook is removed, a key reaches
        # nothing.
        click("key_butt_prosave", enabled=False)
        key("ctrl+b")
        click("key_butt_prosave", enabled=False)
        stays("a key pressed with the focus elsewhere changed the table",
              lambda: table("keyboard") == saved, 1.0)

        click_device("mouse")
        click("key_Op_tab")
        click(MOUSE_SIDE_KEY)
        before = table("mouse")
        pick_entry("keyset_function_combo", MOUSE_TILT_ITEM)
        main.shot(SHOTS, "keys_e2e", "mouse", LANGUAGE)
        click("key_butt_prosave")
        wait_for("a tilt in the mouse's table", lambda: "110001" in (table("mouse") or "") and table("mouse") != before)
        print("mouse: tilt saved")
    finally:
        stop_program(program)
    print("PASS")


main()
