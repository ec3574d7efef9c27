#!/usr/bin/env python3
"""The built program under TQ580_SIMULATE=all on a private session bus, flooded by another
program with 10,000 game messages sent without waiting for their answers: SIGTERM right after
the flood ends the program within 2 s, and every stored JSON file parses afterwards.
    flood_e2e.py PROGRAM FLOOD_CLIENT [calls]"""
import glob
import json
import os
import subprocess
import sys
import time

from e2e_support import fail, private_home, program_env, start_program, wait_for

PROGRAM, CLIENT = sys.argv[1], sys.argv[2]
CALLS = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
END_BOUND_S = 2.0


def main():
    home = private_home("tq580-flood-e2e-")
    program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all"), home)
    client = None
    try:
        # The keyboard connected and its profile loaded: game lighting then reaches it.
        wait_for("the keyboard's profile", lambda: glob.glob(home + "/data/**/*.Json",
                                                              recursive=True), 30.0)
        client = subprocess.Popen([CLIENT, str(CALLS)], stdout=subprocess.PIPE, text=True)
        if client.stdout.readline().strip() != "sent %d" % CALLS:
            fail("the flood client did not send its calls")
        asked = time.monotonic()
        program.terminate()
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            fail("the program did not end on SIGTERM after the flood within 30 s")
        took = time.monotonic() - asked
        print("ended %.2f s after SIGTERM, exit status %d" % (took, program.returncode))
        if took > END_BOUND_S:
            fail("the program took %.2f s to end after the flood (bound %.1f s)" % (took, END_BOUND_S))
        if program.returncode != 0:
            fail("the program ended with status %d" % program.returncode)
        answers = client.communicate(timeout=60)[0].strip()
        print("flood client:", answers)
    finally:
        if program.poll() is None:
            program.kill()
        if client is not None and client.poll() is None:
            client.kill()
    files = [p for p in glob.glob(home + "/**/*", recursive=True)
             if p.lower().endswith(".json") and os.path.isfile(p)]
    if not files:
        fail("no stored JSON file to check")
    for path in files:
        try:
            with open(path, encoding="utf-8") as f:
                json.load(f)
        except ValueError as error:
            fail("%s does not parse after the flood: %s" % (path, error))
    print("%d stored JSON files parse" % len(files))
    print("PASS")


main()
