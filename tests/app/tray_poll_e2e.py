#!/usr/bin/env python3
"""The built program on a session bus whose tray watcher has no host and asks the program's
icon for its properties without pause, as a broken tray does: within a few seconds the program
counts it as no tray (the close button minimises, the window stays reachable) and takes its icon
off the bus: the tray goes on asking, and no call reaches the program any more. The program's
CPU while the tray polls and after it stopped is printed (a figure, not a bound).

Usage (under xvfb-run and dbus-run-session): tray_poll_e2e.py TQ580 TRAY_WATCHER"""
import os
import subprocess
import sys
import time

from e2e_support import (click, fail, hidden, main_window_at, private_home, program_env, shown,
                         start_program, stop_program, tray_item, wait_for)

PROGRAM, WATCHER = sys.argv[1], sys.argv[2]
MEASURE_SECONDS = 10.0


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def answered_polls():
    reply = subprocess.run(["dbus-send", "--session", "--print-reply",
                            "--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                            "org.freedesktop.DBus.Properties.Get",
                            "string:org.kde.StatusNotifierWatcher", "string:AnsweredPolls"],
                           capture_output=True, text=True, check=True).stdout
    return int(reply.split()[-1])


def main():
    home = private_home("tq580-tray-poll-e2e-", 1033)
    watcher = subprocess.Popen([WATCHER, "--poll"], stdout=subprocess.PIPE, text=True)
    if watcher.stdout.readline().strip() != "ready":
        fail("the polling tray watcher did not start")
    # No simulated devices: the window shows the no-device view, which does no work of its own.
    program, trace = start_program(PROGRAM, program_env(home), home)
    try:
        main_window_at(144)
        service, _ = tray_item(watcher)
        print("the polling tray got the icon", service)
        wait_for("the tray to count as none", lambda: "counted as no tray" in trace(), 15)
        if "a tray host appeared" in trace():
            fail("a tray that never showed the icon was taken for one")
        print("the tray that never listed the icon counted as none")

        # Nothing of the polling reaches the program any more: it costs nothing.
        answered = answered_polls()
        before, start = cpu_seconds(program.pid), time.monotonic()
        time.sleep(MEASURE_SECONDS)  # the measure is CPU over wall time
        polling = (cpu_seconds(program.pid) - before) / (time.monotonic() - start)
        if answered_polls() != answered:
            fail("the program still answered %d polls" % (answered_polls() - answered))
        watcher.kill()
        watcher.wait(timeout=10)
        before, start = cpu_seconds(program.pid), time.monotonic()
        time.sleep(MEASURE_SECONDS)
        quiet = (cpu_seconds(program.pid) - before) / (time.monotonic() - start)
        print("the program answered no poll; its CPU: %.2f %% of a core while the tray polled, "
              "%.2f %% once it stopped" % (polling * 100, quiet * 100))

        click("closebtn")
        wait_for("the close button to minimise", lambda: "minimised, not hidden" in trace())
        if hidden("MainWnd") or not shown("MainWnd"):
            fail("with a tray that shows nothing the close button hid the window")
        print("the close button left the window reachable")
        stop_program(program)
    finally:
        if program.poll() is None:
            program.kill()
        if watcher.poll() is None:
            watcher.kill()
    print("PASS")


if __name__ == "__main__":
    main()
