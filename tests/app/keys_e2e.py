#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks: on the keyboard's key
tab a key is clicked, the keyboard-key function chosen, the key edit focused and Ctrl+A pressed
(xdotool): the Ctrl option and "A" show and the key goes to the device as {0x20, 0x01, 0x04}
when saved. With the focus elsewhere the hook is gone: a further key changes nothing. On the
mouse a side key is given the tilt function and saved. Screenshots of both pages are saved.
    keys_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import os
import subprocess
import sys
import time

from e2e_support import (fail, private_home, program_env, save_window, shown, start_program,
                          stop_program, wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
# Places in the main window's layout units (1000 x 640 at 96 DPI).
KEYBOARD_ITEM, MOUSE_ITEM = (248, 78), (72, 78)
KEY_TAB = (178, 165)
KEYBOARD_A = (197, 328)
KEYBOARD_FUNCTION = (245, 473)
KEYBOARD_KEY_EDIT = (225, 513)
KEYBOARD_SAVE = (905, 600)
MOUSE_SIDE_KEY = (57, 397)
MOUSE_FUNCTION = (540, 228)
MOUSE_SAVE = (905, 337)
ITEM_HEIGHT = 28
# Visible function items: the keyboard hides the DPI and gun keys.
KEYBOARD_KEY_ITEM, MOUSE_TILT_ITEM = 5, 2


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
        wait_for("the main window to show", lambda: shown("MainWnd"), 30.0)
        wait_for("the keyboard's state", lambda: table("keyboard"), 30.0)
        time.sleep(2.0)  # the connect timers read every device first
        _, _, x, y, width, _ = shown("MainWnd")
        scale = width / 1000.0
        dpi = round(96 * scale)

        def at(point):
            return [str(int(x + point[0] * scale)), str(int(y + point[1] * scale))]

        def click(point, settle=0.5):
            subprocess.run(["xdotool", "mousemove"] + at(point) + ["click", "1"], check=True)
            time.sleep(settle)

        def pick(combo, item):
            click(combo)
            _, _, list_x, list_y, _, _ = wait_for("the drop-down", lambda: shown("ComboWnd"))
            subprocess.run(["xdotool", "mousemove", str(int(list_x + 20 * scale)),
                            str(int(list_y + (item + 0.5) * ITEM_HEIGHT * scale)), "click", "1"],
                           check=True)
            time.sleep(0.5)

        def key(name):
            subprocess.run(["xdotool", "key", name], check=True)
            time.sleep(0.5)

        click(KEYBOARD_ITEM, 1.0)
        click(KEY_TAB)
        click(KEYBOARD_A)
        pick(KEYBOARD_FUNCTION, KEYBOARD_KEY_ITEM)
        click(KEYBOARD_KEY_EDIT)
        before = table("keyboard")
        key("ctrl+a")
        save_window(shown("MainWnd")[0], os.path.join(SHOTS, "keys_e2e_keyboard_%d_%d.png" % (dpi, LANGUAGE)))
        if table("keyboard") != before:
            fail("the capture reached the device before the save")
        click(KEYBOARD_SAVE, 1.0)
        # The factory table holds A as 200004 at the key's place; saved it is Ctrl+A.
        saved = wait_for("Ctrl+A in the keyboard's table", lambda: (lambda t: t if t and t != before else None)(table("keyboard")))
        if "200104" not in saved or saved.replace("200104", "200004", 1) != before:
            fail("the keyboard's table did not change A alone into Ctrl+A")
        print("keyboard: Ctrl+A captured and saved")

        # Focus elsewhere: the hook is removed, a key reaches nothing.
        click(KEYBOARD_SAVE)
        key("ctrl+b")
        click(KEYBOARD_SAVE, 1.0)
        if table("keyboard") != saved:
            fail("a key pressed with the focus elsewhere changed the table")

        click(MOUSE_ITEM, 1.0)
        click(KEY_TAB)
        click(MOUSE_SIDE_KEY)
        before = table("mouse")
        pick(MOUSE_FUNCTION, MOUSE_TILT_ITEM)
        save_window(shown("MainWnd")[0], os.path.join(SHOTS, "keys_e2e_mouse_%d_%d.png" % (dpi, LANGUAGE)))
        click(MOUSE_SAVE, 1.0)
        wait_for("a tilt in the mouse's table", lambda: "110001" in (table("mouse") or "") and table("mouse") != before)
        print("mouse: tilt saved")
    finally:
        stop_program(program)
    print("PASS")


main()
