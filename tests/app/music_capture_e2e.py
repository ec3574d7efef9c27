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
import json
import math
import os
import signal
import struct
import subprocess
import sys
import time

from e2e_support import (DEVICE_PAGES, click, click_device, fail, main_window_at, private_home,
                         program_env, save_window, screen_dpi, sim_request_count, sim_requests,
                         start_program, stop_program, wait_for, wheel)

PROGRAM, SHOTS, SIMULATE = sys.argv[1], sys.argv[2], sys.argv[3]
LANGUAGES = {"en": 1033, "cn": 2052}
RUN_LANGUAGES = sys.argv[4].split(",")
ALL_CHECKS = len(sys.argv) > 5 and sys.argv[5] == "checks"

# Keys of the spectrum's grid columns (row 0 on top) and the keyboard's LED slot of each key.
COLUMN_KEYS = {3: [1, 23, 43, 64, 85, 107], 6: [4, 26, 46, 67, 88, 80]}
LED_SWAPS = {75: 106, 106: 75, 55: 107, 107: 55}
FRAME_COMMAND = 0x12
BAND_MODE_STEPS = 29  # the host-colour mode follows the music mode in the effect list
HOST_STREAMED_CODE = 0xFE


class PulseServer:
    """A private PulseAudio server in the run's home; ended by its pid."""

    def __init__(self, home):
        self.socket = home + "/pulse-native"
        with open(home + "/server.pa", "w") as script:
            script.write("load-module module-native-protocol-unix auth-anonymous=1 socket=%s\n"
                         "load-module module-null-sink sink_name=A rate=48000 channels=2\n"
                         "load-module module-null-sink sink_name=B rate=48000 channels=2\n"
                         "set-default-sink A\n" % self.socket)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home,
                   PULSE_RUNTIME_PATH=home + "/pulse", PULSE_STATE_PATH=home + "/pulse")
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--log-level=error", "--log-target=file:" + home + "/pulse.log",
             "-F", home + "/server.pa"], env=env)
        wait_for("the private sound server", lambda: self.pactl("info") is not None, 15)

    def env(self):
        return {"PULSE_SERVER": "unix:" + self.socket}

    def pactl(self, *arguments):
        done = subprocess.run(["pactl"] + list(arguments), env=dict(os.environ, **self.env()),
                              capture_output=True, text=True, timeout=10)
        return done.stdout if done.returncode == 0 else None

    def play(self, sink, hertz, home):
        """A 100 ms on, 100 ms off tone of amplitude 200 on the sink for 20 s."""
        path = "%s/tone%d.raw" % (home, hertz)
        with open(path, "wb") as out:
            for i in range(48000 * 20):
                on = (i // 4800) % 2 == 0
                value = int(round(200 * math.sin(2 * math.pi * hertz * i / 48000.0))) if on else 0
                out.write(struct.pack("<hh", value, value))
        return subprocess.Popen(["paplay", "--raw", "--rate=48000", "--channels=2",
                                 "--format=s16le", "--device=" + sink, path],
                                env=dict(os.environ, **self.env()))

    def stop(self):
        os.kill(self.process.pid, signal.SIGTERM)
        self.process.wait(timeout=10)


def keyboard_state(state):
    try:
        with open(state + "keyboard.json", encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def frames_since(state, since):
    """Each complete frame the keyboard got after request number `since`, as slot colours."""
    frames, frame = [], {}
    for request in sim_requests(state, "keyboard", since):
        if request["Command"] != FRAME_COMMAND:
            continue
        data = bytes.fromhex(request["Data"])
        if request["Offset"] == 0 and frame:
            frames.append(frame)
            frame = {}
        for i, byte in enumerate(data):
            frame[request["Offset"] + i] = byte
    return frames


def request_count(state):
    return sim_request_count(state, "keyboard")


def lit_columns(frames):
    """For each frame, how many keys of each checked column show a bar: the brightest colour of
    the checked keys that is not the frame's background (its most common colour); keys fading
    after a bar are dimmer. Keys outside the spectrum's grid are not looked at: the music mode
    leaves them as the previous effect left them. Summed over the frames."""
    lit = {column: 0 for column in COLUMN_KEYS}
    for frame in frames:
        slots = set(offset // 3 for offset in frame)
        colours = {slot: tuple(frame.get(3 * slot + i, 0) for i in range(3)) for slot in slots}
        if not colours:
            continue
        values = list(colours.values())
        common = max(set(values), key=values.count)
        checked = {column: [colours.get(LED_SWAPS.get(key, key), common) for key in keys]
                   for column, keys in COLUMN_KEYS.items()}
        shown = [sum(colour) for keys in checked.values() for colour in keys if colour != common]
        if not shown:
            continue
        brightest = max(shown)
        for column, keys in checked.items():
            lit[column] += sum(1 for colour in keys if colour != common and sum(colour) == brightest)
    return lit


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


def set_effect(steps):
    """On the keyboard page's lighting panel: the wheel over the effect combo steps to the first
    effect and then `steps` down."""
    wheel("light_combo_modeSelect", up=40, down=steps)


def pick_foreground(preset):
    """The music colours' "Foreground" option, then a preset swatch (the first is red)."""
    click("audio_FgColor_check")
    click("audiocolor_option_%d" % preset)


def settled(state, quiet=2.0, seconds=90.0):
    """Waits until the keyboard has had no block write for `quiet` seconds: every effect the
    wheel stepped through has been applied (slow under a sanitizer)."""
    def writes():
        return sum(1 for r in sim_requests(state, "keyboard") if r["Command"] == 6)
    last = {"count": writes(), "at": time.monotonic()}

    def quiet_now():
        count = writes()
        if count != last["count"]:
            last.update(count=count, at=time.monotonic())
        return time.monotonic() - last["at"] >= quiet
    wait_for("the keyboard's effect changes to settle", quiet_now, seconds, poll=0.25)


def streamed_mode(state):
    """Whether the keyboard's current block has the host-streamed code (music and host colours)."""
    keyboard = keyboard_state(state) or {}
    blocks = keyboard.get("ParameterBlocks", [])
    profile = keyboard.get("CurrentProfile", 0)
    return len(blocks) > profile and blocks[profile].get("Mode") == HOST_STREAMED_CODE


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
        set_effect(28)
        wait_for("the keyboard in the music mode", lambda: streamed_mode(state), 30)
        settled(state)
        pick_foreground(0)  # red bars on the blue background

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
