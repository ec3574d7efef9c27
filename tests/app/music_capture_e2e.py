#!/usr/bin/env python3
"""Music capture end to end: the built program on Xvfb with its own PulseAudio server (48 kHz
stereo null sinks A, the default, and B). The keyboard's lighting is set to the music mode by
real input on its lighting panel; a pulsed 1500 Hz tone played on A lights the spectrum's
fourth column (bin 16, band 3) in the frames the simulated keyboard receives; with B the
default, 3000 Hz on B lights the seventh (bin 32, band 6); once B is unloaded capture is back on
A. Without a sound server the program starts and says why capture is off. A band message over
D-Bus (CopyData kind 2) colours the keyboard in the host-colour mode. Screenshots of the
keyboard page while the tone plays go to the screenshot folder.
    music_capture_e2e.py PROGRAM SCREENSHOT_FOLDER SIMULATE LANGUAGE[,LANGUAGE] [checks]"""
import os
import struct
import subprocess
import sys

from capture_e2e_support import (PulseServer, frames_since, keyboard_state, lit_columns,
                                 music_mode_in_red, request_count, set_effect, settled)
from e2e_support import (DEVICE_PAGES, click_device, fail, main_window_at, private_home,
                         program_env, save_window, screen_dpi, start_program, stop_program,
                         wait_for)

PROGRAM, SHOTS, SIMULATE = sys.argv[1], sys.argv[2], sys.argv[3]
LANGUAGES = {"en": 1033, "cn": 2052}
RUN_LANGUAGES = sys.argv[4].split(",")
ALL_CHECKS = len(sys.argv) > 5 and sys.argv[5] == "checks"

BAND_MODE_STEPS = 29  # the host-colour mode follows the music mode in the effect list


def leading_column(state, since, what, seconds=20.0):
    """The checked column lit most while a tone plays, once one clearly leads, and the counts."""
    lit = {}

    def leads():
        lit.update(lit_columns(frames_since(state, since)))
        best = max(lit, key=lit.get)
        if lit[best] >= 10 and all(lit[best] >= 3 * lit[c] for c in lit if c != best):
            return best
        return None
    return wait_for(what, leads, seconds, poll=0.5, detail=lambda: "lit %s" % lit), lit


def silence(server, tone, state):
    """Ends a tone at once, waits until the server holds no stream of it, and then until its
    bars have faded from the frames the keyboard gets (slower on a loaded machine), so they are
    not counted for the next tone."""
    tone.kill()
    tone.wait()
    wait_for("the tone's stream to end", lambda: server.pactl("list", "sink-inputs", "short") == "")

    def faded():
        recent = frames_since(state, max(0, request_count(state) - 60))[-10:]
        return len(recent) >= 5 and not any(lit_columns(recent).values())
    wait_for("the last tone's bars to fade", faded, 30)


def run(language, dpi):
    home = private_home("tq580-capture-e2e-", LANGUAGES[language])
    state = home + "/sim/"
    server = PulseServer(home)
    tone = None
    program, trace = start_program(
        PROGRAM, program_env(home, TQ580_SIMULATE=SIMULATE, TQ580_SIM_STATE=state, **server.env()),
        home)
    try:
        main = main_window_at(dpi, 30)
        wait_for("the keyboard's state", lambda: keyboard_state(state), 30)
        wait_for("capture started", lambda: "1123123dadwe" in trace(), 20)
        click_device("keyboard", present=["keyboard"] if SIMULATE == "keyboard" else DEVICE_PAGES)
        if ALL_CHECKS:
            # Another program's colours in the host-colour mode: red 200, green 10, blue 40.
            set_effect(BAND_MODE_STEPS)
            settled(state)
            since = request_count(state)
            bands = struct.pack("<6i", 200, 10, 40, 0, 0, 0)

            # The answer may be slow under a sanitizer: up to a minute.
            subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.tq580.TQ580",
                            "/org/tq580/TQ580", "org.tq580.TQ580.Messages.CopyData", "uint64:2",
                            "array:byte:" + ",".join(str(b) for b in bands)],
                           check=True, capture_output=True, timeout=60)

            def coloured():
                for frame in frames_since(state, since)[-5:]:
                    red, green, blue = (frame.get(3 + i) for i in range(3))
                    if None not in (red, green, blue) and red > blue > green:
                        return True
                return False
            def last_frame():
                save_window(main[0], os.path.join(SHOTS, "music_capture_band_failure.png"))
                frames = frames_since(state, since)
                return "%d frames, the last %s" % (
                    len(frames), [frames[-1].get(3 + i) for i in range(3)] if frames else None)
            wait_for("band colours on the keyboard", coloured, 30, poll=0.5, detail=last_frame)
            print("CopyData kind 2 colours the keyboard in mode 30")
        music_mode_in_red(state)

        since = request_count(state)
        tone = server.play("A", 1500, home)
        column, lit = leading_column(state, since, "%s: a column to lead for 1500 Hz on A" % language)
        if column != 3:
            fail("%s: 1500 Hz on A lit %s, not column 3 first" % (language, lit))
        print("%s: 1500 Hz on A leads column 3 %s" % (language, lit))
        save_window(main[0], os.path.join(SHOTS, "music_capture_%s_%s_%d.png" % (SIMULATE, language, dpi)))
        silence(server, tone, state)
        if not ALL_CHECKS:
            return

        server.pactl("set-default-sink", "B")
        since = request_count(state)
        tone = server.play("B", 3000, home)
        column, lit = leading_column(state, since, "a column to lead for 3000 Hz on B")
        if column != 6:
            fail("3000 Hz on B (the default) lit %s, not column 6 first" % lit)
        print("3000 Hz on B leads column 6", lit)
        silence(server, tone, state)

        modules = server.pactl("list", "modules", "short") or ""
        module_b = [line.split()[0] for line in modules.splitlines() if "sink_name=B" in line]
        server.pactl("unload-module", module_b[0])
        since = request_count(state)
        tone = server.play("A", 1500, home)
        column, lit = leading_column(state, since, "a column to lead for 1500 Hz on A again")
        if column != 3:
            fail("after B went, 1500 Hz on A lit %s, not column 3 first" % lit)
        print("B unloaded: capture is back on A", lit)
        silence(server, tone, state)

    finally:
        if tone:
            tone.kill()
        stop_program(program)
        server.stop()
    if "music capture: off" in trace():
        fail("capture was off during the run: " + trace()[-2000:])


def no_server(dpi):
    home = private_home("tq580-capture-e2e-")
    program, trace = start_program(
        PROGRAM, program_env(home, TQ580_SIMULATE=SIMULATE, PULSE_SERVER="unix:" + home + "/none"),
        home)
    try:
        main_window_at(dpi, 30)
        wait_for("the reason capture is off",
                 lambda: "music capture: off (no sound server" in trace(), 20)
        if "1123123dadwe" in trace():
            fail("capture reported started without a server")
    finally:
        stop_program(program)
    print("no sound server: the program runs and says why capture is off")


def main():
    dpi = screen_dpi()
    for language in RUN_LANGUAGES:
        run(language, dpi)
    if ALL_CHECKS:
        no_server(dpi)
    print("PASS")


main()
