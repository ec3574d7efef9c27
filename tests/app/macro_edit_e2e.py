#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device and two stored keyboard macros, used by
real clicks (xdotool) on the keyboard page's macro panel: a macro of mouse buttons and moves is
shown; in a macro of keys an action is moved up and another deleted (each saved at once), a delay
is typed and saved, another typed before Cancel (saved as the edit loses its focus, then
reloaded). The macro file is checked after each step; screenshots of both macros are saved.
    macro_edit_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import os
import sys

from e2e_support import MainWindow, fail, private_home, program_env, start_program, stop_program

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
# Places in the main window's layout units (1000 x 640 at 96 DPI).
KEYBOARD_ITEM = (248, 78)
MACRO_TAB = (290, 165)
MACRO_ROW = [(100, 486), (100, 516)]
ACTION_ROW_Y = [481, 511, 541, 571]
ACTION_LABEL_X, DELAY_X = (260, 456)
BUTTON_UP, BUTTON_DELETE = (252, 613), (447, 613)
BUTTON_CANCEL, BUTTON_SAVE = (543, 613), (632, 613)

KEYS_GUID, MOUSE_GUID = "2026_01_01_10_00_00_000", "2026_01_01_10_00_00_001"
# Four rows each: the action list shows four without scrolling.
KEYS = [("down", 9, 0x01, "20"), ("down", 10, 0x06, "35"), ("up", 10, 0x06, "15"),
        ("up", 9, 0x01, "60")]
MOUSE = [("down", 1, 0x01, "40"), ("up", 1, 0x01, "120"), ("down", 4, 25, "10"), ("up", 5, 12, "10")]


def events(rows):
    return [{"Action": a, "Type": t, "Button": b, "Delay": d} for a, t, b, d in rows]


def main():
    home = private_home("tq580-macro-e2e-", LANGUAGE)
    folder = home + "/data/TQ580/keyboard/"
    os.makedirs(folder)
    with open(folder + "macro.config", "w", encoding="utf-8") as out:
        json.dump({"MacroInfo": [{"MacroName": "copy paste", "Guid": KEYS_GUID},
                                 {"MacroName": "clicks", "Guid": MOUSE_GUID}]}, out)
    for guid, rows in ((KEYS_GUID, KEYS), (MOUSE_GUID, MOUSE)):
        with open(folder + guid + ".mac", "w", encoding="utf-8") as out:
            json.dump({"Events": events(rows), "Version": 64}, out)

    def stored(guid=KEYS_GUID):
        with open(folder + guid + ".mac", encoding="utf-8") as f:
            return [(e["Action"], e["Type"], e["Button"], e["Delay"]) for e in json.load(f).get("Events", [])]

    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=home + "/sim/")
    program, _ = start_program(PROGRAM, env, home)
    try:
        main = MainWindow()
        click = main.click

        def type_delay(row, text):
            main.retype((DELAY_X, ACTION_ROW_Y[row]), text)

        def shot(what):
            main.shot(SHOTS, "macro_edit_e2e", what, LANGUAGE)

        click(KEYBOARD_ITEM, 1.0)
        click(MACRO_TAB)
        click(MACRO_ROW[1])
        shot("mouse")
        if stored(MOUSE_GUID) != MOUSE:
            fail("selecting a macro changed its file")

        click(MACRO_ROW[0])
        keys = list(KEYS)
        # Row 2 moved up: saved at once, the delay text as stored.
        click((ACTION_LABEL_X, ACTION_ROW_Y[2]))
        click(BUTTON_UP, 1.0)
        keys[1], keys[2] = keys[2], keys[1]
        if stored() != keys:
            fail("moving row 2 up saved %r" % (stored(),))
        print("moved up and saved")
        # Row 0 deleted.
        click((ACTION_LABEL_X, ACTION_ROW_Y[0]))
        click(BUTTON_DELETE, 1.0)
        del keys[0]
        if stored() != keys:
            fail("deleting row 0 saved %r" % (stored(),))
        print("deleted and saved")
        # A typed delay, saved.
        type_delay(0, "00250")
        click(BUTTON_SAVE, 1.0)
        keys[0] = keys[0][:3] + ("250",)
        if stored() != keys:
            fail("the typed delay saved %r" % (stored(),))
        print("delay typed and saved")
        shot("keys")
        # Another typed, then Cancel: the edit loses its focus to the click, which saves the
        # delay; Cancel then reloads the file, so the row shows what was saved.
        type_delay(1, "777")
        click(BUTTON_CANCEL, 1.0)
        keys[1] = keys[1][:3] + ("777",)
        if stored() != keys:
            fail("the delay typed before Cancel saved %r" % (stored(),))
        print("delay typed, saved on leaving the edit, reloaded by Cancel")
        shot("cancelled")
    finally:
        stop_program(program)
    print("PASS")


main()
