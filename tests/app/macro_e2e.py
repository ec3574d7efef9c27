#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks (xdotool) on the keyboard
page's macro panel: a macro is added (confirmed in the message box), keys typed while recording
become its actions (the click on the stop button does not), a left click is inserted from the
action row's menu, the macro is renamed and then deleted. After each step the macro files hold
what the panel shows. Screenshots: the recording running, the macro after the insertion.
    macro_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import os
import subprocess
import sys

from e2e_support import (MainWindow, click, click_device, fail, layout, private_home, program_env,
                         shown, shows, start_program, stop_program, wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])

def main():
    home = private_home("tq580-macro-e2e-", LANGUAGE)
    state = home + "/sim/"
    folder = home + "/data/TQ580/keyboard/"
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state)
    program, trace = start_program(PROGRAM, env, home)

    def index():
        try:
            with open(folder + "macro.config", encoding="utf-8") as f:
                return json.load(f).get("MacroInfo", [])
        except (OSError, ValueError):
            return None

    def events(guid):
        try:
            with open(folder + guid + ".mac", encoding="utf-8") as f:
                return ["%s %d %d" % (e["Action"], e["Type"], e["Button"])
                        for e in json.load(f).get("Events", [])]
        except (OSError, ValueError):
            return None

    try:
        wait_for("the keyboard's state", lambda: os.path.exists(state + "keyboard.json"), 30.0)
        main = MainWindow()

        def confirm():
            click("confirm_btn", "MsgWnd")
            wait_for("the message box to close", lambda: not shown("MsgWnd"))

        def shot(name):
            main.shot(SHOTS, "macro_e2e", name, LANGUAGE)

        click_device("keyboard")
        click("macro_Op_tab")

        # Add: asked first, then "macro_1" with its file.
        click("macro_btn_name_add")
        confirm()
        macros = wait_for("the new macro in macro.config", lambda: index())
        if len(macros) != 1:
            fail("adding gave %r" % macros)
        guid = macros[0]["Guid"]
        print("added", macros[0]["MacroName"])

        # Record "ab": each key's press and release; the stop click is not recorded.
        click("macro_btn_starredio")
        shows("macro_btn_stopredio")
        subprocess.run(["xdotool", "type", "--delay", "150", "ab"], check=True)
        wait_for("the typed keys in the action list", lambda: len(layout().get("macro_action", [])) == 4)
        shot("recording")
        click("macro_btn_stopredio")
        recorded = wait_for("the recorded keys in the macro file", lambda: events(guid))
        if recorded != ["down 10 4", "up 10 4", "down 10 5", "up 10 5"]:
            fail("recording gave %r" % recorded)
        print("recorded", recorded)

        # A left click from the menu of the second action: press and release after it.
        click("macro_action", index=1, times=2)
        for item in ("macro_menu_insert_mouse", "macro_menu_left", "left_click"):
            click(item, "DuiMenuWnd")
        inserted = wait_for("the inserted click in the macro file",
                            lambda: (lambda e: e if e and len(e) == 6 else None)(events(guid)))
        if inserted[2:4] != ["down 1 1", "up 1 1"]:
            fail("the menu's left click gave %r" % inserted)
        shot("inserted")
        print("inserted", inserted)

        # Rename.
        click("macro_edit_macroname")
        subprocess.run(["xdotool", "key", "End"] + ["BackSpace"] * 12, check=True)
        subprocess.run(["xdotool", "type", "--delay", "60", "Jump"], check=True)
        click("macro_btn_name_edit")
        named = wait_for("the new name in macro.config",
                         lambda: (lambda m: m if m and m[0]["MacroName"] == "Jump" else None)(index()))
        shot("renamed")
        print("renamed to", named[0]["MacroName"])

        # Delete: asked, then the index entry and the file go.
        click("macro_btn_name_sub")
        confirm()
        wait_for("the macro gone from macro.config", lambda: index() == [])
        if os.path.exists(folder + guid + ".mac"):
            fail("the deleted macro's file is still there")
        print("deleted")
        if "the input hook could not be installed" in trace():
            fail("the hook did not start")
    finally:
        stop_program(program)
    print("PASS")


main()
