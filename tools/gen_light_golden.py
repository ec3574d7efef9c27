#!/usr/bin/env python3
"""Golden frames of the light modes, computed from the modes' formulas.

This is a reference written on its own (tables in light_reference_tables.py),
with C integer rules: bytes wrap modulo 256, division truncates toward zero.
Each case fixes a device kind, a lighting record, a seed of the device's
random source and scripted inputs, and runs one generator step per frame.
The stored result is a hash of every frame and whole frames at checkpoints.

Regenerating is deliberate: only when a mode's intended behaviour changes.
    tools/gen_light_golden.py            rewrite tests/device/light/golden/*.json
    tools/gen_light_golden.py --check    exit 1 when the stored files differ
    tools/gen_light_golden.py --show CASE FRAME    print one frame's LEDs
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import light_reference_tables as T  # noqa: E402
import light_reference_keyboard as K  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOLDEN_DIR = os.path.join(ROOT, "tests", "device", "light", "golden")
CHECKPOINT_EVERY = 64


def u8(v):
    return v & 0xFF


def cdiv(a, b):
    """C division: truncates toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def step_phase(forward, limit, value, step):
    if forward:
        v = u8(value + step)
        return 0 if v >= limit else v
    v = u8(value - step)
    return u8(limit - step) if v >= limit else v


def decay(level, variant):
    if variant == 0:
        ladder = [(128, 40), (64, 30), (32, 15), (17, 8), (1, 1)]
    elif variant == 29:
        ladder = [(144, 45), (128, 40), (112, 35), (96, 30), (80, 25), (64, 20), (32, 10),
                  (17, 5), (1, 1)]
    else:
        ladder = [(128, 40), (64, 30), (32, 10), (17, 8), (1, 1)]
    for floor, step in ladder:
        if level >= floor:
            return max(level - step, 0)
    return level


class Lcg:
    """The device's random source: x = x * 1103515245 + 12345, bits 16..30."""

    def __init__(self, seed):
        self.x = seed & 0xFFFFFFFF

    def below(self, n):
        self.x = (self.x * 1103515245 + 12345) & 0xFFFFFFFF
        return ((self.x >> 16) & 0x7FFF) % n


class Device:
    def __init__(self, kind, leds, info, seed):
        self.kind = kind
        self.count = leds
        self.info = dict(info)
        self.rand = Lcg(seed)
        self.frame = [[0, 0, 0, 0] for _ in range(leds)]
        self.levels = [0] * 170
        self.cidx = [0] * 170
        self.bars = [0] * 23
        self.phase = 0
        self.color_index = 0
        self.fade_state = [0] * 170
        self.run_counter = 0

    # Helpers of the engine.
    def bright(self):
        return T.BRIGHTNESS[self.info["Light"]]

    def own(self):
        return (self.info["Red"], self.info["Green"], self.info["Blue"])

    def paint(self, k, color, level):
        if 0 <= k < self.count:
            self.frame[k] = [color[0], color[1], color[2], u8(level)]

    def seed_running_light(self):
        self.levels = [0] * 170
        self.bars = [0] * 23
        self.bars[0] = 1

    def rotate(self, count, right):
        count = min(count, 23)
        cells = self.bars[:count]
        if count < 2:
            return
        cells = cells[-1:] + cells[:-1] if right else cells[1:] + cells[:1]
        self.bars[:count] = cells

    def raise_bars(self):
        n = range(9) if self.kind == "mouse" else range(min(self.count, 23))
        for i in n:
            if self.bars[i]:
                self.levels[i] = 255


# --- mouse, mouse pad, headset ------------------------------------------------

def pointer_wave(d):
    multi, fwd = d.info["MultiColor"], d.info["Fx"] != 0
    hs = d.kind == "headset"
    if multi:
        d.phase = step_phase(fwd, 192, d.phase, 1)
        idx, lim, unit = (d.phase + 1) % 192, 192, 16 if hs else 7
    elif hs:
        d.phase = step_phase(fwd, 96, d.phase, 3)
        idx, lim, unit = d.phase, 96, 10
    else:
        d.phase = step_phase(fwd, 96, d.phase, 1)
        idx, lim, unit = (d.phase + 1) % 96, 96, 7
    units = T.MOUSE_LED_GROUPS if d.kind == "mouse" else [[k] for k in range(d.count)]
    for unit_leds in units:
        for k in unit_leds:
            if k < 0:
                continue
            if multi:
                d.paint(k, T.WHEEL[idx], d.bright())
            else:
                d.paint(k, d.own(), T.WAVE[idx] * d.bright() >> 8)
        idx = (idx + unit) % lim


