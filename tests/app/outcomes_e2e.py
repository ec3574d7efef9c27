#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks (xdotool): what the
window shows is what happened.
- Keys: key A given a media key but not saved, then a lighting change, then a restart: the
  profile's key list and the keyboard's table are as before. Media chosen and saved: the table
  holds the first media key at A's place.
- A recording left through the Keys tab: the macro file holds only what was typed before.
- A recoil direction switched and written: the mouse's image holds the new direction.
- The mouse's DPI page: every stage box, the active stage's locked one too, drawn ticked.
- A new profile keeps the keyboard lit: its block holds the template's mode (the wave).
Screenshots of each step are saved.
    outcomes_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import glob
import json
import os
import subprocess
import sys
import time

from e2e_support import (MainWindow, fail, private_home, program_env, shown, start_program,
                         stop_program, wait_for, window_pixels)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
# Places in the main window's layout units (1000 x 640 at 96 DPI).
MOUSE_ITEM, KEYBOARD_ITEM = (72, 78), (248, 78)
LIGHT_TAB, KEY_TAB, MACRO_TAB, DPI_TAB = (66, 165), (178, 165), (290, 165), (402, 165)
BRIGHTNESS_TRACK_LEFT = (103, 482)
KEYBOARD_A = (197, 328)
KEYBOARD_FUNCTION = (245, 473)
KEYBOARD_SAVE = (905, 600)
FUNCTION_ITEM_HEIGHT = 28
MEDIA_ITEM = 6  # the keyboard hides the DPI and gun keys
MACRO_ADD, RECORD = (35, 613), (588, 451)
BOX_WIDTH, CONFIRM = 420, (350, 191)
RECOIL_TAB, X_CHECK, WRITE_TO_MOUSE = (240, 203), (93, 420), (228, 506)
STAGE_CHECK_X, STAGE_CHECK_Y, STAGE_STEP = 339, 240, 36  # "DPI_enable_check_0" and its rows
PROFILE_MENU, PROFILE_ADD = (293, 126), (507, 126)
FIRST_MEDIA_KEY, KEY_A = "308301", "200004"


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def pick(main, combo, item):
    """The item-th entry of the combo at `combo`, chosen in its drop-down."""
    main.click(combo)
    _, _, list_x, list_y, _, _ = wait_for("the drop-down", lambda: shown("ComboWnd"))
    subprocess.run(["xdotool", "mousemove", str(int(list_x + 20 * main.scale)),
                    str(int(list_y + (item + 0.5) * FUNCTION_ITEM_HEIGHT * main.scale)),
                    "click", "1"], check=True)
    time.sleep(0.6)


