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
import os
import subprocess
import sys

from e2e_support import (MainWindow, becomes, click, click_device, device_connected, fail, layout,
                         load_json, pick_entry, private_home, program_env, shown, shows,
                         sim_request_count, sim_requests, start_program, stays, stop_program,
                         wait_for, window_pixels)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
KEYBOARD_A = "key_64"
# "Media" among all the function list's entries (the keyboard hides DPI and gun key).
MEDIA_ITEM = 7
# The brightness track's left end, as fractions of its width and height.
TRACK_LEFT_END = (0.02, 0.5)
RECOIL_TAB = "mouse_device_seting_option_2"
STAGE_BOXES = ["DPI_enable_check_%d" % stage for stage in range(5)]
FIRST_MEDIA_KEY, KEY_A = "308301", "200004"


def main():
    home = private_home("tq580-outcomes-e2e-", LANGUAGE)
    state = home + "/sim/"
    keyboard_data = home + "/data/TQ580/keyboard/"
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state)

    def table():
        return (load_json(state + "keyboard.json") or {}).get("KeyTable")

    def keyboard_profiles():
        found = {}
        for path in glob.glob(keyboard_data + "*.Json"):
            document = load_json(path)
            if document and "Device" in document:
                found[path] = document["Device"][0]
        return found

    def key_lists():
        return {path: entry.get("KeyList") for path, entry in keyboard_profiles().items()}

    def confirm():
        click("confirm_btn", "MsgWnd")
        wait_for("the message box to close", lambda: not shown("MsgWnd"))

    program, _ = start_program(PROGRAM, env, home)
    try:
        wait_for("the keyboard's state", table, 30.0)
        wait_for("the keyboard connected", lambda: device_connected(state, "keyboard"), 30.0)
        main = MainWindow()

        def shot(what):
            main.shot(SHOTS, "outcomes_e2e", what, LANGUAGE)

        # Key A given the first media key on the page, not saved; then a lighting change.
        click_device("keyboard")
        wait_for("the keyboard's profile", key_lists)
        lists_before, table_before = key_lists(), table()
        click("key_Op_tab")
        click(KEYBOARD_A)
        pick_entry("keyset_function_combo", MEDIA_ITEM)
        shows("keyset_media_combo")
        shot("media_applied")
        lights_before = {p: e.get("LightInfo") for p, e in keyboard_profiles().items()}
        click("deng_Op_tab")
        click("deng_light_slider", at=TRACK_LEFT_END)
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

    # The next start logs the keyboard's requests afresh.
    os.remove(state + "keyboard.requests")
    program, _ = start_program(PROGRAM, env, home)
    try:
        wait_for("the keyboard's state", table, 30.0)
        main = MainWindow()
        # The profile goes to the keyboard as it connects: the check follows the connection.
        wait_for("the keyboard connected again", lambda: device_connected(state, "keyboard"),
                 30.0)
        stays("after the restart the profile or the keyboard changed",
              lambda: key_lists() == lists_before and table() == table_before, 1.0)
        print("keys: after a restart profile and keyboard agree as before")

        def shot(what):
            main.shot(SHOTS, "outcomes_e2e", what, LANGUAGE)

        # Media chosen and saved: the first media key at A's place, nothing else changed.
        click_device("keyboard")
        click("key_Op_tab")
        click(KEYBOARD_A)
        pick_entry("keyset_function_combo", MEDIA_ITEM)
        click("key_butt_prosave")
        saved = wait_for("the media key in the keyboard's table",
                         lambda: (lambda t: t if t and t != table_before else None)(table()))
        if saved.replace(FIRST_MEDIA_KEY, KEY_A, 1) != table_before:
            fail("the keyboard's table does not hold the first media key at A alone")
        shot("media_saved")
        print("keys: Media chosen and saved reached the keyboard as its first entry")

        # A recording left through the Keys tab keeps only what was typed before.
        def macros():
            return (load_json(keyboard_data + "macro.config") or {}).get("MacroInfo", [])

        def events(guid):
            document = load_json(keyboard_data + guid + ".mac")
            if document is None:
                return None
            return ["%s %d %d" % (e["Action"], e["Type"], e["Button"])
                    for e in document.get("Events", [])]

        click("macro_Op_tab")
        click("macro_btn_name_add")
        confirm()
        guid = wait_for("the new macro", macros)[0]["Guid"]
        click("macro_btn_starredio")
        shows("macro_btn_stopredio")
        subprocess.run(["xdotool", "type", "--delay", "150", "q"], check=True)
        wait_for("q's press and release in the action list",
                 lambda: len(layout().get("macro_action", [])) == 2)
        shot("recording")
        click("key_Op_tab")
        wait_for("the macro page to go", lambda: "macro_btn_name_add" not in layout())
        subprocess.run(["xdotool", "type", "--delay", "150", "zz"], check=True)
        click("macro_Op_tab")
        shows("macro_btn_name_add")
        recorded = wait_for("the recording in the macro file", lambda: events(guid))
        if recorded != ["down 10 20", "up 10 20"]:
            fail("leaving through the Keys tab kept %r" % recorded)
        shot("recording_left")
        print("macro: leaving the page stopped the recording with q alone")

        # A recoil direction switched and written reaches the mouse as shown.
        gun = home + "/data/TQ580/mouse/ShootData_0.Shoot"

        def direction():
            return (load_json(gun) or {}).get("Events", [{}] * 3)[2].get("Action")
        click_device("mouse")
        click("key_Op_tab")
        click(RECOIL_TAB)
        shows("bullet_x_check")
        before = direction()
        click("bullet_x_check")
        click("shootdate_save_btn")
        if not becomes(lambda: direction() != before, 10.0):
            fail("the switched direction was not saved (%r)" % direction())
        now = direction()

        def written():
            image = (load_json(state + "mouse.json") or {}).get("ShootImage", {})
            records = image.get("Records", [])
            return records[0][2] if image.get("Complete") and records else None
        event = wait_for("the recoil image on the mouse", written)
        if event.get("Press") != (now == "down"):
            fail("the mouse holds %r while the box shows %r" % (event, now))
        shot("recoil")
        print("recoil: the switched direction reached the mouse")

        # The DPI page: every stage is on, the active one's locked box included.
        click("system_Op_tab")
        shows(STAGE_BOXES[-1])
        shot("dpi")

        def accent_pixels():
            """Accent blue pixels in the middle of each stage's box, 14 units square."""
            boxes = [layout()[name][0][:4] for name in STAGE_BOXES]
            _, _, rows = window_pixels(main.id)
            half = int(7 * main.dpi / 96)
            counts = []
            for left, top, right, bottom in boxes:
                cx, cy = (left + right) // 2, (top + bottom) // 2
                blue = 0
                for y in range(cy - half, cy + half):
                    line = rows[y]
                    for x in range(cx - half, cx + half):
                        r, g, b = line[3 * x], line[3 * x + 1], line[3 * x + 2]
                        if b > 120 and b > r + 60:
                            blue += 1
                counts.append(blue)
            return counts
        counts = []

        def all_ticked():
            counts[:] = accent_pixels()
            return min(counts) >= 4
        # The page may reach the screen a moment after its layout is written.
        if not becomes(all_ticked, 3.0, poll=0.3):
            fail("a stage box that is on is drawn empty: accent pixels %r" % counts)
        print("dpi: every stage box drawn ticked", counts)

        # A new profile keeps the keyboard lit in the template's mode.
        click_device("keyboard")
        click("deng_Op_tab")
        click("profile_fun_spread_btn")
        since = sim_request_count(state, "keyboard")
        click("device_add_btn")
        confirm()
        wait_for("a second keyboard profile", lambda: len(keyboard_profiles()) == 2)

        # The keyboard's block once the simulator's state holds the new profile's last write
        # of it (command 6): the block before the add may already be in the same mode.
        def written_block():
            writes = [r["Data"] for r in sim_requests(state, "keyboard", since)
                      if r["Command"] == 6]
            blocks = (load_json(state + "keyboard.json") or {}).get("ParameterBlocks", [])
            block = blocks[0] if blocks else None
            return block if writes and block and writes[-1].startswith(block.get("Raw", "-")) \
                else None
        block = wait_for("the new profile's block on the keyboard", written_block, 10.0)
        if block.get("Mode") != 1:
            fail("the new profile left the keyboard's wave: %r" % block)
        if block.get("Brightness", 0) == 0:
            fail("the new profile turned the keyboard dark: %r" % block)
        shot("new_profile")
        print("profiles: a new profile keeps the keyboard lit in the wave")
    finally:
        stop_program(program)
    print("PASS")


main()