def running_colour(d, first, keep):
    """Returns the step's colour, or None when the step is skipped."""
    if not d.info["MultiColor"]:
        return d.own()
    d.phase = u8(d.phase + 12)
    i = d.phase - 192 if d.phase >= 192 else d.phase
    if keep:
        if first < 0 or first >= d.count:
            return None
        return tuple(d.frame[first][:3])
    return T.WHEEL[i]


def pointer_flow(d, mode):
    fwd = d.info["Fx"] != 0
    d.phase = step_phase(fwd, 192, d.phase, 1)
    if d.kind == "mouse":
        d.raise_bars()
        d.rotate(23, fwd)
        for g, group in enumerate(T.MOUSE_LED_GROUPS):
            d.levels[g] = decay(d.levels[g], mode)
            keep = d.levels[0] != 0 if fwd else d.levels[6] != 0
            colour = running_colour(d, group[0], keep)
            if colour is None:
                continue
            for k in group:
                if k >= 0:
                    d.paint(k, colour, d.bright() * d.levels[g] >> 8)
        return
    if d.run_counter > 1:
        d.run_counter = 0
        d.raise_bars()
        d.rotate(8, not fwd)
    d.run_counter += 1
    for p, pair in enumerate(T.PAD_LED_PAIRS):
        d.levels[p] = decay(d.levels[p], mode)
        keep = d.levels[0] != 0 if fwd else d.levels[d.count - 1] != 0
        colour = running_colour(d, pair[0], keep)
        if colour is None:
            continue
        for k in pair:
            d.paint(k, colour, d.bright() * d.levels[p] >> 8)


def pointer_fade(d, mode):
    if d.kind == "mouse":
        for i in range(d.count):
            if d.fade_state[i] == 1:
                d.levels[i] = min(d.levels[i] + 15, 255)
                if d.levels[i] == 255:
                    d.fade_state[i] = 2
            elif d.fade_state[i] == 2:
                d.levels[i] = max(d.levels[i] - 15, 0)
            colour = T.WHEEL[d.cidx[i]] if d.info["MultiColor"] else d.own()
            d.paint(i, colour, d.bright() * d.levels[i] >> 8)
        return
    fwd = d.info["Fx"] != 0
    d.phase = step_phase(fwd, 192, d.phase, 1)
    if d.run_counter > 1:
        d.run_counter = 0
        d.raise_bars()
        d.rotate(23, fwd)
    d.run_counter += 1
    for i in range(d.count):
        d.levels[i] = decay(d.levels[i], mode)
        keep = d.levels[0] != 0 if fwd else d.levels[d.count - 1] != 0
        colour = running_colour(d, i, keep)
        if colour is not None:
            d.paint(i, colour, d.bright() * d.levels[i] >> 8)


def mouse_flash(d, mode):
    if d.kind != "mouse":
        return
    for i in range(d.count):
        if mode == 6:
            d.fade_state[i] = 1
            d.levels[i] = 255
            d.cidx[i] = d.rand.below(192)


POINTER_MODES = {
    "mouse": {0: pointer_wave, 5: pointer_flow, 6: pointer_fade},
    "mousepad": {0: pointer_wave, 6: pointer_fade, 7: pointer_flow},
    "headset": {0: pointer_wave, 6: pointer_fade, 7: pointer_flow},
}
POINTER_LEDS = {"mouse": 15, "mousepad": 15, "headset": 13}


def pointer_step(d, mode):
    gen = POINTER_MODES[d.kind].get(mode)
    if gen is pointer_wave:
        gen(d)
    elif gen is not None:
        gen(d, mode)


FOUR_COLOURS = [(0, 255, 180), (0, 255, 0), (255, 255, 255), (255, 0, 0)]


def keyboard_shared(d, mode):
    """The keyboard modes that play the generators every kind shares."""
    bright = d.bright()
    fwd = d.info["Fx"] != 0
    if mode == 4:
        d.phase = step_phase(fwd, 192, d.phase, 1)
        colour, level = T.WHEEL[d.phase], bright
    elif mode == 26:
        d.phase = step_phase(fwd, 128, d.phase, 1)
        if d.color_index >= 4:
            d.color_index = 0
        if d.phase == 0:
            d.color_index = (d.color_index + 1) % 4
        colour, level = FOUR_COLOURS[d.color_index], T.BREATH[d.phase] * bright >> 8
    elif mode == 28:
        colour, level = (0, 0, 0), 0
    else:
        return False
    for k in range(d.count):
        d.paint(k, colour, level)
    return True


def seeds_on_entering(kind, mode):
    return kind == "mouse" or mode in (6, 7)


# --- running a case --------------------------------------------------------------

def frame_hash(frame):
    h = 0x811C9DC5
    for led in frame:
        for b in led:
            h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def pack(led):
    return led[0] | led[1] << 8 | led[2] << 16 | led[3] << 24


