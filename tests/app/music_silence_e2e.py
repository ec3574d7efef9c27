#!/usr/bin/env python3
"""Music lighting after a silence, end to end: the built program on Xvfb with its own PulseAudio
server, the keyboard in the music mode (red bars), WAVs written here played by paplay. In each
case a first tone, 2 s without sound, then a second tone:
  a  1500 Hz, 2 s of exact zeros, 3000 Hz, in one file;
  b  3000 Hz, 2 s of exact zeros, 3000 Hz, in one file;
  c  1500 Hz in one paplay, 2 s with nothing playing, 3000 Hz in a second paplay;
  d  as c, with the default sink changed from A to B in the pause.
From the first keyboard frame that carries the second tone (the first in which a key gets
brighter), the first tone's column gains no light for a second (its own bar may still be fading:
a full bar takes about 5 s) and the second tone's column shows a full bar within 100 ms; in b the
repeated tone's bar is as tall as the first one's (within one key).
    music_silence_e2e.py PROGRAM"""
import os
import sys
import time

from capture_e2e_support import (FrameWatcher, PulseServer, key_brightness, keyboard_state,
                                 music_mode_in_red, shown_keys, write_wav)
from e2e_support import (click_device, fail, main_window_at, private_home, program_env,
                         screen_dpi, start_program, stop_program, wait_for)

PROGRAM = sys.argv[1]
TONE_S = 3.0
PAUSE_S = 2.0
# Loud enough that a tone's bin reaches the magnitude cap (a full bar); a window of zeros and a
# tone's first values at this level spreads over every column.
AMPLITUDE = 16000
COLUMNS = {1500: 3, 3000: 6}
LIT_WITHIN_S = 0.1
OLD_DARK_FOR_S = 1.0
ONSET_S = 0.3


def wait_dark(watcher, what):
    """Until the last frame shows no key of either column (a full bar fades in about 5 s)."""
    def dark():
        frames = watcher.since(0)
        return frames and not any(shown_keys(frames[-1][1]).values())
    wait_for(what, dark, 30, poll=0.1)


def rises(frames):
    """Each frame after the first with the keys of each column that got brighter than in the
    frame before: [(time, frame, {column: [key index]})]."""
    out = []
    for (_, before), (at, frame) in zip(frames, frames[1:]):
        old, new = key_brightness(before), key_brightness(frame)
        out.append((at, frame, {column: [i for i, b in enumerate(new[column]) if b > old[column][i]]
                                for column in new}))
    return out


def bar_keys(frame, column, bar):
    return sum(1 for b in key_brightness(frame)[column] if b >= bar)


def onset_of(case, watcher, started, what):
    """The frames from the one before the first frame in which a key gets brighter; fails when
    none does."""
    frames = watcher.since(started)
    for n, (at, frame, risen) in enumerate(rises(frames)):
        if any(risen.values()):
            return frames[n:]
    fail("%s: the %s lit nothing in %d frames" % (case, what, len(frames)))


def first_tone(case, watcher, tone, started):
    """(the first tone's first frame, its bar's brightness: the brightest key of its onset,
    how many keys its bar had)."""
    frames = onset_of(case, watcher, started, "first tone (%d Hz)" % tone)
    onset = frames[1][0]
    column = COLUMNS[tone]
    early = [f for at, f in frames[1:] if at - onset <= ONSET_S]
    bar = max(max(key_brightness(f)[column]) for f in early)
    if bar == 0:
        fail("%s: the first tone (%d Hz) did not light its column" % (case, tone))
    return onset, bar, max(bar_keys(f, column, bar) for f in early)


