#!/usr/bin/env python3
"""The built program on Xvfb with simulated devices pulled and put back while it runs
(the simulated bus's command file in TQ580_SIM_STATE):
- the cable keyboard unplugged and replugged while game messages make it save its profile
  and write its lighting;
- the mouse's 2.4 GHz receiver pulled while the mouse is connected only through it, its page
  selected and its light-frame and link-status timers running, then put back.
Each time the program keeps running and answering its bus, the window shows the loss and the
return (saved as screenshots), the device works again after the return, and every stored
file parses with nothing set aside as damaged.
    hotplug_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import json
import os
import subprocess
import sys
import threading
import time

from e2e_support import (DEVICE_PAGES as PAGES, fail, private_home, program_env, save_window,
                         shown, shows, start_program, stop_program, wait_for, window_pixels)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]


def game(name, kind, mode):
    return subprocess.run(["dbus-send", "--session", "--type=method_call", "--print-reply",
                           "--reply-timeout=5000", "--dest=org.tq580.TQ580", "/org/tq580/TQ580",
                           "org.tq580.TQ580.Messages.PostMessage", "string:" + name,
                           "uint64:%d" % kind, "int64:%d" % mode], capture_output=True).returncode


def hotplug(state, line):
    """Hands one command to the simulated bus and waits until it was carried out."""
    done = state + "hotplug.done"
    before = open(done).read().count("\n") if os.path.exists(done) else 0
    with open(state + "hotplug.new", "w") as out:
        out.write(line + "\n")
    os.rename(state + "hotplug.new", state + "hotplug")
    wait_for("the simulated bus to " + line,
             lambda: os.path.exists(done) and open(done).read().count("\n") > before)


def check_files(home):
    for folder, _, names in os.walk(home + "/data"):
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith(".bad"):
                fail("a file was set aside as damaged: " + path)
            if name.endswith(".Json") or name == "ProfileList.ini":
                try:
                    with open(path, encoding="utf-8") as f:
                        json.load(f)
                except (OSError, ValueError) as error:
                    fail("%s does not parse: %s" % (path, error))


def mode_byte(state, name):
    try:
        with open(state + name + ".json", encoding="utf-8") as f:
            memory = json.load(f)["ParameterMemory"]
    except (OSError, ValueError, KeyError):
        return None
    return int(memory[2:4], 16) if len(memory) >= 4 else 0


def shot(window_id, name):
    path = os.path.join(SHOTS, name + ".png")
    save_window(window_id, path)
    return window_pixels(window_id)[2]


def pull_and_return(simulate, device, link, arrived, removed, name, flood):
    home = private_home("tq580-hotplug-e2e-")
    state = home + "/sim/"
    program, trace = start_program(
        PROGRAM, program_env(home, TQ580_SIMULATE=simulate, TQ580_SIM_STATE=state), home)
    stop = threading.Event()
    sender = None
    try:
        window_id = wait_for("the main window to show", lambda: shown("MainWnd"))[0]
        wait_for("the device to arrive", lambda: arrived in trace())
        wait_for("the device's state", lambda: mode_byte(state, device) is not None)
        shows(PAGES[device])  # connected: profile loaded, timers running
        before = shot(window_id, name + "_connected")
        if flood:
            def send():
                mode = 0
                while not stop.is_set():
                    mode = mode % 7 + 1
                    game("Game_Start" if mode % 2 else "Game_Kill", mode % 2, mode)
            sender = threading.Thread(target=send)
            mode = mode_byte(state, device)
            sender.start()
            wait_for("the flood to reach the device", lambda: mode_byte(state, device) != mode)
        hotplug(state, "unplug " + link)
        wait_for("the program to see the loss", lambda: removed in trace())
        wait_for("the window to change when the device was pulled",
                 lambda: program.poll() is not None or window_pixels(window_id)[2] != before)
        if program.poll() is not None:
            fail("the program ended after the unplug")
        gone = shot(window_id, name + "_unplugged")
        hotplug(state, "replug " + link)
        wait_for("the device to come back", lambda: trace().count(arrived) >= 2)
        shows(PAGES[device])
        if sender:
            stop.set()
            sender.join()
        if program.poll() is not None:
            fail("the program ended after the replug")
        wait_for("the window to show the device's return",
                 lambda: window_pixels(window_id)[2] != gone)
        shot(window_id, name + "_replugged")
        # The device works again: a game message reaches it (its page is selected again).
        # Past any restore the flood armed: that timer runs five seconds of wall time.
        time.sleep(5.5)
        now = mode_byte(state, device)
        target = 4 if now != 4 else 5
        if game("Game_Kill", 1, target) != 0:
            fail("the bus does not answer after the return")
        wait_for("the returned device to take a game mode",
                 lambda: mode_byte(state, device) not in (None, now))
    finally:
        stop.set()
        if sender:
            sender.join()
        stop_program(program)
    check_files(home)
    print(name, "pulled and put back")


def main():
    pull_and_return("keyboard", "keyboard", "keyboard", "添加一个键盘设备", "删除一个键盘设备",
                    "hotplug_keyboard_during_saves", flood=True)
    pull_and_return("mouse-receiver", "mouse", "mouse-receiver", "添加一个鼠标设备",
                    "删除一个鼠标设备", "hotplug_mouse_receiver", flood=False)
    print("PASS")


main()
