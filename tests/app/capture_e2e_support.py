"""Helpers of the music-capture end-to-end scripts: a private PulseAudio server with two 48 kHz
stereo null sinks, the keyboard's music frames read from the simulated keyboard's request log,
and the lighting panel steps that put the keyboard in the music mode."""
import json
import math
import os
import signal
import struct
import subprocess
import threading
import time
import wave

from e2e_support import click, sim_request_count, sim_requests, wait_for, wheel

# Keys of the spectrum's grid columns (row 0 on top) and the keyboard's LED slot of each key.
# 1500 Hz lights column 3 (bin 16, band 3), 3000 Hz column 6 (bin 32, band 6).
COLUMN_KEYS = {3: [1, 23, 43, 64, 85, 107], 6: [4, 26, 46, 67, 88, 80]}
LED_SWAPS = {75: 106, 106: 75, 55: 107, 107: 55}
FRAME_COMMAND = 0x12
HOST_STREAMED_CODE = 0xFE
RATE = 48000


class PulseServer:
    """A private PulseAudio server in the run's home with null sinks A (the default) and B;
    ended by its pid."""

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
            for i in range(RATE * 20):
                on = (i // 4800) % 2 == 0
                value = int(round(200 * math.sin(2 * math.pi * hertz * i / RATE))) if on else 0
                out.write(struct.pack("<hh", value, value))
        return subprocess.Popen(["paplay", "--raw", "--rate=48000", "--channels=2",
                                 "--format=s16le", "--device=" + sink, path],
                                env=dict(os.environ, **self.env()))

    def play_file(self, path, sink=None):
        """paplay of a WAV file on the sink (the default one when none is named)."""
        device = ["--device=" + sink] if sink else []
        return subprocess.Popen(["paplay"] + device + [path], env=dict(os.environ, **self.env()))

    def stop(self):
        os.kill(self.process.pid, signal.SIGTERM)
        self.process.wait(timeout=10)


def write_wav(path, pieces, amplitude):
    """A 48 kHz 16-bit stereo WAV of pieces (hertz, seconds); hertz 0 is exact digital silence."""
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        for hertz, seconds in pieces:
            frames = bytearray()
            for i in range(int(RATE * seconds)):
                value = int(round(amplitude * math.sin(2 * math.pi * hertz * i / RATE))) if hertz else 0
                frames += struct.pack("<hh", value, value)
            out.writeframes(bytes(frames))
    return path


def keyboard_state(state):
    try:
        with open(state + "keyboard.json", encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def request_count(state):
    return sim_request_count(state, "keyboard")


def frames_of(requests):
    """Each complete frame among the requests, as {byte offset: value}."""
    frames, frame = [], {}
    for request in requests:
        if request["Command"] != FRAME_COMMAND:
            continue
        data = bytes.fromhex(request["Data"])
        if request["Offset"] == 0 and frame:
            frames.append(frame)
            frame = {}
        for i, byte in enumerate(data):
            frame[request["Offset"] + i] = byte
    return frames


def frames_since(state, since):
    """Each complete frame the keyboard got after request number `since`, as slot colours."""
    return frames_of(sim_requests(state, "keyboard", since))


def column_colours(frame):
    """(the frame's background: its most common colour, {column: colour of each checked key}).
    Keys outside the spectrum's grid are not looked at: the music mode leaves them as the
    previous effect left them."""
    slots = set(offset // 3 for offset in frame)
    colours = {slot: tuple(frame.get(3 * slot + i, 0) for i in range(3)) for slot in slots}
    if not colours:
        return None, {}
    values = list(colours.values())
    common = max(set(values), key=values.count)
    return common, {column: [colours.get(LED_SWAPS.get(key, key), common) for key in keys]
                    for column, keys in COLUMN_KEYS.items()}


def lit_columns(frames):
    """For each frame, how many keys of each checked column show a bar: the brightest colour of
    the checked keys that is not the frame's background; keys fading after a bar are dimmer.
    Summed over the frames."""
    lit = {column: 0 for column in COLUMN_KEYS}
    for frame in frames:
        common, checked = column_colours(frame)
        shown = [sum(colour) for keys in checked.values() for colour in keys if colour != common]
        if not shown:
            continue
        brightest = max(shown)
        for column, keys in checked.items():
            lit[column] += sum(1 for colour in keys if colour != common and sum(colour) == brightest)
    return lit


def key_brightness(frame):
    """{column: the colour sum of each checked key, 0 for the background}."""
    common, checked = column_colours(frame)
    return {column: [0 if colour == common else sum(colour) for colour in keys]
            for column, keys in checked.items()}


def shown_keys(frame):
    """{column: how many of its keys are not the background}, bars and fading keys alike."""
    return {column: sum(1 for b in keys if b) for column, keys in key_brightness(frame).items()}


class FrameWatcher:
    """Reads the keyboard's request log as it grows and stamps each frame with the monotonic
    time its first request was seen (polled every 5 ms)."""

    def __init__(self, state):
        self.path = state + "keyboard.requests"
        self.frames = []  # (time, frame)
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._offset = 0
        self._partial = b""
        self._frame = None
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop.wait(0.005):
            try:
                with open(self.path, "rb") as f:
                    f.seek(self._offset)
                    text = f.read()
            except OSError:
                continue
            self._offset += len(text)
            text = self._partial + text
            cut = text.rfind(b"\n") + 1
            self._partial = text[cut:]
            now = time.monotonic()
            for line in text[:cut].splitlines():
                self._take(json.loads(line), now)

    def _take(self, request, now):
        if request["Command"] != FRAME_COMMAND:
            return
        if request["Offset"] == 0:
            if self._frame is not None:
                with self._lock:
                    self.frames.append(self._frame)
            self._frame = (now, {})
        if self._frame is None:
            return
        for i, byte in enumerate(bytes.fromhex(request["Data"])):
            self._frame[1][request["Offset"] + i] = byte

    def since(self, start):
        """The frames stamped at or after `start`."""
        with self._lock:
            return [(at, frame) for at, frame in self.frames if at >= start]

    def stop(self):
        self._stop.set()
        self._thread.join()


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


def music_mode_in_red(state):
    """The keyboard's lighting set to the music mode with red bars on the blue background, by
    real input on the keyboard page's lighting panel."""
    set_effect(28)
    wait_for("the keyboard in the music mode", lambda: streamed_mode(state), 30)
    settled(state)
    pick_foreground(0)
