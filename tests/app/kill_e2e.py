#!/usr/bin/env python3
"""The built program under TQ580_SIMULATE=all on a private session bus, killed with SIGKILL
30 times at random moments (fixed seed) while game messages over D-Bus make it save the
selected device's profile: after every kill each stored JSON file parses, every profile the
lists name is there, none is lost, nothing was set aside as damaged, and the next start leaves
none of the killed run's temporary files. A last run ends by SIGTERM with no temporary left.
    kill_e2e.py PROGRAM [runs]"""
import json
import os
import random
import re
import signal
import subprocess
import sys
import threading
import time

from e2e_support import (devices_shown, fail, private_home, program_env, start_program,
                         stop_program, wait_for)

PROGRAM = sys.argv[1]
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 30
TEMPORARY = re.compile(r"^\..+\.tq580-tmp\.[A-Za-z0-9]{6}$")  # the atomic writes' temporaries


def name_owned():
    reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                            "string:org.tq580.TQ580"], capture_output=True, text=True)
    return "boolean true" in reply.stdout


def flood(stop):
    """Game_Start and Game_Kill with changing modes until stop is set."""
    mode = 0
    while not stop.is_set():
        mode = mode % 7 + 1
        name = "Game_Start" if mode % 2 else "Game_Kill"
        subprocess.run(["dbus-send", "--session", "--type=method_call", "--reply-timeout=2000",
                        "--dest=org.tq580.TQ580", "/org/tq580/TQ580",
                        "org.tq580.TQ580.Messages.PostMessage", "string:" + name,
                        "uint64:%d" % (mode % 2), "int64:%d" % mode], capture_output=True)


def stored_files(root):
    for folder, _, names in os.walk(root):
        for name in names:
            yield folder, name


def check_files(home, known_profiles, since=None):
    """Every stored file parses; no profile listed before is gone; no .bad copy; with since, no
    temporary older than it. Returns the profiles the lists name now."""
    listed = set()
    for folder, name in stored_files(home + "/data"):
        path = os.path.join(folder, name)
        if TEMPORARY.match(name):
            try:
                modified = os.stat(path).st_mtime
            except FileNotFoundError:
                continue  # a running save renamed it meanwhile
            if since is not None and modified < since:
                fail("a temporary of a killed run is left after the next start: " + path)
            continue
        if name.endswith(".bad"):
            fail("a file was set aside as damaged: " + path)
        if not (name.endswith(".Json") or name.endswith(".ini")):
            continue
        try:
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError) as error:
            fail("%s does not parse: %s" % (path, error))
        if name == "ProfileList.ini":
            for entry in document.get("profilelist", []):
                listed.add(os.path.join(folder, entry["profileUUID"] + ".Json"))
    for profile in listed:
        if not os.path.isfile(profile):
            fail("the list names a missing profile: " + profile)
    lost = known_profiles - listed
    if lost:
        fail("profiles lost: %s" % sorted(lost))
    return listed


def main():
    rng = random.Random(580)
    home = private_home("tq580-kill-e2e-")
    env = program_env(home, TQ580_SIMULATE="all", TQ580_TRACE="0")
    known = set()
    saves_seen = 0
    for run in range(RUNS):
        started = time.time()
        program, _ = start_program(PROGRAM, env, home)
        wait_for("the program's bus name", name_owned)
        devices_shown()  # connected, their profiles loaded
        known = check_files(home, known, since=started)
        stop = threading.Event()
        sender = threading.Thread(target=flood, args=(stop,))
        sender.start()
        time.sleep(rng.uniform(0.05, 0.6))
        program.send_signal(signal.SIGKILL)
        program.wait()
        stop.set()
        sender.join()
        temporaries = [n for _, n in stored_files(home + "/data") if TEMPORARY.match(n)]
        saves_seen += len(temporaries)
        known = check_files(home, known)
    if not known:
        fail("no profile was ever stored")
    program, _ = start_program(PROGRAM, env, home)
    wait_for("the program's bus name", name_owned)
    devices_shown()
    stop_program(program)
    check_files(home, known)
    left = [n for _, n in stored_files(home + "/data") if TEMPORARY.match(n)]
    if left:
        fail("temporaries left after a clean end: %s" % left)
    print("%d kills, %d profiles kept, %d kills caught a write in progress" %
          (RUNS, len(known), saves_seen))
    print("PASS")


main()
