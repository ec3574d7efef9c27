#!/usr/bin/env python3
"""The built program on Xvfb: the device bar with a simulated cable keyboard, and the
no-device view without devices. Each window is saved as PNG (xwd, converted here)
into the screenshot folder for review.
    discovery_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import os
import subprocess
import sys
import tempfile
import time

from e2e_support import fail, save_window, shown, wait_for

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]


def run(simulate, shot, expect, refuse):
    home = tempfile.mkdtemp(prefix="tq580-discovery-e2e-")
    env = dict(os.environ, TQ580_TRACE="1", TQ580_SIMULATE=simulate, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_RUNTIME_DIR=home)
    os.chmod(home, 0o700)
    trace_path = home + "/trace.txt"
    with open(trace_path, "wb") as trace_file:
        program = subprocess.Popen([PROGRAM], env=env, stderr=trace_file)
    trace = lambda: open(trace_path, encoding="utf-8", errors="replace").read()
    try:
        window_id = wait_for("the main window to show", lambda: shown("MainWnd"))[0]
        for line in expect:
            wait_for("the trace line " + line, lambda: line in trace())
        # Placed for the monitor, connected and painted.
        time.sleep(1.5)
        for line in refuse:
            if line in trace():
                fail("unexpected trace line " + line)
        save_window((shown("MainWnd") or (window_id,))[0], os.path.join(SHOTS, shot + ".png"))
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            fail("the program did not end on SIGTERM")


def main():
    run("keyboard", "device_bar_cable_keyboard", ["添加一个键盘设备"], ["删除一个键盘设备"])
    print("the cable keyboard arrived and its item shows")
    run("", "no_device_view", [], ["添加一个"])
    print("without devices the no-device view shows")
    print("PASS")


main()
