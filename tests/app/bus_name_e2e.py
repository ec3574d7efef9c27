#!/usr/bin/env python3
"""The built program on Xvfb with a private session bus whose name org.tq580.TQ580 another
program holds: the start shows one message box naming the name and the holder's process, no
main window, and ends with status 4 once the box is confirmed. Then, with the name free, a
running TQ580 hidden in the tray is brought forward by a second start, which ends with 0.

Usage (under xvfb-run and dbus-run-session):
    bus_name_e2e.py TQ580 HOLDER TRAY_WATCHER SCREENSHOT_FOLDER
(HOLDER: the instance probe, whose "hold" owns the name without the program's interface)"""
import glob
import os
import subprocess
import sys

from e2e_support import (click, control, dbus_call, ended, fail, hidden, private_home, program_env,
                         save_window, shown, start_program, start_tray_watcher, stays,
                         stop_program, tray_item, wait_for)

PROGRAM, HOLDER, WATCHER, SHOTS = sys.argv[1:5]
NAME = "org.tq580.TQ580"
EXIT_NAME_HELD = 4


_boxes_seen = set()


def boxes(home):
    """The message boxes the program painted so far: one layout file per window, each kept until
    its window goes."""
    _boxes_seen.update(glob.glob(home + "/layout/MsgWnd.*.json"))
    return {path for path in _boxes_seen if path.startswith(home + "/")}


def name_held_by_another_program(holder_name=None, shown_name="platform_instan"):
    """holder_name: what the holder calls itself; shown_name: how the trace writes it."""
    holder = subprocess.Popen([HOLDER, "hold"] + ([holder_name] if holder_name else []),
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        if holder.stdout.readline().strip() != "holding":
            fail("the holder could not own " + NAME)
        home = private_home("tq580-busname-e2e-")
        program, trace = start_program(PROGRAM, program_env(home, LC_ALL="C.UTF-8"), home)
        try:
            box = wait_for("the message box", lambda: shown("MsgWnd"))
            notices = [line for line in trace().splitlines() if line.startswith("notice")]
            if len(notices) != 1:
                fail("expected one notice, got %r" % notices)
            text = notices[0]
            expected = "%s is held by %s (process %d)" % (NAME, shown_name, holder.pid)
            if expected not in text:
                fail("the box does not say %r: %r" % (expected, text))
            if holder_name:
                control("confirm_btn", "MsgWnd")  # painted
                click("confirm_btn", "MsgWnd")
                ended(program, 10, "the box's confirm button", EXIT_NAME_HELD)
                print("a holder named %r is traced as %r on one line" % (holder_name, shown_name))
                return
            if shown("MainWnd"):
                fail("a main window showed although the start cannot take the bus name")
            stays("a second box or a main window showed",
                  lambda: len(boxes(home)) <= 1 and not shown("MainWnd"), 1.0)
            control("confirm_btn", "MsgWnd")  # painted
            save_window(box[0], os.path.join(SHOTS, "bus_name_held_message_box.png"))
            print("box %s: %s" % (box[0], text))
            click("confirm_btn", "MsgWnd")
            ended(program, 10, "the box's confirm button", EXIT_NAME_HELD)
            if len(boxes(home)) != 1:
                fail("%d message boxes were shown" % len(boxes(home)))
            print("one box, no main window, exit status %d" % EXIT_NAME_HELD)
        finally:
            if program.poll() is None:
                stop_program(program)
    finally:
        holder.stdin.close()
        holder.wait(timeout=10)


def running_program_is_brought_forward():
    home = private_home("tq580-busname-running-e2e-")
    env = program_env(home, LC_ALL="C.UTF-8")
    watcher = start_tray_watcher(WATCHER)
    program, trace = start_program(PROGRAM, env, home)
    try:
        wait_for("the main window", lambda: shown("MainWnd"))
        service, path = tray_item(watcher)
        dbus_call(service, path, "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0")
        wait_for("the tray click to hide the window", lambda: hidden("MainWnd"))
        second = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
        if second.returncode != 0:
            fail("a second start ended with %d: %s" % (second.returncode, second.stderr))
        wait_for("the running window to come forward", lambda: shown("MainWnd"))
        if boxes(home):
            fail("a message box showed for a running TQ580")
        print("a second start ended with 0 and the running window came forward")
    finally:
        stop_program(program)
        watcher.terminate()
        watcher.wait(timeout=10)


name_held_by_another_program()
# A name that would start a trace line of its own stays on the notice's line.
name_held_by_another_program("x\nnotice: fake", "x\\nnotice: fake")
running_program_is_brought_forward()
print("PASS")
