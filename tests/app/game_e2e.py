#!/usr/bin/env python3
"""The built program on Xvfb with every simulated device and a private session bus:
Game_Start and Game_Kill sent with dbus-send switch the selected device (the first to
arrive) to their modes, in its parameter block and its profile, and five seconds after
the last one the mode saved by Game_Start comes back.
    game_e2e.py PROGRAM"""
import glob
import json
import os
import re
import subprocess
import sys
import time

from e2e_support import (devices_shown, fail, private_home, program_env, start_program, stays,
                         stop_program, wait_for)

PROGRAM = sys.argv[1]
# Trace line of an arrival -> the simulator's state file.
ARRIVALS = {"添加一个键盘设备": "keyboard", "添加一个鼠标设备": "mouse"}


def game(name, kind, mode):
    subprocess.run(["dbus-send", "--session", "--type=method_call", "--print-reply",
                    "--dest=org.tq580.TQ580", "/org/tq580/TQ580",
                    "org.tq580.TQ580.Messages.PostMessage", "string:" + name,
                    "uint64:%d" % kind, "int64:%d" % mode], check=True, capture_output=True)


def main():
    home = private_home("tq580-game-e2e-")
    state = home + "/sim/"
    program, trace = start_program(
        PROGRAM, program_env(home, TQ580_SIMULATE="all", TQ580_SIM_STATE=state), home)

    def first_arrival():
        found = [(text.find(line), name) for line, name in ARRIVALS.items() if line in text]
        return min(found)[1] if found else None

    try:
        text = ""

        def arrived_or_ended():
            nonlocal text
            text = trace()
            return first_arrival() or program.poll() is not None
        wait_for("a keyboard or mouse to arrive", arrived_or_ended)
        name = wait_for("a keyboard or mouse to arrive", first_arrival)
        print("first arrival:", name)

        def mode_byte():
            try:
                with open(state + name + ".json", encoding="utf-8") as f:
                    memory = json.load(f)["ParameterMemory"]
            except (OSError, ValueError, KeyError):
                return None
            return int(memory[2:4], 16) if len(memory) >= 4 else 0

        def profile_modes():
            modes = set()
            for path in glob.glob(home + "/data/**/*", recursive=True):
                if not path.lower().endswith(".json") or not os.path.isfile(path):
                    continue
                text = open(path, encoding="utf-8", errors="replace").read()
                modes.update(int(m) for m in re.findall(r'"SelectItem" : (\d+)', text))
            return modes

        def settled_change(what, previous, seconds=20.0):
            """The mode byte once it differs from previous and then holds for half a
            second: a change may take more than one write on a loaded machine."""
            value = wait_for(what, lambda: (mode_byte() not in (None, previous)) and mode_byte(),
                             seconds)
            held = {"value": value, "since": time.monotonic()}

            def holds():
                now = mode_byte()
                if now is not None and now != held["value"]:
                    held.update(value=now, since=time.monotonic())
                return time.monotonic() - held["since"] >= 0.5
            wait_for(what + " to hold", holds, seconds)
            return held["value"]

        # The connect timers load the profile and read the device first (the
        # simulator writes its state once the program has talked to it).
        wait_for("the device's state", lambda: mode_byte() is not None, 30.0)
        devices_shown()
        before = mode_byte()
        game("Game_Start", 0, 3)
        started = settled_change("the device to take Game_Start's mode", before)
        wait_for("mode 3 in the profile", lambda: 3 in profile_modes())
        print("Game_Start(0, 3): mode byte", before, "->", started)
        sent = time.monotonic()
        game("Game_Kill", 1, 5)
        killed = settled_change("the device to take Game_Kill's mode", started)
        wait_for("mode 5 in the profile", lambda: 5 in profile_modes())
        print("Game_Kill(1, 5): mode byte", started, "->", killed)
        # Five seconds after the last game message, counted from its sending.
        restored = wait_for("the restore five seconds later",
                            lambda: (mode_byte() not in (None, killed)) and mode_byte(), 20.0)
        waited = time.monotonic() - sent
        if waited < 4.5:
            fail("the restore came %.1f s after Game_Kill, not five" % waited)
        print("restored %.1f s after Game_Kill: mode byte" % waited, restored)
        # A call without its parameters is refused and changes nothing.
        bad = subprocess.run(["dbus-send", "--session", "--type=method_call", "--print-reply",
                              "--dest=org.tq580.TQ580", "/org/tq580/TQ580",
                              "org.tq580.TQ580.Messages.PostMessage", "string:Game_Start"],
                             capture_output=True, text=True)
        if bad.returncode == 0 or "InvalidArgs" not in bad.stderr:
            fail("a call without parameters was not refused: " + bad.stderr)
        stays("the refused call changed the device", lambda: mode_byte() == restored, 0.5)
    finally:
        stop_program(program)
    print("PASS")


main()
