#!/usr/bin/env python3
"""Writes the factory recoil patterns DefaultData/ShootData_0..3.Shoot: for
each of four guns 30 bullets of six events (press, release, horizontal move,
vertical move, the two move ends), in the program's styled JSON layout, so a
bullet saved unchanged leaves the file as it was.

The patterns pull the aim down (the "down" action of a vertical move means
up, so the counter-move is written as "up") by a few pixels, most at the start
of a burst, with a small sideways drift; the delays are each gun's time
between rounds in milliseconds.

Usage: tools/make_shoot_data.py [DefaultData folder]"""
import math
import pathlib
import sys

from make_default_profiles import styled

BULLETS = 30

# name, time between rounds (ms), vertical pull at the start and the end of a
# burst (pixels), sideways drift amplitude (pixels), drift period (bullets).
GUNS = [
    ("rifle", 90, 6, 2, 2, 12),
    ("carbine", 75, 5, 2, 1, 10),
    ("submachine gun", 60, 4, 1, 2, 8),
    ("machine gun", 80, 7, 3, 3, 15),
]


def event(action, button, delay, kind):
    return {"Action": action, "Button": button, "Delay": delay, "Type": kind}


def bullet_events(x, y, delay):
    """Six events of a bullet: x > 0 moves right, y > 0 moves down."""
    x_action = "down" if x < 0 else "up"  # type 4: "down" is left
    y_action = "down" if y < 0 else "up"  # type 5: "down" is up
    return [
        event("down", 1, 10, 1),
        event("up", 1, 0, 1),
        event(x_action, abs(x), 5, 4),
        event(y_action, abs(y), delay, 5),
        event(x_action, 0, 0, 4),
        event(y_action, 0, 0, 5),
    ]


def gun_document(index):
    name, delay, pull_start, pull_end, drift, period = GUNS[index]
    events = []
    for b in range(BULLETS):
        share = b / (BULLETS - 1)
        pull = round(pull_start + (pull_end - pull_start) * min(1.0, share * 2))
        x = round(drift * math.sin(2 * math.pi * b / period)) if b >= 3 else 0
        events += bullet_events(x, pull, delay)
    return {"Events": events, "MacroName": name, "Version": 64}


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "DefaultData")
    for index in range(len(GUNS)):
        text = styled(gun_document(index))
        (folder / f"ShootData_{index}.Shoot").write_bytes(text.encode("utf-8"))


if __name__ == "__main__":
    main()
