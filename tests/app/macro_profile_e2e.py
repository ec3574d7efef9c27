#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks (xdotool) on the keyboard
page: a macro recording runs while each profile-bar command (add, copy, delete, import, reset,
restore) and a pick in the profile list is used. Each ends the recording first, saved: the macro
file holds what was typed before the click, nothing of the click or its prompt, dialog or
drop-down, nothing typed afterwards, and the start button shows again.
    macro_profile_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import os
import subprocess
import sys

from e2e_support import (becomes, click, click_device, device_connected, fail, focused, layout,
                         load_json, pick_entry, private_home, program_env, shown, shows,
                         start_program, stop_program, wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
IMPORT_TITLES = {1033: "Import profile", 2052: "导入配置"}
# "b" pressed and released, as the macro file keeps them.
TYPED_B = ["down 10 5", "up 10 5"]


def main():
    home = private_home("tq580-macro-profile-e2e-", LANGUAGE)
    state = home + "/sim/"
    folder = home + "/data/TQ580/keyboard/"
    program, _ = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all",
                                                    TQ580_SIM_STATE=state), home)

    def events(guid):
        document = load_json(folder + guid + ".mac")
        if document is None:
            return None
        return ["%s %d %d" % (e["Action"], e["Type"], e["Button"]) for e in document.get("Events", [])]

    def profiles():
        return len((load_json(folder + "ProfileList.ini") or {}).get("profilelist", []))

    def confirm():
        click("confirm_btn", "MsgWnd")
        wait_for("the prompt to close", lambda: not shown("MsgWnd"))

    exported = home + "/Game.json"
    with open(exported, "w", encoding="utf-8") as out:
        json.dump({"profilename": "Game", "profileUUID": "1"}, out)

    def import_file():
        title = IMPORT_TITLES[LANGUAGE]
        dialog = wait_for("the import dialog", lambda: shown(title))
        wait_for("the import dialog to take the keyboard focus",
                 lambda: focused() == int(dialog[0], 16))
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", exported], check=True)
        for _ in range(3):  # a first Return may only take the completer's suggestion
            subprocess.run(["xdotool", "key", "Return"], check=True)
            if becomes(lambda: not shown(title), 3.0):
                break
        wait_for("the import dialog to close", lambda: not shown(title))

    def pick():
        selected = load_json(folder + "ProfileList.ini").get("profileselect", 0)
        pick_entry("device_profile_combo", 0 if selected else 1)

    # What each command is, after its click; the profile count it leaves.
    commands = [
        ("device_add_btn", confirm, 2),
        ("device_copy_btn", confirm, 3),
        ("device_sub_btn", confirm, 2),
        ("device_import_btn", import_file, 3),
        ("device_reset_btn", confirm, 3),
        ("default_btn", confirm, 3),
        ("device_profile_combo", None, 3),
    ]
    try:
        wait_for("the keyboard connected", lambda: device_connected(state, "keyboard"), 30.0)
        click_device("keyboard")
        click("macro_Op_tab")
        click("macro_btn_name_add")
        confirm()
        macros = wait_for("the new macro", lambda: (load_json(folder + "macro.config") or {}).get("MacroInfo"))
        guid = macros[0]["Guid"]
        click("profile_fun_spread_btn")
        shows("device_add_btn")

        for name, then, count in commands:
            # Each round records into an emptied macro, so its rows all show.
            click("macro_btn_deleteall")
            wait_for("the macro emptied", lambda: events(guid) == [])
            click("macro_btn_starredio")
            shows("macro_btn_stopredio")
            subprocess.run(["xdotool", "type", "--delay", "100", "b"], check=True)
            wait_for("b in the action list", lambda: len(shown_rows()) == 2)
            if then is None:
                pick()
            else:
                click(name)
                then()
            shows("macro_btn_starredio")
            subprocess.run(["xdotool", "type", "--delay", "100", "a"], check=True)
            wait_for("%s: the profile count" % name, lambda: profiles() == count)
            wait_for("%s: the macro file" % name, lambda: events(guid) == TYPED_B,
                     detail=lambda: repr(events(guid)))
            if len(shown_rows()) != 2:
                fail("%s: the page shows %d actions, the file 2" % (name, len(shown_rows())))
            print(name, "ended the recording; kept", events(guid))
    finally:
        stop_program(program)


def shown_rows():
    return layout().get("macro_action", [])


main()
