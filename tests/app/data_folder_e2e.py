#!/usr/bin/env python3
"""The built program on Xvfb with a simulated keyboard, twice:
1. the keyboard's data folder replaced by a file: the main window shows, one message box names
   the folder and why (saved as a screenshot), nothing is written there, and SIGTERM ends the
   program within 2 s although the box is open;
2. hidden files of the user's beside the program's files (.notes.txt.backup and the like) and
   temporaries of exactly the atomic writer's form left by a killed run: one start removes the
   temporaries and nothing else.
    data_folder_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import os
import subprocess
import sys
import time

from e2e_support import (device_connected, fail, private_home, program_env, save_window, shown,
                         start_program, stop_program, wait_for, window_pixels)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def painted(window_id):
    width, height, rows = window_pixels(window_id)
    return len(set(rows[height // 3][i:i + 3] for i in range(0, width * 3, 3))) >= 4


def folder_is_a_file():
    home = private_home("tq580-folder-e2e-")
    blocker = home + "/data/TQ580/keyboard"
    write(blocker, "not a folder")
    state = home + "/sim/"
    began = time.monotonic()
    program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="keyboard",
                                                        TQ580_SIM_STATE=state), home)
    ended = False
    try:
        wait_for("the main window", lambda: shown("MainWnd"))
        window_after = time.monotonic() - began
        box = wait_for("the message box", lambda: shown("MsgWnd"))
        box_after = time.monotonic() - began
        wait_for("the folder's problem in the trace",
                 lambda: "data folder %s cannot be used: a file stands in its place" % blocker
                 in trace())
        # Xvfb has no window manager to keep a transient box above its owner,
        # which the main window's later showing covers: raised as a desktop would.
        subprocess.run(["xdotool", "windowraise", box[0]], check=True)
        wait_for("the message box painted", lambda: painted(box[0]))
        save_window(box[0], os.path.join(SHOTS, "data_folder_message_box.png"))
        # The keyboard's connection reads and saves its profile in that folder again.
        wait_for("the keyboard connected", lambda: device_connected(state, "keyboard"), 30.0)
        if trace().count("cannot be used: a file stands in its place") != 1:
            fail("the folder's problem was reported more than once")
        if program.poll() is not None:
            fail("the program ended by itself (%d)" % program.returncode)
        print("main window after %.2f s, message box after %.2f s" % (window_after, box_after))
        asked = time.monotonic()
        program.terminate()
        try:
            program.wait(timeout=2)
            ended = True
        except subprocess.TimeoutExpired:
            fail("SIGTERM did not end the program within 2 s while its message box was open")
        print("ended %.2f s after SIGTERM" % (time.monotonic() - asked))
    finally:
        if not ended:
            stop_program(program)
    with open(blocker, encoding="utf-8") as f:
        if f.read() != "not a folder":
            fail("the file in the folder's place changed")


def only_our_temporaries_go():
    home = private_home("tq580-temporaries-e2e-")
    data, config = home + "/data/TQ580/", home + "/config/TQ580/"
    theirs = [data + ".notes.txt.backup", data + ".AudioFile.json.before",
              data + "keyboard/.my-profile.Json.backup", config + ".settings.json.backup",
              data + ".AudioFile.json.Ab12Cd"]
    ours = [data + ".AudioFile.json.tq580-tmp.Ab12Cd",
            data + "keyboard/.ProfileList.ini.tq580-tmp.x1Y2z3",
            config + ".settings.json.tq580-tmp.QwErTy"]
    for path in theirs + ours:
        write(path, "kept by " + os.path.basename(path))
    program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="keyboard"), home)
    try:
        wait_for("the main window", lambda: shown("MainWnd"))
        wait_for("the keyboard", lambda: "添加一个键盘设备" in trace())
    finally:
        stop_program(program)
    for path in theirs:
        if not os.path.exists(path):
            fail("the user's %s was removed" % path)
    for path in ours:
        if os.path.exists(path):
            fail("the temporary %s was left" % path)
        if ("removed " + path) not in trace():
            fail("the removal of %s was not traced" % path)
    print("%d temporaries removed, the user's %d hidden files kept" % (len(ours), len(theirs)))


folder_is_a_file()
only_our_temporaries_go()
print("PASS")
