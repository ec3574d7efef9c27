#!/usr/bin/env python3
"""The built program on Xvfb with a simulated keyboard and mouse whose state folder
(TQ580_SIM_STATE) holds, in the place of the keyboard's memory file, its request log and the
hot-plug command file, once per start: a link to a user's file, a named pipe, a link to
/dev/zero, a folder, and a file its user cannot read (as root the program then runs as nobody).
Each start must show the main window in its usual time, keep its memory from growing, end on
SIGTERM within a second, and leave the linked file unchanged (bytes and time) and each thing in
its place. Then the state folder itself cannot be used (a file in its place; read-only, as nobody
when run as root): one trace line and one message box tell it.
    sim_state_folder_e2e.py PROGRAM"""
import glob
import os
import stat
import subprocess
import sys
import time

import e2e_support
from e2e_support import (device_connected, fail, private_home, program_env, resident_mib,
                         shown, start_program, stays, wait_for)

PROGRAM = sys.argv[1]
# A sanitizer's allocator holds freed memory back (ASan grows some 17 MiB a second with
# nothing in the way) and slows the shutdown (TSan: 1.4 s): the memory bound and the 1 s
# SIGTERM bound hold for plain builds; sanitized runs allow 5 s.
SANITIZED = "ASAN_OPTIONS" in os.environ or "TSAN_OPTIONS" in os.environ
PLACES = ("keyboard.json", "keyboard.requests", "hotplug")
USER_TEXT = b"unplug keyboard\nmy own notes\n"
OLD = 1000000000  # a modification time far back, so a rewrite shows


def user_file(home):
    path = home + "/notes.txt"
    with open(path, "wb") as out:
        out.write(USER_TEXT)
    os.utime(path, (OLD, OLD))
    return path


def unreadable(path, user):
    with open(path, "wb") as out:
        out.write(USER_TEXT)
    os.chmod(path, 0)


KINDS = [
    ("nothing in the way", None),  # the times to compare with
    ("link to a user's file", lambda path, user: os.symlink(user, path)),
    ("named pipe", lambda path, user: os.mkfifo(path, 0o600)),
    ("link to /dev/zero", lambda path, user: os.symlink("/dev/zero", path)),
    ("folder", lambda path, user: os.mkdir(path)),
    ("unreadable", unreadable),
]


def standing(path):
    """What stands at path: type, link target, or a file's bytes and modification time."""
    info = os.lstat(path)
    if stat.S_ISLNK(info.st_mode):
        return ("link", os.readlink(path))
    if stat.S_ISREG(info.st_mode):
        mode = info.st_mode
        os.chmod(path, 0o600)
        with open(path, "rb") as f:
            data = f.read()
        os.chmod(path, stat.S_IMODE(mode))
        return ("file", data, info.st_mtime_ns)
    return (stat.S_IFMT(info.st_mode),)


def command_for(home, as_nobody):
    if not as_nobody or os.geteuid() != 0:
        return [PROGRAM]
    return e2e_support.nobody_command(home, PROGRAM)


def resident_kib(program):
    return round((resident_mib(program) or 0) * 1024)


def terminate(program):
    """SIGTERM; the seconds until the program ended (fails after 5 s or on a bad status)."""
    began = time.monotonic()
    program.terminate()
    try:
        code = program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        fail("SIGTERM did not end the program within 5 s")
    if code != 0:
        fail("the program ended with %d after SIGTERM" % code)
    return time.monotonic() - began


