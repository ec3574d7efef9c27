#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device: the language changed at run time
through the settings window by real clicks (xdotool) shows on every page what a fresh start in
that language shows. One run starts in the first language of the chain, visits every page,
selects a key on each key tab and changes the language along the chain (e.g. en,zh_CN,uk);
after each change the open settings window and every device page with its tabs (and the
mouse's key, DPI and recoil views) are compared, text by text and hint by hint, with a fresh
start in the target language. Screenshots of the mouse's key view after each change are saved.
    language_switch_e2e.py PROGRAM SCREENSHOT_FOLDER CHAIN"""
import sys
import time

from e2e_support import (DEVICE_PAGES, MainWindow, click, click_device, device_connected, fail,
                         layout, pick_entry, private_home, program_env, settles, shown, shows,
                         start_program, stop_program, texts, wait_for)

PROGRAM, SHOTS, CHAIN = sys.argv[1], sys.argv[2], sys.argv[3].split(",")

# Language.config's order: the entry of each language in the settings window's list.
LANGUAGES = {"uk": (0, 1058), "en": (1, 1033), "th": (2, 1054), "zh_CN": (3, 2052)}
TABS = ["deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab",
        "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"]
# The mouse's views (keys, DPI, recoil), the first being the one a fresh start shows.
VIEWS = ["mouse_device_seting_option_%d" % n for n in range(3)]
# The key selected on each key tab: Enter, whose name differs between languages, and the
# mouse's forward button.
KEYS = {"keyboard": "key_75", "mouse": "key_3"}


def settled_texts(window):
    """The texts and hints of the newest shown window of the class, once they stay the same."""
    return settles("the texts of " + window, lambda: texts(window) or None, quiet=0.1)


def visible(names):
    controls = layout()
    return [name for name in names if controls.get(name)]


def choose(name):
    click(name)
    wait_for(name + " selected", lambda: (layout().get(name) or [[0] * 6])[0][5] == 1)


def pages(snapshot=True, select_keys=True):
    """{view: texts} of every device page, tab and view, each clicked in turn; without snapshot
    the views are only shown (so that they are built). On the key tabs a key is selected first
    with select_keys, else the key selected before stays, with what its panel showed."""
    seen = {}

    def look(view):
        if snapshot:
            seen[view] = settled_texts("MainWnd")
    for device in DEVICE_PAGES:
        click_device(device)
        for tab in visible(TABS):
            choose(tab)
            if tab == "key_Op_tab" and select_keys:
                click(KEYS[device])
                shows("keyset_layout")
            look("%s/%s" % (device, tab))
        views = visible(VIEWS)
        for view in views[1:] + views[:1]:  # back to a fresh start's view
            choose(view)
            look("%s/%s" % (device, view))
    return seen


def settings_texts(trace, checks):
    """The settings window opened from the title bar, its update check ended without a server."""
    click("setbtn")
    wait_for("the settings window", lambda: shown("SetWnd"))
    wait_for("the update check to end",
             lambda: trace().count("update: no update server configured") >= checks)
    return settled_texts("SetWnd")


def close_settings():
    click("laterbtn", "SetWnd")
    wait_for("the settings window to close", lambda: not shown("SetWnd"))


def start(language):
    """The program started in the language, once the keyboard and the mouse are connected (their
    pages filled from what they report)."""
    home = private_home("tq580-language-e2e-", LANGUAGES[language][1])
    state = home + "/sim/"
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state,
                      XDG_CACHE_HOME=home + "/cache")
    program, trace = start_program(PROGRAM, env, home)
    main = MainWindow()
    wait_for("the keyboard and the mouse connected",
             lambda: device_connected(state, "keyboard") and device_connected(state, "mouse"))
    return program, trace, main


def fresh(language):
    """What a fresh start in the language shows: the settings window, then every page."""
    began = time.monotonic()
    program, trace, _ = start(language)
    try:
        shown_pages = pages()
        settings = settings_texts(trace, 1)
        close_settings()
        print("a fresh start in %s: %.1f s" % (language, time.monotonic() - began))
        return settings, shown_pages
    finally:
        stop_program(program)


def differences(changed, expected):
    """Lines naming the views and controls whose texts differ."""
    lines = []
    for view in sorted(set(changed) | set(expected)):
        mine, theirs = changed.get(view, {}), expected.get(view, {})
        for name in sorted(set(mine) | set(theirs)):
            if mine.get(name) != theirs.get(name):
                lines.append("  %s %s: %r, a fresh start %r" % (view, name, mine.get(name),
                                                                theirs.get(name)))
    return lines


def main():
    expected = {language: fresh(language) for language in set(CHAIN[1:])}
    program, trace, main_window = start(CHAIN[0])
    faults = []
    try:
        pages(snapshot=False)  # every page shown, and a key selected, in the first language
        for step, (source, target) in enumerate(zip(CHAIN, CHAIN[1:])):
            settings_texts(trace, step + 1)
            pick_entry("Language_combox_info", LANGUAGES[target][0], "SetWnd")
            settings = {"settings": settled_texts("SetWnd")}
            close_settings()
            changed = pages(select_keys=False)
            click_device("mouse")
            main_window.click(TABS[1])
            main_window.shot(SHOTS, "language_switch", "%s_to_%s" % (source, target),
                             LANGUAGES[target][1])
            want_settings, want_pages = expected[target]
            found = differences(settings, {"settings": want_settings})
            found += differences(changed, want_pages)
            if found:
                faults.append("%s -> %s:\n%s" % (source, target, "\n".join(found)))
            print("%s -> %s: %d views compared, %d differences" % (source, target, len(changed),
                                                                   len(found)))
    finally:
        stop_program(program)
    if faults:
        fail("after a change the texts differ from a fresh start:\n" + "\n".join(faults))
    print("PASS")


main()
