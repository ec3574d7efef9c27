#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device, by real clicks (xdotool) on the keyboard
page's macro panel: a macro is added (confirmed in the message box), keys typed while recording
become its actions (the click on the stop button does not), a left click is inserted from the
action row's menu, the macro is renamed and then deleted. After each step the macro files hold
what the panel shows. Screenshots: the recording running, the macro after the insertion.
    macro_e2e.py PROGRAM SCREENSHOT_FOLDER LANGUAGE_ID"""
import json
import os
import re
import subprocess
import sys
import time

from e2e_support import (fail, private_home, program_env, save_window, shown, start_program,
                          stop_program, wait_for)

PROGRAM, SHOTS, LANGUAGE = sys.argv[1], sys.argv[2], int(sys.argv[3])
# Places in the main window's layout units (1000 x 640 at 96 DPI).
KEYBOARD_ITEM = (248, 78)
MACRO_TAB = (290, 165)
NAME_EDIT, RENAME = (90, 451), (181, 451)
ADD, DELETE = (35, 613), (66, 613)
RECORD = (588, 451)  # the start button, and the stop button in its place while recording
FIRST_ACTION, ACTION_HEIGHT = (300, 481), 30
# The message box (420 x 220 units) and its confirm button.
BOX_WIDTH, CONFIRM = 420, (350, 191)
# Menu items are 30 units high inside a 4-unit inset.
MENU_INSERT_MOUSE, MENU_LEFT, MENU_CLICK = 2, 0, 2


def menus():
    """Ids of the menu windows shown now."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    found = []
    for candidate in re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M):
        role = subprocess.run(["xprop", "-id", candidate, "WM_WINDOW_ROLE"],
                              capture_output=True, text=True).stdout
        if role.strip().endswith('"DuiMenuWnd"'):
            info = subprocess.run(["xwininfo", "-id", candidate], capture_output=True, text=True).stdout
            if "IsViewable" in info:
                x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
                y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
                found.append((candidate, x, y))
    return found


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
        wait_for("the main window to show", lambda: shown("MainWnd"), 30.0)
        wait_for("the keyboard's state", lambda: os.path.exists(state + "keyboard.json"), 30.0)
        time.sleep(2.0)  # the connect timers read every device first
        window, _, x, y, width, _ = shown("MainWnd")
        scale = width / 1000.0
        dpi = round(96 * scale)

        def at(point):
            return [str(int(x + point[0] * scale)), str(int(y + point[1] * scale))]

        def click(point, settle=0.5, times=1):
            subprocess.run(["xdotool", "mousemove"] + at(point) +
                           ["click", "--repeat", str(times), "--delay", "80", "1"], check=True)
            time.sleep(settle)

        def confirm():
            _, _, bx, by, bwidth, _ = wait_for("the message box", lambda: shown("MsgWnd"))
            box_scale = bwidth / float(BOX_WIDTH)
            subprocess.run(["xdotool", "mousemove", str(int(bx + CONFIRM[0] * box_scale)),
                            str(int(by + CONFIRM[1] * box_scale)), "click", "1"], check=True)
            wait_for("the message box to close", lambda: not shown("MsgWnd"))
            time.sleep(0.5)

        def shot(name):
            save_window(window, os.path.join(SHOTS, "macro_e2e_%s_%d_%d.png" % (name, dpi, LANGUAGE)))

        def menu_item(known, item):
            """Clicks item of the menu that opened last; the menus shown afterwards."""
            opened = wait_for("a menu", lambda: [m for m in menus() if m[0] not in known])
            _, mx, my = opened[-1]
            subprocess.run(["xdotool", "mousemove", str(int(mx + 60 * scale)),
                            str(int(my + (4 + 30 * item + 15) * scale)), "click", "1"], check=True)
            time.sleep(0.6)
            return known + [m[0] for m in opened]

        click(KEYBOARD_ITEM, 1.0)
        click(MACRO_TAB)

        # Add: asked first, then "macro_1" with its file.
        click(ADD)
        confirm()
        macros = wait_for("the new macro in macro.config", lambda: index())
        if len(macros) != 1:
            fail("adding gave %r" % macros)
        guid = macros[0]["Guid"]
        print("added", macros[0]["MacroName"])

        # Record "ab": each key's press and release; the stop click is not recorded.
        click(RECORD, 1.0)
        subprocess.run(["xdotool", "type", "--delay", "150", "ab"], check=True)
        time.sleep(0.5)
        shot("recording")
        click(RECORD, 1.0)
        recorded = wait_for("the recorded keys in the macro file", lambda: events(guid))
        if recorded != ["down 10 4", "up 10 4", "down 10 5", "up 10 5"]:
            fail("recording gave %r" % recorded)
        print("recorded", recorded)

        # A left click from the menu of the second action: press and release after it.
        second = (FIRST_ACTION[0], FIRST_ACTION[1] + ACTION_HEIGHT)
        click(second, 0.8, times=2)
        known = menu_item([], MENU_INSERT_MOUSE)
        known = menu_item(known, MENU_LEFT)
        menu_item(known, MENU_CLICK)
        inserted = wait_for("the inserted click in the macro file",
                            lambda: (lambda e: e if e and len(e) == 6 else None)(events(guid)))
        if inserted[2:4] != ["down 1 1", "up 1 1"]:
            fail("the menu's left click gave %r" % inserted)
        shot("inserted")
        print("inserted", inserted)

        # Rename.
        click(NAME_EDIT)
        subprocess.run(["xdotool", "key", "End"] + ["BackSpace"] * 12, check=True)
        subprocess.run(["xdotool", "type", "--delay", "60", "Jump"], check=True)
        click(RENAME)
        named = wait_for("the new name in macro.config",
                         lambda: (lambda m: m if m and m[0]["MacroName"] == "Jump" else None)(index()))
        shot("renamed")
        print("renamed to", named[0]["MacroName"])

        # Delete: asked, then the index entry and the file go.
        click(DELETE)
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
