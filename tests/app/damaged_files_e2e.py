#!/usr/bin/env python3
"""The built program on Xvfb with a keyboard and a mouse, started once per kind of damage with
every stored file it keeps damaged that way: truncated, garbage, a NUL byte first, over its
size bound, an array root, an empty object, text that is not UTF-8, a folder, a named pipe, a
link to /dev/zero, and a file its user cannot read (as root the program then runs as nobody).
Each start must show the main window in its usual time and end on SIGTERM; afterwards every
original is still there, in place or kept as .bad, every file the program wrote is UTF-8 JSON,
and for the files read at start the trace names the file and the reason. Then settings.json
alone, its program key holding an array, a number or a string: the file is kept as .bad and
written anew holding the language chosen at start; each start prints the time to the main
window, the resident memory then, and the time from SIGTERM to the end.
    damaged_files_e2e.py PROGRAM"""
import json
import os
import shutil
import stat
import sys
import time

from e2e_support import (device_connected, ended, fail, nobody_command, private_home,
                         program_env, resident_mib, shown, start_program, stop_program,
                         wait_for)

PROGRAM = sys.argv[1]
MIB = 1024 * 1024

# Each stored file: where it lies under home, its size bound, whether the program reads it at
# start (so the trace must name it), and a well-formed content for the files beside it.
FILES = {
    "settings.json": ("config/TQ580/settings.json", MIB, True),
    "ProfileList.ini": ("data/TQ580/keyboard/ProfileList.ini", 16 * MIB, True),
    "profile": ("data/TQ580/mouse/p1.Json", 16 * MIB, True),
    "AudioFile.json": ("data/TQ580/AudioFile.json", 16 * MIB, True),
    "macro.config": ("data/TQ580/keyboard/macro.config", 16 * MIB, True),
    "gun file": ("data/TQ580/mouse/ShootData_0.Shoot", 16 * MIB, True),
    "macro file": ("data/TQ580/mouse/g0.mac", 16 * MIB, False),
    "color_option_info.config": ("data/TQ580/color_option_info.config", 16 * MIB, False),
    "updatetime.config": ("data/TQ580/updatetime.config", 16 * MIB, False),
    "main.ini": ("data/TQ580/main.ini", MIB, False),
}

# Files beside the damaged ones, so each damaged file is the one read: the mouse's list names
# p1, its index names g0.
GOOD = {
    "data/TQ580/mouse/ProfileList.ini":
        '{"profilelist": [{"profilename": "Mine", "profileUUID": "p1"}], "profileselect": 0}\n',
    "data/TQ580/mouse/macro.config": '{"MacroInfo": [{"MacroName": "Jump", "Guid": "g0"}]}\n',
}

# Each damage: how to make it, and words a trace line naming the file must hold (None: the
# file may be taken as it is, so no trace is owed).
DAMAGES = [
    ("truncated", lambda path, bound: write(path, b'{"Device": [{"KeyList": [1, 2'), "not JSON"),
    ("garbage", lambda path, bound: write(path, bytes(range(1, 255)) * 3), "not JSON"),
    ("NUL first", lambda path, bound: write(path, b'\0{"Device": []}'), "NUL"),
    ("over bound", lambda path, bound: write(path, b'{"x": "' + b"x" * bound + b'"}'), "larger than"),
    ("array root", lambda path, bound: write(path, b"[1, 2, 3]"), "not a"),
    ("empty object", lambda path, bound: write(path, b"{}"), None),
    ("not UTF-8", lambda path, bound: write(path, b'{"\xff\xfe": [1], "Device": "\xc3"}'), None),
    ("folder", lambda path, bound: os.makedirs(path), "a folder"),
    ("named pipe", lambda path, bound: os.mkfifo(path, 0o600), "a named pipe"),
    ("link to /dev/zero", lambda path, bound: os.symlink("/dev/zero", path), "a device"),
    ("unreadable", lambda path, bound: unreadable(path), "ermission denied"),
]


# A gun file that parses is left at start for the next save, which keeps it aside.
UNTOLD_AT_START = {("gun file", "array root")}