def main():
    home = private_home("tq580-outcomes-e2e-", LANGUAGE)
    state = home + "/sim/"
    keyboard_data = home + "/data/TQ580/keyboard/"
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state)

    def table():
        return (load(state + "keyboard.json") or {}).get("KeyTable")

    def keyboard_profiles():
        found = {}
        for path in glob.glob(keyboard_data + "*.Json"):
            document = load(path)
            if document and "Device" in document:
                found[path] = document["Device"][0]
        return found

    def key_lists():
        return {path: entry.get("KeyList") for path, entry in keyboard_profiles().items()}

    program, _ = start_program(PROGRAM, env, home)
    try:
        wait_for("the keyboard's state", table, 30.0)
        main = MainWindow()
        click = main.click

        def shot(what):
            main.shot(SHOTS, "outcomes_e2e", what, LANGUAGE)

        # Key A given the first media key on the page, not saved; then a lighting change.
        click(KEYBOARD_ITEM, 1.0)
        wait_for("the keyboard's profile", key_lists)
        lists_before, table_before = key_lists(), table()
        click(KEY_TAB)
        click(KEYBOARD_A)
        pick(main, KEYBOARD_FUNCTION, MEDIA_ITEM)
        shot("media_applied")
        lights_before = {p: e.get("LightInfo") for p, e in keyboard_profiles().items()}
        click(LIGHT_TAB)
        click(BRIGHTNESS_TRACK_LEFT, 1.0)
        wait_for("the lighting change in the profile",
                 lambda: {p: e.get("LightInfo") for p, e in keyboard_profiles().items()}
                 != lights_before)
        if key_lists() != lists_before:
            fail("a lighting change wrote the unsaved key into the profile")
        if table() != table_before:
            fail("the unsaved key reached the keyboard")
    finally:
        stop_program(program)
    print("keys: an applied, unsaved key stays out of the profile through a lighting change")

    program, _ = start_program(PROGRAM, env, home)
    try:
        wait_for("the keyboard's state", table, 30.0)
        main = MainWindow()
        click = main.click
        time.sleep(1.0)
        if key_lists() != lists_before or table() != table_before:
            fail("after the restart the profile or the keyboard changed")
        print("keys: after a restart profile and keyboard agree as before")

        def shot(what):
            main.shot(SHOTS, "outcomes_e2e", what, LANGUAGE)

        def confirm():
            _, _, bx, by, bwidth, _ = wait_for("the message box", lambda: shown("MsgWnd"))
            box_scale = bwidth / float(BOX_WIDTH)
            subprocess.run(["xdotool", "mousemove", str(int(bx + CONFIRM[0] * box_scale)),
                            str(int(by + CONFIRM[1] * box_scale)), "click", "1"], check=True)
            wait_for("the message box to close", lambda: not shown("MsgWnd"))
            time.sleep(0.5)

        # Media chosen and saved: the first media key at A's place, nothing else changed.
        click(KEYBOARD_ITEM, 1.0)
        click(KEY_TAB)
        click(KEYBOARD_A)
        pick(main, KEYBOARD_FUNCTION, MEDIA_ITEM)
        click(KEYBOARD_SAVE, 1.0)
        saved = wait_for("the media key in the keyboard's table",
                         lambda: (lambda t: t if t and t != table_before else None)(table()))
        if saved.replace(FIRST_MEDIA_KEY, KEY_A, 1) != table_before:
            fail("the keyboard's table does not hold the first media key at A alone")
        shot("media_saved")
        print("keys: Media chosen and saved reached the keyboard as its first entry")

        # A recording left through the Keys tab keeps only what was typed before.
        def macros():
            return (load(keyboard_data + "macro.config") or {}).get("MacroInfo", [])

        def events(guid):
            document = load(keyboard_data + guid + ".mac")
            if document is None:
                return None
            return ["%s %d %d" % (e["Action"], e["Type"], e["Button"])
                    for e in document.get("Events", [])]

        click(MACRO_TAB)
        click(MACRO_ADD)
        confirm()
        guid = wait_for("the new macro", macros)[0]["Guid"]
        click(RECORD, 1.0)
        subprocess.run(["xdotool", "type", "--delay", "150", "q"], check=True)
        time.sleep(0.5)
        shot("recording")
        click(KEY_TAB, 1.0)
        subprocess.run(["xdotool", "type", "--delay", "150", "zz"], check=True)
        time.sleep(0.5)
        click(MACRO_TAB, 1.0)
        recorded = wait_for("the recording in the macro file", lambda: events(guid))
        if recorded != ["down 10 20", "up 10 20"]:
            fail("leaving through the Keys tab kept %r" % recorded)
        shot("recording_left")
        print("macro: leaving the page stopped the recording with q alone")

        # A recoil direction switched and written reaches the mouse as shown.
        gun = home + "/data/TQ580/mouse/ShootData_0.Shoot"
        click(MOUSE_ITEM, 1.0)
        click(KEY_TAB)
        click(RECOIL_TAB)
        before = (load(gun) or {}).get("Events", [{}] * 3)[2].get("Action")
        click(X_CHECK)
        click(WRITE_TO_MOUSE, 1.5)
        now = (load(gun) or {}).get("Events", [{}] * 3)[2].get("Action")
        if now == before:
            fail("the switched direction was not saved (%r)" % now)

        def written():
            image = (load(state + "mouse.json") or {}).get("ShootImage", {})
            records = image.get("Records", [])
            return records[0][2] if image.get("Complete") and records else None
        event = wait_for("the recoil image on the mouse", written)
        if event.get("Press") != (now == "down"):
            fail("the mouse holds %r while the box shows %r" % (event, now))
        shot("recoil")
        print("recoil: the switched direction reached the mouse")

        # The DPI page: every stage is on, the active one's locked box included.
        click(DPI_TAB, 1.0)
        shot("dpi")
        width, height, rows = window_pixels(main.id)

        def ticked(stage):
            cx = int(STAGE_CHECK_X * main.scale)
            cy = int((STAGE_CHECK_Y + STAGE_STEP * stage) * main.scale)
            half = int(7 * main.scale)
            blue = 0
            for y in range(cy - half, cy + half):
                line = rows[y]
                for x in range(cx - half, cx + half):
                    r, g, b = line[3 * x], line[3 * x + 1], line[3 * x + 2]
                    if b > 120 and b > r + 60:
                        blue += 1
            return blue
        counts = [ticked(stage) for stage in range(5)]
        if min(counts) < 4:
            fail("a stage box that is on is drawn empty: accent pixels %r" % counts)
        print("dpi: every stage box drawn ticked", counts)

        # A new profile keeps the keyboard lit in the template's mode.
        click(KEYBOARD_ITEM, 1.0)
        click(LIGHT_TAB)
        click(PROFILE_MENU)
        click(PROFILE_ADD)
        confirm()
        wait_for("a second keyboard profile", lambda: len(keyboard_profiles()) == 2)

        def mode():
            blocks = (load(state + "keyboard.json") or {}).get("ParameterBlocks", [])
            return blocks[0] if blocks else None
        block = wait_for("the new profile's block", lambda: (lambda b: b if b and b.get("Mode") == 1 else None)(mode()), 10.0)
        if block.get("Brightness", 0) == 0:
            fail("the new profile turned the keyboard dark: %r" % block)
        shot("new_profile")
        print("profiles: a new profile keeps the keyboard lit in the wave")
    finally:
        stop_program(program)
    print("PASS")


main()
