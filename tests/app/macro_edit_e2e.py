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

from e2e_support import (MainWindow, click_device, fail, layout, private_home, program_env,
                         start_program, stop_program, wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
MACRO_ROW = "macro_name_list#2#%d"  # the rows of the macro list
ACTION_LABEL = "macro_action#0"  # an action row's label; its delay edit is "macro_delay"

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
            main.retype("macro_delay", text, index=row)

        def shot(what):
            main.shot(SHOTS, "macro_edit_e2e", what, LANGUAGE)

        def saved(keys, what):
            wait_for(what, lambda: stored() == keys, detail=lambda: "the file holds %r" % (stored(),))

        click_device("keyboard")
        click("macro_Op_tab")
        click(MACRO_ROW % 1)
        wait_for("the mouse macro's rows", lambda: len(layout().get(ACTION_LABEL, [])) == 4)
        shot("mouse")
        if stored(MOUSE_GUID) != MOUSE:
            fail("selecting a macro changed its file")

        click(MACRO_ROW % 0)
        keys = list(KEYS)
        # Row 2 moved up: saved at once, the delay text as stored.
        click(ACTION_LABEL, index=2)
        click("macro_btn_up")
        keys[1], keys[2] = keys[2], keys[1]
        saved(keys, "row 2 moved up and saved")
        print("moved up and saved")
        # Row 0 deleted.
        click(ACTION_LABEL, index=0)
        click("macro_btn_delete")
        del keys[0]
        saved(keys, "row 0 deleted and saved")
        print("deleted and saved")
        # A typed delay, saved.
        type_delay(0, "00250")
        click("macro_btn_save")
        keys[0] = keys[0][:3] + ("250",)
        saved(keys, "the typed delay saved")
        print("delay typed and saved")
        shot("keys")
        # Another typed, then Cancel: the edit loses its focus to the click, which saves the
        # delay; Cancel then reloads the file, so the row shows what was saved.
        type_delay(1, "777")
        click("macro_btn_cancel")
        keys[1] = keys[1][:3] + ("777",)
        saved(keys, "the delay typed before Cancel saved")
        print("delay typed, saved on leaving the edit, reloaded by Cancel")
        shot("cancelled")
    finally:
        stop_program(program)
    print("PASS")


main()