def one_place(kind, make):
    home = private_home("tq580-simstate-e2e-")
    state = home + "/sim/"
    os.makedirs(state)
    user = user_file(home)
    before_user = standing(user)
    places = PLACES if make else ()
    for name in places:
        make(state + name, user)
    before = {name: standing(state + name) for name in places}
    env = program_env(home, TQ580_SIMULATE="keyboard,mouse", TQ580_SIM_STATE=state)
    began = time.monotonic()
    program, trace = start_program(PROGRAM, env, home, command_for(home, kind == "unreadable"))
    try:
        wait_for("the main window (%s)" % kind, lambda: shown("MainWnd"))
        shown_after = time.monotonic() - began
        wait_for("the keyboard's page (%s)" % kind, lambda: "添加一个键盘设备" in trace(), 30)
        wait_for("the mouse connected (%s)" % kind, lambda: device_connected(state, "mouse"), 30)
        first = resident_kib(program)
        time.sleep(1.0)  # an endless read would grow by tens of MB in this second
        second = resident_kib(program)
        if program.poll() is not None:
            fail("%s: the program ended by itself (%d)" % (kind, program.returncode))
    except BaseException:
        program.kill()
        program.wait()
        raise
    ended_after = terminate(program)
    print("%-22s main window %.2f s, SIGTERM %.3f s, resident %d MiB (+%d KiB in 1 s)"
          % (kind, shown_after, ended_after, second // 1024, second - first))
    if ended_after >= (5.0 if SANITIZED else 1.0):
        fail("%s: SIGTERM took %.2f s" % (kind, ended_after))
    if second - first > 8 * 1024 and not SANITIZED:
        fail("%s: resident memory grew by %d KiB in a second" % (kind, second - first))
    if standing(user) != before_user:
        fail("%s: the user's file changed" % kind)
    text = trace()
    for name in places:
        path = state + name
        kept = [path] + glob.glob(path + ".*.bad")
        if not any(os.path.lexists(p) and standing(p) == before[name] for p in kept):
            fail("%s: %s is neither in place nor kept" % (kind, name))
        if kind != "unreadable" and text.count(path + " is not used") != 1:
            fail("%s: %s is not refused in one trace line:\n%s" % (kind, name, text))
    if os.path.exists(state + "hotplug.taken"):
        fail("%s: the command file was taken away" % kind)


_boxes_seen = set()


def boxes(home):
    """The message boxes painted so far: one layout file per window, kept while it is open."""
    _boxes_seen.update(glob.glob(home + "/layout/MsgWnd.*.json"))
    return {path for path in _boxes_seen if path.startswith(home + "/")}


def unusable_folder(what, make, reason, as_nobody):
    home = private_home("tq580-simstate-unusable-e2e-")
    state = home + "/sim"
    make(state)
    env = program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state, LC_ALL="C.UTF-8")
    command = command_for(home, as_nobody)
    if as_nobody:
        os.chmod(state, 0o555)
    program, trace = start_program(PROGRAM, env, home, command)
    try:
        wait_for("the main window (%s)" % what, lambda: shown("MainWnd"))
        wait_for("the message box (%s)" % what, lambda: shown("MsgWnd"))
        wait_for("the keyboard's, mouse's and mouse pad's pages (%s)" % what,
                 lambda: trace().count("添加一个") >= 3, 30)
        stays("a second message box showed (%s)" % what, lambda: len(boxes(home)) <= 1, 2.0)
        if len(boxes(home)) != 1:
            fail("%s: %d message boxes" % (what, len(boxes(home))))
    except BaseException:
        program.kill()
        program.wait()
        raise
    ended_after = terminate(program)
    if as_nobody:
        os.chmod(state, 0o755)
    lines = [line for line in trace().splitlines() if state in line]
    notices = [line for line in lines if line.startswith("notice: ")]
    told = [line for line in lines if not line.startswith("notice: ")]
    print("%-22s %d trace line, %d message box, SIGTERM %.3f s: %s"
          % (what, len(told), len(boxes(home)), ended_after, notices))
    if len(told) != 1 or reason not in told[0]:
        fail("%s: expected one trace line naming %s (%s), got %r" % (what, state, reason, told))
    if len(notices) != 1 or reason not in notices[0]:
        fail("%s: expected one notice naming %s, got %r" % (what, state, notices))
    if os.path.isdir(state) and os.listdir(state):
        fail("%s: something was written in the folder: %r" % (what, os.listdir(state)))


def file_in_place(path):
    with open(path, "w") as out:
        out.write("not a folder")


def main():
    for kind, make in KINDS:
        one_place(kind, make)
    unusable_folder("folder is a file", file_in_place, "a file stands in its place", False)
    unusable_folder("read-only folder", os.mkdir, "Permission denied", True)
    print("PASS")


main()
