#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device: the music window opened by a click on
the lighting panel's music button and used by real clicks and keys (a group picked, a slider
moved, a name typed, confirmed); after the program has ended the user's AudioFile.json holds
them. The music window is saved as PNG, in English, Thai and Chinese, for review.
    music_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import json
import os
import subprocess
import sys
import time

from e2e_support import (fail, main_window_at, private_home, program_env, save_window,
                         screen_dpi, shown, start_program, stop_program, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
LANGUAGES = [("en", 1033), ("th", 1054), ("cn", 2052)]


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], check=True)
    time.sleep(0.15)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), check=True)
    time.sleep(0.15)


def open_music_window(main):
    """On the keyboard page's lighting panel (main window units, 1000 wide): the wheel over the
    effect combo (191, 451) steps to the first effect and then 28 down to "Music", whose row
    shows the music button at (266, 486). Its click opens the music window."""
    _, _, x, y, width, _ = main
    scale = width / 1000.0
    subprocess.run(["xdotool", "mousemove", str(int(x + 191 * scale)), str(int(y + 451 * scale))],
                   check=True)
    subprocess.run(["xdotool", "click", "--repeat", "40", "--delay", "30", "4"], check=True)
    subprocess.run(["xdotool", "click", "--repeat", "28", "--delay", "60", "5"], check=True)
    time.sleep(0.5)
    click(x + 266 * scale, y + 486 * scale)
    return wait_for("the music window", lambda: shown("MusicWnd"), seconds=10)


def use_music_window(music, dpi, shot):
    """In music.xml units (369 x 276): group options at y 44-72, edits at y 80-108, the red,
    green and blue sliders at y 116, 148, 180 (24 high) from x 50 to 327 with a 16-unit thumb,
    the confirm button at x 243-353, y 212-244."""
    _, _, x, y, width, height = music
    scale = width / 369.0
    if abs(scale - dpi / 96.0) > 0.02:
        fail("the music window is %dx%d at DPI %d" % (width, height, dpi))
    at = lambda ux, uy: click(x + ux * scale, y + uy * scale)
    slider = lambda row_top, value: at(50 + 8 + 261 * value / 9.0, row_top + 12)
    at(184 + 39, 58)             # the third group
    slider(116, 6)               # its red level to 6
    slider(180, 2)               # its blue level to 2
    at(100 + 39, 94)             # the second group's name: the click places the caret,
    keys("ctrl+a", "BackSpace")  # so the old name is selected and removed
    subprocess.run(["xdotool", "type", "--delay", "40", "Bass"], check=True)
    at(16 + 39, 94)              # the first name's edit takes the focus: the second is stored
    time.sleep(0.5)
    save_window(music[0], os.path.join(SHOTS, shot))
    at(243 + 55, 228)            # confirm


def run(language, language_id, dpi):
    home = private_home("tq580-music-e2e-", language_id)
    program, _ = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all"), home)
    user_file = home + "/data/TQ580/AudioFile.json"
    try:
        main = main_window_at(dpi)
        wait_for("the default styles copied", lambda: os.path.exists(user_file))
        music = open_music_window(main)
        use_music_window(music, dpi, "music_window_%s_%d.png" % (language, dpi))
        wait_for("the music window to close", lambda: not shown("MusicWnd"))
    finally:
        stop_program(program)
    styles = json.load(open(user_file, encoding="utf-8"))["Device"]["AudioLightInfo"]
    wanted = {"nAudioStyle": 2, "nStyleR2": 6, "nStyleB2": 2, "nStyleName2": "Bass",
              "nStyleName1": "第一组"}
    for key, value in wanted.items():
        if styles.get(key) != value:
            fail("%s: AudioFile.json holds %r for %s, not %r" % (language, styles.get(key), key, value))
    if len(styles) != 17:
        fail("AudioFile.json holds %d keys" % len(styles))
    print("%s at DPI %d: the confirmed styles are in AudioFile.json" % (language, dpi))


def main():
    dpi = screen_dpi()
    for language, language_id in LANGUAGES:
        run(language, language_id, dpi)
    print("PASS")


main()
