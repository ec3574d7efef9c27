#!/usr/bin/env python3
"""The built program on Xvfb with a simulated keyboard in its factory wave: the
light preview repaints while the pointer is over the window, stops while another
window has the focus and the pointer is outside, and resumes when the pointer
comes back. Repaints are counted as distinct pictures of the window.
    preview_e2e.py PROGRAM"""
import hashlib
import subprocess
import sys
import time

from e2e_support import (fail, main_window_at, private_home, program_env, shown, shows,
                         start_program, stop_program, wait_for)

PROGRAM = sys.argv[1]
SAMPLES = 8


def pictures(window_id, samples=SAMPLES):
    """How many different pictures the window shows in `samples` looks 150 ms apart (time is what
    is measured here)."""
    seen = set()
    for _ in range(samples):
        dump = subprocess.run(["xwd", "-silent", "-id", window_id], capture_output=True,
                              check=True).stdout
        seen.add(hashlib.sha1(dump).hexdigest())
        time.sleep(0.15)
    return len(seen)


def pointer(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)


def main():
    home = private_home("tq580-preview-e2e-")
    program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="keyboard"), home)
    other = None
    try:
        main_window_at(144)
        shows("keyboard_device_page")  # the keyboard connected and lit
        window_id, _, x, y, width, height = shown("MainWnd")
        middle = (x + width // 2, y + height // 2)
        pointer(*middle)

        looked = pictures(window_id)
        print("active, pointer over the window:", looked, "pictures")
        if looked < 3:
            fail("the preview does not repaint while the pointer is over the window")

        other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another window"])
        other_id = wait_for("the other window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "Xmessage"], capture_output=True,
            text=True).stdout.split())[0]
        subprocess.run(["xdotool", "windowfocus", other_id], check=True)
        pointer(5, 1075)
        wait_for("the pointer to leave", lambda: "鼠标移出" in trace(), 5)
        # The last repaint under way when the pointer left may still land.
        wait_for("the window's picture to stay", lambda: pictures(window_id, 2) == 1, 5)
        looked = pictures(window_id)
        print("inactive, pointer outside:", looked, "pictures")
        if looked != 1:
            fail("the preview repaints while nobody looks at the window")

        pointer(*middle)
        wait_for("the pointer to come back", lambda: "鼠标移入" in trace(), 5)
        looked = pictures(window_id)
        print("inactive, pointer back over the window:", looked, "pictures")
        if looked < 3:
            fail("the preview does not resume when the pointer comes back")
    finally:
        if other:
            other.kill()
        stop_program(program)
    print("PASS")


main()
