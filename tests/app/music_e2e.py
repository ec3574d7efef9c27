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

from e2e_support import (click, click_device, fail, main_window_at, private_home, program_env, save_window,
                         screen_dpi, shown, start_program, stop_program, wait_for, wheel)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
LANGUAGES = [("en", 1033), ("th", 1054), ("cn", 2052)]


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), check=True)


def open_music_window():
    """On the keyboard page's lighting panel: the wheel over the effect combo steps to the first
    effect and then 28 down to "Music", whose row shows the music button. Its click opens the
    music window."""
    click_device("keyboard")
    wheel("light_combo_modeSelect", up=40, down=28)
    click("music_setting_btn")
    return wait_for("the music window", lambda: shown("MusicWnd"), seconds=10)


def use_music_window(music, dpi, shot):
    """Groups, names and levels changed by clicks and typing, then confirmed. A slider's thumb is
    16 units of its 277: level v of 9 lies at (8 + 261 v / 9) / 277 of its width."""
    _, _, _, _, width, height = music
    if abs(width / 369.0 - dpi / 96.0) > 0.02:
        fail("the music window is %dx%d at DPI %d" % (width, height, dpi))
    at = lambda name, where=(0.5, 0.5): click(name, "MusicWnd", at=where)
    level = lambda value: ((8 + 261 * value / 9.0) / 277.0, 0.5)
    at("audio_select_tab3")              # the third group
    at("audio_r_slider", level(6))       # its red level to 6
    at("audio_b_slider", level(2))       # its blue level to 2
    at("audio_edit_name2")               # the second group's name: the click places the caret,
    keys("ctrl+a", "BackSpace")          # so the old name is selected and removed
    subprocess.run(["xdotool", "type", "--delay", "40", "Bass"], check=True)
    at("audio_edit_name1")               # the first name's edit takes the focus: the second is stored
    save_window(music[0], os.path.join(SHOTS, shot))
    at("okbtn")                          # confirm


def run(language, language_id, dpi):
    home = private_home("tq580-music-e2e-", language_id)
    program, _ = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all"), home)
    user_file = home + "/data/TQ580/AudioFile.json"
    try:
        main_window_at(dpi)
        wait_for("the default styles copied", lambda: os.path.exists(user_file))
        music = open_music_window()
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
