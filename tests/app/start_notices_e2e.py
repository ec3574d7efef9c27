#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device and a data or settings folder it cannot
use, once per way: the data folder replaced by a file, the data folder with its keyboard and
mouse folders read-only (as nobody when run as root, whom no mode stops), the settings folder
replaced by a file (in English), and the settings folder read-only (the stored language
Chinese). In each start the message boxes are counted until every device has connected and its
profile's saves have failed: one box for the cause, naming each folder concerned and why (its
text read from the trace's "notice:" line, the box saved as a screenshot); no "could not be
saved" box follows; SIGTERM ends the program with 0. Each start prints the time to the main
window, the resident memory then, and the time from SIGTERM to the end.
    start_notices_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import glob
import os
import subprocess
import sys
import time

import e2e_support
from e2e_support import (dbus_call, device_connected, ended, fail, private_home, program_env,
                         resident_mib, save_window, shown, stays, wait_for)

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
# The devices whose connection ends with a logged parameter-block read.
DEVICES = ("keyboard", "mouse")
NOBODY = 65534
SAVE_FAILED = "Settings could not be saved to disk"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


_boxes_seen = set()


def boxes(home):
    """The message boxes the program painted so far: one layout file per window, each kept until
    its window goes."""
    _boxes_seen.update(glob.glob(home + "/layout/MsgWnd.*.json"))
    return {path for path in _boxes_seen if path.startswith(home + "/")}


def notices(trace, prefix="notice: "):
    """The texts of the boxes shown (or, with prefix "notice now: ", of a box's changes)."""
    return [line[len(prefix):] for line in trace().splitlines() if line.startswith(prefix)]


def as_nobody(home):
    """As root every mode reads and writes: the program runs as nobody in a home it owns, from
    a copy nobody can reach. Returns the command prefix; the program's path is PROGRAM's."""
    global PROGRAM
    if os.geteuid() != 0:
        return []
    for folder, folders, names in os.walk(home):
        for entry in [folder] + [os.path.join(folder, n) for n in folders + names]:
            os.lchown(entry, NOBODY, NOBODY)
    prefix, PROGRAM = e2e_support.as_nobody(PROGRAM)
    return prefix


def start(home, prefix):
    trace_path = home + "/trace.txt"
    with open(trace_path, "wb") as trace_file:
        if prefix:
            os.chown(trace_path, NOBODY, NOBODY)
        env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=home + "/sim/",
                          LC_ALL="C.UTF-8")
        if prefix:  # its boxes are counted from the layouts it writes
            os.chown(home + "/layout", NOBODY, NOBODY)
        process = subprocess.Popen(prefix + [PROGRAM], env=env, stderr=trace_file)
    return process, lambda: open(trace_path, encoding="utf-8", errors="replace").read()


def one_start(what, home, prefix, expected, saves_fail):
    """Starts the program and checks its notices: the one box says one of the texts `expected`
    (its line breaks written as \\n)."""
    print("== " + what)
    began = time.monotonic()
    program, trace = start(home, prefix)
    state = home + "/sim/"
    try:
        wait_for("the main window", lambda: shown("MainWnd"))
        window_after = time.monotonic() - began
        resident = resident_mib(program)
        box = wait_for("the message box", lambda: shown("MsgWnd"))
        wait_for("the keyboard and the mouse connected",
                 lambda: all(device_connected(state, device) for device in DEVICES), 60.0)
        if not prefix:
            # A game message makes the selected page save its profile: no box may follow.
            dbus_call("org.tq580.TQ580", "/org/tq580/TQ580", "org.tq580.TQ580.Messages.PostMessage",
                      "string:Game_Start", "uint64:0", "int64:5")
        if saves_fail:
            wait_for("a profile save to fail", lambda: "could not be saved" in trace(), 30.0)
        stays("a second message box showed", lambda: len(boxes(home)) <= 1, 3.0,
              detail=lambda: repr(notices(trace)))
        told = notices(trace)
        if len(told) != 1 or SAVE_FAILED in told[0]:
            fail("expected one notice naming the folders, got %r" % told)
        # A folder found while the box is open joins it.
        text = (told + notices(trace, "notice now: "))[-1]
        if text not in expected:
            fail("the notice says %r, not %r" % (text, expected))
        subprocess.run(["xdotool", "windowraise", box[0]], check=True)
        save_window(box[0], os.path.join(SHOTS, "start_notices_%s.png" % what.replace(" ", "_")))
        if program.poll() is not None:
            fail("the program ended by itself (%d)" % program.returncode)
        asked = time.monotonic()
        program.terminate()
        ended(program, 5, "SIGTERM within 5 s")
        print("%d message box: %s; exit status 0" % (len(boxes(home)), text))
        print("main window after %.2f s, %.1f MiB resident; ended %.2f s after SIGTERM"
              % (window_after, resident or 0.0, time.monotonic() - asked))
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def folder_is_a_file(what, relative):
    """The folder home/relative replaced by a file: one box in English names it."""
    home = private_home("tq580-notices-file-e2e-")
    folder = home + "/" + relative
    write(folder, "not a folder")
    one_start(what, home, [],
              ["The folder %s cannot be used (a file stands in its place). TQ580 works with what "
               "it could read and saves nothing there." % folder], False)
    with open(folder, encoding="utf-8") as f:
        if f.read() != "not a folder":
            fail("the file in the place of %s changed" % relative)


def folder_is_read_only():
    home = private_home("tq580-notices-readonly-e2e-")
    data = home + "/data/TQ580"
    for kind in ("keyboard", "mouse"):
        write("%s/%s/ProfileList.ini" % (data, kind),
              '{"profilelist": [{"profilename": "Mine", "profileUUID": "p1"}], "profileselect": 0}\n')
    prefix = as_nobody(home)
    for folder in (data + "/keyboard", data + "/mouse", data):
        os.chmod(folder, 0o555)
    try:
        # The folders below it that do not exist add nothing: they cannot be made for its reason.
        # The devices' pages may ask for their folders in either order.
        one_start("read-only data folder", home, prefix,
                  ["TQ580 cannot use these folders and saves nothing there:\\n%s, TQ580/%s, "
                   "TQ580/%s (Permission denied)" % ((data,) + kinds)
                   for kinds in (("keyboard", "mouse"), ("mouse", "keyboard"))], True)
    finally:
        for folder in (data, data + "/keyboard", data + "/mouse"):
            os.chmod(folder, 0o755)


def settings_folder_is_read_only():
    home = private_home("tq580-notices-settings-readonly-e2e-", language=2052)
    settings = home + "/config/TQ580"
    with open(settings + "/settings.json", "rb") as f:
        before = f.read()
    prefix = as_nobody(home)
    os.chmod(settings, 0o555)
    try:
        one_start("read-only settings folder", home, prefix,
                  ["无法使用文件夹 %s（权限不足）。TQ580 将使用已读取的内容运行，不会在其中保存任何内容。"
                   % settings], False)
    finally:
        os.chmod(settings, 0o755)
    with open(settings + "/settings.json", "rb") as f:
        if f.read() != before:
            fail("the settings file in the read-only folder changed")
    if sorted(os.listdir(settings)) != ["settings.json"]:
        fail("the read-only settings folder holds %r" % sorted(os.listdir(settings)))


folder_is_a_file("data folder is a file", "data/TQ580")
folder_is_read_only()
folder_is_a_file("settings folder is a file", "config/TQ580")
settings_folder_is_read_only()
print("PASS")
