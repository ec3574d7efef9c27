#!/usr/bin/env python3
"""The built program on Xvfb with its data folder on a 200 kB tmpfs that fills up while it
runs (needs the right to mount; exits 77, a skip, without it): game messages make it save the
keyboard's profile, every save fails with "no space left", the files already there stay
byte-identical, the user is told once in a message box (saved as a screenshot), the program
keeps running and answering its bus, and once space is free again the next change is saved.
    fulldisk_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import errno
import os
import subprocess
import sys
import time

from e2e_support import (click, control, fail, private_home, program_env, save_window, shown,
                         shows, start_program, stays, stop_program, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
# Game messages this far apart each make a save of their own (a file is written at most every
# 200 ms): time itself, nothing to wait on.
SAVE_SPACING = 0.3


def game(name, kind, mode):
    return subprocess.run(["dbus-send", "--session", "--type=method_call", "--print-reply",
                           "--reply-timeout=5000", "--dest=org.tq580.TQ580", "/org/tq580/TQ580",
                           "org.tq580.TQ580.Messages.PostMessage", "string:" + name,
                           "uint64:%d" % kind, "int64:%d" % mode], capture_output=True).returncode


def stored(data):
    files = {}
    for folder, _, names in os.walk(data):
        for name in names:
            path = os.path.join(folder, name)
            if name != "filler":
                with open(path, "rb") as f:
                    files[path] = f.read()
    return files


def fill(path):
    """Takes what space is left (none may be)."""
    try:
        with open(path, "wb") as out:
            while True:
                out.write(b"\0" * 4096)
                out.flush()
    except OSError as error:
        if error.errno != errno.ENOSPC:
            raise


def main():
    home = private_home("tq580-fulldisk-e2e-")
    data = home + "/data"
    os.makedirs(data)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=200k,mode=0700", "tmpfs", data],
                      capture_output=True).returncode != 0:
        print("SKIP: no right to mount a tmpfs")
        sys.exit(77)
    program = None
    try:
        program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="keyboard"), home)
        wait_for("the main window to show", lambda: shown("MainWnd"))
        wait_for("the keyboard to arrive", lambda: "添加一个键盘设备" in trace())
        folder = data + "/TQ580/keyboard"
        wait_for("the keyboard's profile",
                 lambda: os.path.isdir(folder) and any(n.endswith(".Json") for n in os.listdir(folder)))
        shows("keyboard_device_page")  # connected, profile loaded
        before = stored(data)
        print("stored before the disk fills: %s" %
              ", ".join("%s (%d bytes)" % (os.path.relpath(p, data), len(b)) for p, b in before.items()))
        fill(data + "/filler")
        for mode in (3, 5, 2, 4, 6):
            if game("Game_Start" if mode % 2 else "Game_Kill", mode % 2, mode) != 0:
                fail("the bus stopped answering on a full disk")
            time.sleep(SAVE_SPACING)
        wait_for("the failed save's trace", lambda: "could not be saved (No space left on device)"
                 in trace())
        box = wait_for("the message box", lambda: shown("MsgWnd"))
        control("confirm_btn", "MsgWnd")  # painted
        save_window(box[0], os.path.join(SHOTS, "fulldisk_message_box.png"))
        click("confirm_btn", "MsgWnd")
        wait_for("the message box to close", lambda: not shown("MsgWnd"))
        # More failing saves: traced, not shown again.
        failures = trace().count("could not be saved")
        for mode in (1, 7, 3):
            game("Game_Start", 0, mode)
            time.sleep(SAVE_SPACING)
        wait_for("more failed saves", lambda: trace().count("could not be saved") > failures)
        stays("the failure was shown a second time", lambda: not shown("MsgWnd"), 0.5)
        if program.poll() is not None:
            fail("the program ended on a full disk")
        after = stored(data)
        if after != before:
            changed = sorted(set(before) ^ set(after) |
                             {p for p in before if p in after and before[p] != after[p]})
            fail("stored files changed on a full disk: %s" % changed)
        print("full disk: %d failed saves traced, one message box, files unchanged" %
              trace().count("could not be saved"))
        # Space again: the next change is saved.
        os.remove(data + "/filler")
        game("Game_Kill", 1, 5)
        wait_for("a save once space is free", lambda: stored(data) != before)
        print("after space was freed the next change was saved")
    finally:
        if program is not None:
            stop_program(program)
        subprocess.run(["umount", data], capture_output=True)
    print("PASS")


main()