def check_second_tone(case, watcher, first, second, started, bar):
    """From the first frame after `started` in which a key gets brighter: the first tone's column
    gains no light for a second and the second tone's column shows a full bar within 100 ms.
    Returns how many keys that bar had."""
    frames = onset_of(case, watcher, started, "second tone (%d Hz)" % second)
    onset = frames[1][0]
    old, new = COLUMNS[first], COLUMNS[second]
    if old != new:
        stale = [(round(at - onset, 3), risen[old]) for at, _, risen in rises(frames)
                 if at - onset <= OLD_DARK_FOR_S and risen[old]]
        if stale:
            fail("%s: the %d Hz column lights during the %d Hz tone (s after its first frame, "
                 "keys): %s" % (case, first, second, stale[:12]))
    lit = [at for at, f in frames[1:] if bar_keys(f, new, bar)]
    if not lit or lit[0] - onset > LIT_WITHIN_S:
        fail("%s: the %d Hz column shows no bar within %d ms of the tone's first frame (%s)" % (
            case, second, LIT_WITHIN_S * 1000,
            "none" if not lit else "after %d ms" % ((lit[0] - onset) * 1000)))
    print("%s: %d Hz after the pause: column %d lit %d ms after its first frame%s" % (
        case, second, new, (lit[0] - onset) * 1000,
        "; column %d gained no light" % old if old != new else ""))
    return max(bar_keys(f, new, bar) for at, f in frames[1:] if at - onset <= ONSET_S)


def one_file(case, server, watcher, home, first, second):
    """Both tones and the exact zeros between them in one WAV; returns the keys of the first
    and the second tone's bars."""
    path = write_wav("%s/%s.wav" % (home, case), [(first, TONE_S), (0, PAUSE_S), (second, TONE_S)],
                     AMPLITUDE)
    started = time.monotonic()
    player = server.play_file(path)
    player.wait(timeout=TONE_S * 2 + PAUSE_S + 10)
    onset, bar, keys = first_tone(case, watcher, first, started)
    # The second tone starts one tone and one pause after the first one's first frame.
    again = check_second_tone(case, watcher, first, second, onset + TONE_S + PAUSE_S - ONSET_S,
                              bar)
    return keys, again


def two_plays(case, server, watcher, home, first, second, change_sink=False):
    """The tones in two paplays with nothing playing between them (the default sink changed from
    A to B in the pause when asked)."""
    one = write_wav("%s/%s-1.wav" % (home, case), [(first, TONE_S)], AMPLITUDE)
    two = write_wav("%s/%s-2.wav" % (home, case), [(second, TONE_S)], AMPLITUDE)
    started = time.monotonic()
    server.play_file(one).wait(timeout=TONE_S + 10)
    ended = time.monotonic()
    if change_sink:
        server.pactl("set-default-sink", "B")
    time.sleep(max(0.0, PAUSE_S - (time.monotonic() - ended)))
    _, bar, _ = first_tone(case, watcher, first, started)
    again = time.monotonic()
    server.play_file(two).wait(timeout=TONE_S + 10)
    check_second_tone(case, watcher, first, second, again, bar)


def main():
    dpi = screen_dpi()
    home = private_home("tq580-silence-e2e-")
    state = home + "/sim/"
    server = PulseServer(home)
    program, trace = start_program(
        PROGRAM, program_env(home, TQ580_SIMULATE="keyboard", TQ580_SIM_STATE=state, **server.env()),
        home)
    watcher = None
    try:
        main_window_at(dpi, 30)
        wait_for("the keyboard's state", lambda: keyboard_state(state), 30)
        wait_for("capture started", lambda: "1123123dadwe" in trace(), 20)
        click_device("keyboard", present=["keyboard"])
        music_mode_in_red(state)
        watcher = FrameWatcher(state)
        wait_dark(watcher, "the keyboard dark before the first case")

        keys, again = one_file("b", server, watcher, home, 3000, 3000)
        if abs(keys - again) > 1:
            fail("b: the repeated 3000 Hz tone lit %d keys of its column, the first %d" % (again, keys))
        print("b: 3000 Hz lit %d keys of its column, the repeated tone %d" % (keys, again))
        wait_dark(watcher, "the keyboard dark after b")
        one_file("a", server, watcher, home, 1500, 3000)
        wait_dark(watcher, "the keyboard dark after a")
        two_plays("c", server, watcher, home, 1500, 3000)
        wait_dark(watcher, "the keyboard dark after c")
        two_plays("d", server, watcher, home, 1500, 3000, change_sink=True)
    finally:
        if watcher:
            watcher.stop()
        stop_program(program)
        server.stop()
    if "music capture: off" in trace():
        fail("capture was off during the run: " + trace()[-2000:])
    print("PASS")


main()
