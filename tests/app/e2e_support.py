"""Helpers shared by the end-to-end scripts."""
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
