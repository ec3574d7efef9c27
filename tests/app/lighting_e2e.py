#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device: xdotool picks the keyboard in the
device bar, opens its lighting mode combo and clicks an item, clicks the brightness track and
picks a palette colour. Each click reaches the keyboard's profile and its parameter block with
exactly one begin, block write and end. A screenshot of the page is saved.
    lighting_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import glob
import json
import os
import re
import sys

from e2e_support import (click, click_device, fail, pick_entry, private_home, program_env,
                         save_window, shown, sim_request_count, sim_requests, start_program, stays,
                         stop_program, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
# Where in the brightness track and the palette (fractions of their width and height) the
# clicks go: the track's left end, the palette's top left corner.
TRACK_LEFT_END = (0.02, 0.5)
PALETTE_TOP_LEFT = (0.01, 0.01)
# Begin, block write, end; live frames, status reads and link checks aside.
SESSION_COMMANDS = {1, 6, 2}


def main():
    home = private_home("tq580-lighting-e2e-")
    state = home + "/sim/"
    program, _ = start_program(
        PROGRAM, program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state), home)

    def keyboard_state():
        try:
            with open(state + "keyboard.json", encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def block_byte(at):
        memory = (keyboard_state() or {}).get("ParameterMemory", "")
        return int(memory[2 * at:2 * at + 2], 16) if len(memory) >= 2 * at + 2 else 0

    def session_commands(since):
        return [r["Command"] for r in sim_requests(state, "keyboard", since)
                if r["Command"] in SESSION_COMMANDS]

    def request_count():
        return sim_request_count(state, "keyboard")

    def profile_value(key):
        for path in glob.glob(home + "/data/TQ580/keyboard/*.Json"):
            if os.path.basename(path).lower().startswith("profilelist"):
                continue
            match = re.search(r'"%s" : (\d+)' % key, open(path, encoding="utf-8").read())
            if match:
                return int(match.group(1))
        return None

    try:
        wait_for("the main window to show", lambda: shown("MainWnd"), 30.0)
        wait_for("the keyboard's state", keyboard_state, 30.0)
        scale = shown("MainWnd")[4] / 1000.0

        def one_session(what, since):
            wait_for(what, lambda: (lambda c: c if c and c[-1] == 2 else None)(
                session_commands(since)))
            # Nothing more may follow: no echo of the refresh.
            stays("%s: the keyboard saw not just one begin, write and end" % what,
                  lambda: session_commands(since) == [1, 6, 2], 0.5,
                  detail=lambda: repr(session_commands(since)))

        click_device("keyboard")

        since = request_count()
        pick_entry("light_combo_modeSelect", 3)
        wait_for("mode 3 in the profile", lambda: profile_value("SelectItem") == 3)
        one_session("the mode item", since)
        print("mode item 3: profile SelectItem 3, block mode byte", block_byte(1))

        since = request_count()
        click("deng_light_slider", at=TRACK_LEFT_END)
        wait_for("brightness 0 in the profile", lambda: profile_value("Light") == 0)
        one_session("the brightness track", since)
        if block_byte(2) != 0:
            fail("the block's brightness byte is %d" % block_byte(2))
        print("brightness track: profile Light 0, block byte 0")

        since = request_count()
        click("deng_Color_Pallet", at=PALETTE_TOP_LEFT)
        # Hue 0 at the left edge, full brightness at the top: red, a trace of green.
        wait_for("a red in the profile", lambda: (profile_value("Red") or 0) >= 250 and
                 (profile_value("Green") or 0) <= 20 and profile_value("Blue") == 0)
        one_session("the palette", since)
        if block_byte(6) != profile_value("Red") or block_byte(7) != profile_value("Green"):
            fail("the block's colour bytes are %d, %d" % (block_byte(6), block_byte(7)))
        print("palette: red", profile_value("Red"), "in the profile and the block")

        save_window(shown("MainWnd")[0], os.path.join(SHOTS, "lighting_e2e_%d.png" % round(96 * scale)))
    finally:
        stop_program(program)
    print("PASS")


main()
