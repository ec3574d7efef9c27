#!/usr/bin/env python3
"""The built program on Xvfb: the device bar with a simulated cable keyboard, and the
no-device view without devices. Each window is saved as PNG (xwd, converted here)
into the screenshot folder for review.
    discovery_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import os
import sys

from e2e_support import (fail, main_window_at, private_home, program_env, save_window, shows,
                         start_program, stop_program, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]


def run(simulate, shot, expect, refuse, view):
    home = private_home("tq580-discovery-e2e-")
    program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE=simulate), home)
    try:
        window_id = main_window_at(144)[0]
        for line in expect:
            wait_for("the trace line " + line, lambda: line in trace())
        shows(view)
        for line in refuse:
            if line in trace():
                fail("unexpected trace line " + line)
        save_window(window_id, os.path.join(SHOTS, shot + ".png"))
    finally:
        stop_program(program)


def main():
    run("keyboard", "device_bar_cable_keyboard", ["添加一个键盘设备"], ["删除一个键盘设备"],
        "keyboard_device_page")
    print("the cable keyboard arrived and its item shows")
    run("", "no_device_view", [], ["添加一个"], "nodevice_ok_btn")
    print("without devices the no-device view shows")
    print("PASS")


main()