def run_case(case, keep_frames=False):
    info = dict(case["info"])
    kind = case["kind"]
    d = Device(kind, case["leds"], info, case["seed"])
    mode = info["SelectItem"]
    kb = None
    if kind == "keyboard":
        kb = K.Keyboard(d, step_phase, decay, dict(case["audio"]))
        kb.start(mode)
    else:
        d.seed_running_light()
    events = {}
    for ev in case.get("events", []):
        events.setdefault(ev["frame"], []).append(ev)
    hashes, checkpoints, frames = [], {}, []
    for f in range(case["frames"]):
        flashes = 0
        restart = False
        for ev in events.get(f, []):
            t = ev["type"]
            if t == "mode":
                if kind == "keyboard":
                    kb.start(ev["mode"])
                    restart = True
                elif ev["mode"] != mode and seeds_on_entering(kind, ev["mode"]):
                    d.seed_running_light()
                mode = ev["mode"]
                d.info["SelectItem"] = mode
            elif t == "flash":
                flashes += 1
            elif t == "apply":
                restart = True
            elif t == "audio":
                kb.audio["AudioMode"] = ev["mode"]
            elif t == "bands":
                kb.set_music_bands(ev["values"])
        queue = []
        for ev in events.get(f, []):
            if ev["type"] == "key":
                queue.append((ev["key"], ev["event"], False))
            elif ev["type"] == "music":
                if kb.set_music_levels(ev["levels"], mode):
                    queue.append((51, 1, True))
        if kb is not None:
            if restart:
                kb.profile_applied(mode)
            for key, event, ripple in queue:
                if ripple:
                    kb.ripple_at(key, event)
                else:
                    kb.key_event(mode, key, event)
            if not keyboard_shared(d, mode):
                kb.step(mode)
        else:
            for _ in range(flashes):
                mouse_flash(d, mode)
            pointer_step(d, mode)
        hashes.append("%08x" % frame_hash(d.frame))
        if f % CHECKPOINT_EVERY == CHECKPOINT_EVERY - 1 or f == case["frames"] - 1:
            checkpoints[str(f)] = [pack(led) for led in d.frame]
        if keep_frames:
            frames.append([list(led) for led in d.frame])
    return hashes, checkpoints, frames


def info(mode, multi, fx, light=4, rgb=(200, 100, 50), speed=4):
    return {"SelectItem": mode, "Light": light, "Speed": speed, "Fx": fx, "MultiColor": multi,
            "Red": rgb[0], "Green": rgb[1], "Blue": rgb[2], "ZZCCLedMode": 0}


def pointer_cases():
    cases = []
    for kind, modes in POINTER_MODES.items():
        for mode in modes:
            for multi in (0, 1):
                for fx in (0, 1):
                    name = "%s_mode%d_multi%d_dir%d" % (kind, mode, multi, fx)
                    case = {"name": name, "kind": kind, "leds": POINTER_LEDS[kind],
                            "info": info(mode, multi, fx, light=3 if fx else 4),
                            "seed": 12345 + mode, "frames": 420, "events": []}
                    if kind == "mouse" and mode == 6:
                        case["events"] = [{"frame": f, "type": "flash"}
                                          for f in (0, 9, 40, 40, 41, 150, 330)]
                    cases.append(case)
    # Mode changes: the running lights start from a seeded cell; the mouse
    # flash outside mode 6 changes nothing.
    for kind, modes in POINTER_MODES.items():
        running = [m for m in modes if m != 0]
        walk = [running[0], running[1], running[0], 0, running[1]]
        events = [{"frame": 0, "type": "flash"}]
        for n, mode in enumerate(walk):
            events.append({"frame": 40 + 50 * n, "type": "mode", "mode": mode})
            events.append({"frame": 41 + 50 * n, "type": "flash"})
        cases.append({"name": "%s_mode_changes" % kind, "kind": kind,
                      "leds": POINTER_LEDS[kind], "info": info(0, 1, 1), "seed": 7,
                      "frames": 320, "events": events})
    return cases


AUDIO = {"AudioMode": 0, "BkColorR": 0, "BkColorG": 20, "BkColorB": 60, "FgColorR": 250,
         "FgColorG": 120, "FgColorB": 10, "SevenColorFlags": 0}
DIRECTED = {1, 2, 3, 4, 12, 18, 21, 24, 26}
KEY_SCRIPT = [(2, 0, 1), (5, 0, 2), (8, 51, 1), (9, 52, 1), (12, 51, 2), (30, 52, 2),
              (40, 105, 1), (41, 118, 1), (44, 105, 2), (47, 118, 2), (60, 115, 1), (61, 115, 2),
              (80, 200, 1), (81, 60, 3), (82, 125, 1), (90, 63, 1), (90, 42, 1), (96, 63, 2),
              (99, 42, 2), (150, 71, 1), (151, 72, 1), (152, 73, 1), (170, 71, 2), (170, 72, 2),
              (171, 73, 2)]


