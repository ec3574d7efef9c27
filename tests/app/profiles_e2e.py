#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks on the keyboard's profile
bar: add (confirmed in the prompt; the keyboard moves to the new profile), switch in the combo
(the keyboard receives the profile), rename, export through the save dialog, import it back
through the open dialog (each titled in the language and centred over the window), and delete
with its prompt (the keyboard moves to the surviving profile). In English and Chinese;
screenshots of the bar after the add and of the delete prompt over the keyboard page.
    profiles_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import json
import os
import subprocess
import sys
import time

from e2e_support import (becomes, click, click_device, device_connected, fail, focused, main_window_at,
                         pick_entry, png,
                         private_home, program_env, screen_dpi, shown, shows, sim_requests,
                         start_program, stop_program, wait_for, window_pixels)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
# The file dialogs' titles by stored language id: export, import.
DIALOG_TITLES = {1033: ("Export profile", "Import profile"), 2052: ("导出配置", "导入配置")}


def compose(path, window_ids):
    """The screen with the given windows drawn over it (their own images: the server keeps no
    picture of a translucent window on the root), written as a PNG."""
    width, height, rows = window_pixels("root")
    rows = [bytearray(row) for row in rows]
    for window_id in window_ids:
        info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True).stdout
        left = int(info.split("Absolute upper-left X:")[1].split()[0])
        top = int(info.split("Absolute upper-left Y:")[1].split()[0])
        w, h, own = window_pixels(window_id)
        for y in range(h):
            if 0 <= top + y < height:
                first, last = max(0, left), min(width, left + w)
                rows[top + y][first * 3:last * 3] = own[y][(first - left) * 3:(last - left) * 3]
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as out:
        out.write(png(width, height, [bytes(row) for row in rows]))
    print("saved", path)


def run(language):
    dpi = screen_dpi()
    home = private_home("tq580-profiles-e2e-", language)
    state = home + "/sim/"
    folder = home + "/data/TQ580/keyboard/"
    program, _ = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all",
                                                        TQ580_SIM_STATE=state), home)

    def profile_list():
        try:
            with open(folder + "ProfileList.ini", encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def names():
        return [entry.get("profilename") for entry in (profile_list() or {}).get("profilelist", [])]

    def key_table_writes():
        if not os.path.exists(state + "keyboard.requests"):
            return None
        return sum(1 for r in sim_requests(state, "keyboard") if r["Command"] == 9)

    try:
        main_window_at(dpi, 30.0)
        wait_for("the keyboard's state", lambda: key_table_writes() is not None, 30.0)
        # The pages answer before the connection ends: wait for it, so the add's key table is sent.
        wait_for("the keyboard connected", lambda: device_connected(state, "keyboard"), 30.0)

        def confirm():
            click("confirm_btn", "MsgWnd")
            wait_for("the prompt to close", lambda: not shown("MsgWnd"))

        def type_path(title, path):
            dialog = wait_for("the %s dialog" % title, lambda: shown(title))
            main_window = shown("MainWnd")
            centre = lambda w: (w[2] + w[4] // 2, w[3] + w[5] // 2)
            if max(abs(a - b) for a, b in zip(centre(dialog), centre(main_window))) > 3:
                fail("the %s dialog %r is not centred over the main window %r" % (title, dialog, main_window))
            wait_for("the %s dialog to take the keyboard focus" % title,
                     lambda: focused() == int(dialog[0], 16))
            subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
            subprocess.run(["xdotool", "type", "--delay", "20", path], check=True)
            # A first Return may only take the name completer's suggestion.
            for _ in range(3):
                subprocess.run(["xdotool", "key", "Return"], check=True)
                if becomes(lambda: not shown(title), 3.0):
                    break
            wait_for("the %s dialog to close" % title, lambda: not shown(title))

        shot = "profiles_e2e_%s_%d_%d.png"
        main = shown("MainWnd")[0]
        click_device("keyboard")
        click("profile_fun_spread_btn")
        shows("device_add_btn")
        first = names()
        if len(first) != 1:
            fail("a first start should hold one profile: %r" % first)

        def pick(index, what):
            writes = key_table_writes()
            pick_entry("device_profile_combo", index)
            wait_for(what + " selected", lambda: profile_list().get("profileselect") == index)
            wait_for("the keyboard to receive " + what, lambda: key_table_writes() > writes)

        writes = key_table_writes()
        click("device_add_btn")
        confirm()
        wait_for("a second profile", lambda: len(names()) == 2)
        # The new profile is the one in use: listed as selected and sent to the keyboard.
        wait_for("the new profile selected", lambda: profile_list().get("profileselect") == 1)
        wait_for("the keyboard to receive the new profile", lambda: key_table_writes() > writes)
        compose(os.path.join(SHOTS, shot % ("added", dpi, language)), [main])
        print("add:", names())

        pick(0, "the first profile")
        pick(1, "the second profile")
        print("switch: the keyboard received", names()[0], "and", names()[1])

        # The edit may take the focus late on a busy machine: typed again until the name holds.
        for _ in range(3):
            click("device_profile_name_edit")
            subprocess.run(["xdotool", "key", "End"] + ["BackSpace"] * 20, check=True)
            subprocess.run(["xdotool", "type", "--delay", "20", "Racing"], check=True)
            click("device_profile_edit_save_btn")
            if becomes(lambda: names() == [first[0], "Racing"], 3.0):
                break
        wait_for("the rename", lambda: names() == [first[0], "Racing"])
        print("rename:", names())

        exported = home + "/Racing.json"
        click("device_export_btn")
        type_path(DIALOG_TITLES[language][0], exported)
        document = wait_for("the exported file", lambda: os.path.exists(exported) and json.load(open(exported, encoding="utf-8")))
        if document.get("profilename") != "Racing":
            fail("the export is not the selected profile: %r" % document.get("profilename"))

        click("device_import_btn")
        type_path(DIALOG_TITLES[language][1], exported)
        wait_for("the import", lambda: names() == [first[0], "Racing", "Racing(1)"])
        print("export and import:", names())

        racing = profile_list()["profilelist"][1]["profileUUID"]
        writes = key_table_writes()
        click("device_sub_btn")
        box = wait_for("the delete prompt", lambda: shown("MsgWnd"))
        compose(os.path.join(SHOTS, shot % ("delete_prompt", dpi, language)), [main, box[0]])
        confirm()
        wait_for("the delete", lambda: names() == [first[0], "Racing(1)"])
        if os.path.exists(folder + racing + ".Json"):
            fail("the deleted profile's file is still there")
        if profile_list().get("profileselect") != 0:
            fail("the list does not select the surviving profile")
        wait_for("the keyboard to receive the surviving profile", lambda: key_table_writes() > writes)
        print("delete:", names())
    finally:
        stop_program(program)


for language_id in (1033, 2052):
    run(language_id)
print("PASS")
