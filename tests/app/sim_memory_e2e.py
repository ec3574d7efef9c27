#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device and no TQ580_SIM_STATE, so the
devices keep their memory in the user's state folder: real clicks choose static green lighting
on the keyboard; after a restart the simulated keyboard and its page are still green; with the
state folder emptied the next start shows the factory red wave again (the device's state wins
at connection). Pages are saved as PNG.
    sim_memory_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import json
import os
import shutil
import sys

from e2e_support import (click, click_device, fail, pick_entry, private_home, program_env,
                         save_window, shown, start_program, stop_program, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
STATIC = 6  # the mode list's entry "Static"
PALETTE_GREEN = (1.0 / 3.0, 0.01)  # hue 120 at a third of the width, full brightness on top
# The keyboard's current block: mode, brightness, speed, direction, colourful, red, green, blue.
MODE, COLOURFUL, RED, GREEN, BLUE = 1, 5, 6, 7, 8


def block(memory_folder):
    """The keyboard's current block as its memory file holds it, or None."""
    try:
        with open(memory_folder + "keyboard.json", encoding="utf-8") as f:
            memory = json.load(f)["ParameterMemory"]
    except (OSError, ValueError, KeyError):
        return None
    return bytes.fromhex(memory.ljust(2 * 9, "0"))


def green(values):
    return values is not None and values[RED] <= 40 and values[GREEN] >= 200 and values[BLUE] <= 40


def profile_colour(home):
    """(SelectItem, Red, Green, Blue) of the keyboard's profile files, as the page last saved."""
    found = None
    for name in sorted(os.listdir(home + "/data/TQ580/keyboard")):
        if not name.endswith(".Json") or name.lower().startswith("profilelist"):
            continue
        try:
            with open(home + "/data/TQ580/keyboard/" + name, encoding="utf-8") as f:
                light = json.load(f)["Device"][0]["LightInfo"]
            found = (light["SelectItem"], light["Red"], light["Green"], light["Blue"])
        except (OSError, ValueError, KeyError, IndexError, TypeError):
            continue
    return found


def run(home, what, check):
    """Starts the program, waits for the keyboard's page and check(), saves the page, ends it."""
    program, _ = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all"), home)
    try:
        wait_for("the main window to show", lambda: shown("MainWnd"), 30.0)
        click_device("keyboard")
        check()
        save_window(shown("MainWnd")[0], os.path.join(SHOTS, "sim_memory_%s.png" % what))
    finally:
        stop_program(program)


def main():
    home = private_home("tq580-sim-memory-e2e-")
    memory = home + "/state/TQ580/simulated/"

    def choose_green():
        wait_for("the keyboard's factory red wave", lambda: (lambda b: b and b[MODE] == 1 and
                                                            b[RED] == 255)(block(memory)))
        pick_entry("light_combo_modeSelect", STATIC)
        click("deng_Color_Pallet", at=PALETTE_GREEN)
        wait_for("green in the keyboard's memory", lambda: green(block(memory)),
                 detail=lambda: repr(block(memory)))
        print("chosen: keyboard block", list(block(memory)[:9]))

    def still_green():
        wait_for("green in the profile after the restart",
                 lambda: (lambda p: p and p[0] == STATIC and green((0,) * 6 + p[1:]))(
                     profile_colour(home)), detail=lambda: repr(profile_colour(home)))
        if not green(block(memory)):
            fail("the keyboard's memory is %r after the restart" % list(block(memory)[:9]))
        print("restarted: keyboard block", list(block(memory)[:9]), "profile",
              profile_colour(home))

    def factory_red():
        wait_for("the factory red wave in the profile",
                 lambda: (lambda p: p and p[0] != STATIC and p[1:] == (255, 0, 0))(
                     profile_colour(home)), detail=lambda: repr(profile_colour(home)))
        print("emptied: profile", profile_colour(home))

    run(home, "chosen", choose_green)
    run(home, "restarted", still_green)
    shutil.rmtree(memory)
    run(home, "emptied", factory_red)
    print("PASS")


main()
