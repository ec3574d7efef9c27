"""Helpers shared by the end-to-end scripts."""
import re
import subprocess
import sys
import time


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def wait_for(what, check, seconds=20.0):
    """The first true value of check(), polled every 50 ms; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def window(name):
    """(id, mapped, x, y, width, height) of the first top-level window with that title."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    match = re.search(r"(0x[0-9a-f]+) \"%s\":" % re.escape(name), tree)
    if not match:
        return None
    info = subprocess.run(["xwininfo", "-id", match.group(1)], capture_output=True, text=True).stdout
    fields = [re.search(label + r":\s+(-?\d+)", info)
              for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    if not all(fields):
        return None  # the window went away between the two calls
    mapped = "IsViewable" in info
    return (match.group(1), mapped) + tuple(int(field.group(1)) for field in fields)


def shown(name):
    w = window(name)
    return w if w and w[1] else None


def hidden(name):
    w = window(name)
    return w if w and not w[1] else None