# Files that a damage leaves readable but repaired at start all the same: the words their trace
# line holds.
TOLD_AT_START = {
    ("profile", "empty object"): 'no "Device"',
    ("ProfileList.ini", "empty object"): "names no profile",
    ("ProfileList.ini", "not UTF-8"): "not UTF-8",
    ("settings.json", "not UTF-8"): "not UTF-8",
}


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def unreadable(path):
    write(path, b'{"kept": "unreadable"}')  # its mode is taken away once it is noted


def snapshot(path):
    """What stands at path, in a form a kept copy compares equal to."""
    mode = os.lstat(path).st_mode
    if stat.S_ISLNK(mode):
        return ("link", os.readlink(path))
    if stat.S_ISDIR(mode):
        return ("folder",)
    if stat.S_ISFIFO(mode):
        return ("pipe",)
    with open(path, "rb") as f:  # as root, or restored below
        return ("file", f.read())


def holds(current, original):
    """Whether the JSON value current holds everything original does."""
    if isinstance(original, dict):
        return isinstance(current, dict) and all(
            key in current and holds(current[key], value) for key, value in original.items())
    return current == original


def grown_from(path, before):
    """The file is now a JSON object holding all of the JSON object it was (an empty object
    filled in loses nothing)."""
    try:
        original = json.loads(before[1])
        with open(path, "rb") as f:
            current = json.loads(f.read())
    except (ValueError, OSError, IndexError):
        return False
    return isinstance(original, dict) and holds(current, original)


def kept(path, before):
    """The original is in place, kept beside it as <name>[.<stamp>].bad, or grown in place."""
    folder, name = os.path.split(path)
    candidates = [path] + [os.path.join(folder, n) for n in os.listdir(folder)
                           if n.startswith(name + ".") and n.endswith(".bad")]
    for candidate in candidates:
        try:
            if snapshot(candidate) == before:
                return candidate
        except OSError:
            continue
    if before[0] == "file" and grown_from(path, before):
        return path + " (filled in)"
    return None


def written_as_utf8_json(path, before):
    """A regular file the program wrote in place of the original decodes as strict UTF-8
    JSON; None when it does, else why not."""
    if os.path.islink(path) or not os.path.isfile(path) or snapshot(path) == before:
        return None
    try:
        with open(path, "rb") as f:
            json.loads(f.read().decode("utf-8", "strict"))
    except (OSError, ValueError) as error:
        return str(error)
    return None