def keyboard_case(name, mode, multi, fx, frames=400, events=(), audio=None, zz=0, light=4):
    i = info(mode, multi, fx, light=light)
    i["ZZCCLedMode"] = zz
    return {"name": name, "kind": "keyboard", "leds": 170, "info": i,
            "audio": dict(audio or AUDIO), "seed": 1000 + mode, "frames": frames,
            "events": list(events)}


def key_events():
    return [{"frame": f, "type": "key", "key": k, "event": e} for f, k, e in KEY_SCRIPT]


def keyboard_cases():
    cases = []
    modes = [m for m in range(1, 31) if m not in (19, 20, 23, 27, 29)]
    for mode in modes:
        combos = [(0, 1), (1, 1), (1, 0), (0, 0)] if mode in DIRECTED else [(0, 1), (1, 1)]
        for multi, fx in combos:
            events = key_events() if mode in (7, 8, 9, 25) else []
            cases.append(keyboard_case("keyboard_mode%d_multi%d_dir%d" % (mode, multi, fx),
                                       mode, multi, fx, events=events,
                                       light=3 if multi else 4))
    for zz in range(5):
        cases.append(keyboard_case("keyboard_mode17_zzcc%d" % zz, 17, 0, 1, frames=4, zz=zz))
    cases.append(keyboard_case("keyboard_mode30_host_colour", 30, 0, 1, frames=40, events=[
        {"frame": 3, "type": "bands", "values": [255, 128, 7, 1, 2, 3]},
        {"frame": 20, "type": "bands", "values": [300, -1]}]))
    music = []
    for f in range(0, 330):
        if f < 40:
            levels = [0] * 25
        elif f < 80:
            levels = [2000] * 25
        elif f < 200:
            levels = [((f - 80) * 37 + 160 * i) % 2600 for i in range(25)]
        elif f < 240:
            levels = [4000] * 25
        elif f < 250:
            levels = [2147483647] * 25
        elif f < 260:
            levels = [-500 + 100 * i for i in range(25)]
        else:
            continue
        if f % 3 != 2:
            music.append({"frame": f, "type": "music", "levels": levels})
    for sub in range(8):
        for seven in (0, 1):
            for fx in (1, 0) if sub in (0, 1, 3, 5) else (1,):
                audio = dict(AUDIO, AudioMode=sub, SevenColorFlags=seven)
                cases.append(keyboard_case("keyboard_music%d_seven%d_dir%d" % (sub, seven, fx),
                                           29, seven, fx, frames=360, events=music, audio=audio))
    cases.append(keyboard_case("keyboard_mode_changes", 1, 1, 1, frames=420, events=key_events() + [
        {"frame": 30, "type": "mode", "mode": 7}, {"frame": 100, "type": "mode", "mode": 25},
        {"frame": 160, "type": "apply"}, {"frame": 180, "type": "mode", "mode": 24},
        {"frame": 220, "type": "apply"}, {"frame": 260, "type": "mode", "mode": 22},
        {"frame": 300, "type": "mode", "mode": 29}, {"frame": 305, "type": "audio", "mode": 2},
        {"frame": 310, "type": "music", "levels": [2000] * 25},
        {"frame": 311, "type": "music", "levels": [2000] * 25},
        {"frame": 312, "type": "music", "levels": [2000] * 25},
        {"frame": 340, "type": "mode", "mode": 13}, {"frame": 380, "type": "mode", "mode": 8}]))
    return cases


SUITES = {"pointer_modes.json": pointer_cases, "keyboard_modes.json": keyboard_cases}


def build(suite):
    out = []
    for case in SUITES[suite]():
        hashes, checkpoints, _ = run_case(case)
        out.append(dict(case, hashes=hashes, checkpoints=checkpoints))
        if not case.get("audio"):
            out[-1].pop("audio", None)
    return json.dumps({"generator": "tools/gen_light_golden.py", "cases": out},
                      separators=(",", ":"), sort_keys=True) + "\n"


def main(argv):
    if len(argv) >= 2 and argv[1] == "--show":
        name, frame = argv[2], int(argv[3])
        for suite in SUITES:
            for case in SUITES[suite]():
                if case["name"] == name:
                    _, _, frames = run_case(case, keep_frames=True)
                    for k, led in enumerate(frames[frame]):
                        print(k, *led)
                    return 0
        print("no case", name, file=sys.stderr)
        return 2
    check = len(argv) >= 2 and argv[1] == "--check"
    os.makedirs(GOLDEN_DIR, exist_ok=True)
    status = 0
    for suite in SUITES:
        path = os.path.join(GOLDEN_DIR, suite)
        text = build(suite)
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    print("differs:", path)
                    status = 1
        else:
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                f.write(text)
            os.replace(path + ".tmp", path)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