def one_run(damage, make, words):
    print("== %s" % damage)
    home = private_home("tq580-damaged-e2e-")
    for relative, text in GOOD.items():
        os.makedirs(os.path.dirname(os.path.join(home, relative)), exist_ok=True)
        write(os.path.join(home, relative), text.encode())
    originals = {}
    for kind, (relative, bound, _) in FILES.items():
        path = os.path.join(home, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        make(path, bound)
        originals[kind] = snapshot(path)
        if damage == "unreadable":
            os.chmod(path, 0)
    command = nobody_command(home, PROGRAM) if damage == "unreadable" and os.geteuid() == 0 else [PROGRAM]
    state = home + "/sim/"
    env = program_env(home, TQ580_SIMULATE="keyboard,mouse", TQ580_SIM_STATE=state)
    began = time.monotonic()
    program, trace = start_program(PROGRAM, env, home, command)
    try:
        wait_for("the main window (%s)" % damage, lambda: shown("MainWnd"))
        shown_after = time.monotonic() - began
        wait_for("both devices' pages (%s)" % damage,
                 lambda: "添加一个鼠标设备" in trace() and "添加一个键盘设备" in trace(), seconds=30)
        # Each page reads its profile on connecting, before the parameter block that ends it.
        wait_for("both devices connected (%s)" % damage,
                 lambda: device_connected(state, "keyboard") and device_connected(state, "mouse"),
                 seconds=30)
        if program.poll() is not None:
            fail("%s: the program ended by itself (%d)" % (damage, program.returncode))
    finally:
        stop_program(program)
    text = trace()
    problems = []
    for kind, (relative, _, read_at_start) in FILES.items():
        path = os.path.join(home, relative)
        if damage == "unreadable":
            for candidate in [path] + [os.path.join(os.path.dirname(path), n)
                                       for n in os.listdir(os.path.dirname(path))]:
                if os.path.basename(candidate).startswith(os.path.basename(path)):
                    os.chmod(candidate, 0o600)
        not_utf8 = written_as_utf8_json(path, originals[kind])
        if not_utf8 is not None:
            problems.append("%s: the file written is not UTF-8 JSON (%s)" % (kind, not_utf8))
        place = kept(path, originals[kind])
        if place is None:
            problems.append("%s: the original is neither in place nor kept as .bad" % kind)
            continue
        owed = TOLD_AT_START.get((kind, damage), words)
        if read_at_start and owed is not None and (kind, damage) not in UNTOLD_AT_START:
            lines = [line for line in text.splitlines() if os.path.basename(path) in line]
            if not any(owed in line for line in lines):
                problems.append("%s: no trace line names it with \"%s\"" % (kind, owed))
        print("  %-25s %s" % (kind, "in place" if place == path else
                                place[len(path) + 1:] if place.startswith(path + " ") else
                                "kept as " + os.path.basename(place)))
    print("%s: main window after %.2f s" % (damage, shown_after))
    if problems:
        names = [os.path.basename(relative) for relative, _, _ in FILES.values()]
        print("\n".join(line for line in text.splitlines() if any(n in line for n in names)))
        fail("%s: %s" % (damage, "; ".join(problems)))
    shutil.rmtree(home, ignore_errors=True)


# settings.json alone, its program key of the wrong shape.
SETTINGS_SHAPES = [
    ("program key holds an array", b'{"SOFTWARE\\\\TQ580": []}'),
    ("program key holds a number", b'{"SOFTWARE\\\\TQ580": 5}'),
    ("program key holds a string", b'{"SOFTWARE\\\\TQ580": "x"}'),
]


def settings_shape_run(shape, content):
    print("== settings.json: %s" % shape)
    home = private_home("tq580-settings-shape-e2e-")
    path = home + "/config/TQ580/settings.json"
    os.makedirs(os.path.dirname(path))
    write(path, content)
    began = time.monotonic()
    program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="keyboard"), home)
    try:
        wait_for("the main window (%s)" % shape, lambda: shown("MainWnd"))
        shown_after = time.monotonic() - began
        resident = resident_mib(program)
        wait_for("the language written (%s)" % shape, lambda: os.path.exists(path + ".bad"))
        if program.poll() is not None:
            fail("%s: the program ended by itself (%d)" % (shape, program.returncode))
        asked = time.monotonic()
        program.terminate()
        ended(program, 5, "SIGTERM within 5 s (%s)" % shape)
        exit_after = time.monotonic() - asked
    finally:
        if program.poll() is None:
            stop_program(program)
    if not any("settings.json" in line and "holds" in line for line in trace().splitlines()):
        fail("%s: no trace line names settings.json and its shape" % shape)
    with open(path + ".bad", "rb") as f:
        if f.read() != content:
            fail("%s: settings.json.bad is not the original" % shape)
    with open(path, "rb") as f:
        stored = json.loads(f.read().decode("utf-8", "strict"))
    if not isinstance(stored.get("SOFTWARE\\TQ580", {}).get("LANGUAGE"), int):
        fail("%s: the language chosen is not stored: %r" % (shape, stored))
    print("%s: main window after %.2f s, %.1f MiB resident, ended %.2f s after SIGTERM; "
          "kept as settings.json.bad, LANGUAGE %d stored"
          % (shape, shown_after, resident or 0.0, exit_after,
             stored["SOFTWARE\\TQ580"]["LANGUAGE"]))
    shutil.rmtree(home, ignore_errors=True)


def main():
    for damage, make, words in DAMAGES:
        one_run(damage, make, words)
    for shape, content in SETTINGS_SHAPES:
        settings_shape_run(shape, content)
    print("PASS")


main()
