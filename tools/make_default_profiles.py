#!/usr/bin/env python3
"""Writes the profile templates of DefaultData/ (keyboard.Json, mouse.Json,
MousePad.Json, HD.Json) and the lighting mode list (default_light.json) from the
device tables they mirror: the LED counts of each device kind, the built-in key
triples of the keyboard and the mouse, and the built-in equaliser presets of
the headset. The files are written in the program's own styled JSON layout,
so a profile made from a template differs from it only where a setting
changed.

Usage: tools/make_default_profiles.py [DefaultData folder]"""
import pathlib
import sys

# LEDs per device kind.
LED_COUNT = {"mouse": 15, "keyboard": 170, "MousePad": 15, "HD": 13}

# Built-in (group, value, code) of keyboard key indexes 0-125.
KEYBOARD_KEYS = (
    [(0x20, 0, 0x29)] + [(0x20, 0, code) for code in range(0x3A, 0x49)]            # 0-15
    + [(0xA0, 0x1B, 0), (0xA0, 0x24, 0)]                                          # 16, 17
    + [(0x20, 0, 0)] * 3                                                          # 18-20
    + [(0x20, 0, 0x35)] + [(0x20, 0, code) for code in range(0x1E, 0x28)]          # 21-31
    + [(0x20, 0, code) for code in (0x2D, 0x2E, 0x2A, 0x49, 0x4A, 0x4B, 0x53, 0x54, 0x55,
                                    0x56)]                                        # 32-41
    + [(0x20, 0, code) for code in (0x2B, 0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C,
                                    0x12, 0x13, 0x2F, 0x30, 0x31, 0x4C, 0x4D, 0x4E)]  # 42-58
    + [(0x20, 0, code) for code in (0x5F, 0x60, 0x61, 0x32, 0x39, 0x04, 0x16, 0x07, 0x09,
                                    0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x28)]  # 59-75
    + [(0x20, 0, code) for code in (0x5C, 0x5D, 0x5E, 0x8A, 0x8B, 0x90, 0x91, 0x88)]
    + [(0x20, 0x02, 0)]
    + [(0x20, 0, code) for code in (0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10, 0x36, 0x37,
                                    0x38)]                                        # 76-94
    + [(0x20, 0x20, 0)]
    + [(0x20, 0, code) for code in (0x52, 0x59, 0x5A, 0x5B, 0x87, 0x89, 0x64, 0x85, 0x00)]
    + [(0x20, 0x01, 0), (0x20, 0x08, 0), (0x20, 0x04, 0), (0x20, 0, 0x2C),
       (0x20, 0x40, 0)]                                                           # 95-109
    + [(0xA0, 0x01, 0)]
    + [(0x20, 0, 0x65), (0x20, 0x10, 0)]
    + [(0x20, 0, code) for code in (0x50, 0x51, 0x4F, 0x62, 0x63, 0x58, 0x57)]
    + [(0xD0, 0xA2, m) for m in range(1, 6)]
    + [(0x20, 0x80, 0)]                                                           # 110-125
)
assert len(KEYBOARD_KEYS) == 126

# Built-in (group, value, code) of mouse key indexes 0-10.
MOUSE_KEYS = [(0x10, 0x01, 0), (0x10, 0x02, 0), (0x10, 0x04, 0), (0x10, 0x10, 0),
              (0x10, 0x08, 0), (0x13, 1, 0), (0x13, 2, 0), (0x13, 3, 0), (0xA0, 0x1B, 0),
              (0x16, 0x90, 1), (0x14, 0x78, 2)]

# Gains of bands 0-9 of the headset's built-in equaliser presets 1-12.
EQ_PRESETS = [
    [7, 11, 2, -3, -1, 4, 9, 12, 9, 5],
    [7, 11, 6, -3, -11, -1, 6, 13, 6, 13],
    [10, 4, 0, -3, -4, -3, -2, -1, 0, 0],
    [2, 1, -2, -3, -5, -7, 0, 4, 9, 8],
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    [7, 14, -13, -6, -1, 8, 13, 7, 2, 6],
    [14, 10, 4, 0, -4, -3, -1, 1, 2, 3],
    [2, 1, -2, -3, -5, -1, 7, 11, 15, 13],
    [8, 2, -4, -8, 1, 3, 8, 11, 14, 16],
    [-3, 4, 10, 0, -11, 3, 9, 13, 6, 0],
    [18, 14, 8, 2, -3, -6, -1, 2, 5, 6],
    [2, 1, -2, -4, -8, 4, 12, 16, 18, 15],
]


# The lighting the devices ship with, so a new profile keeps them lit as they
# came: the wave (mode 1 in the keyboard's list of modes, 0 in the others').
WAVE_MODE = {"keyboard": 1, "mouse": 0, "MousePad": 0, "HD": 0}


def light_info(kind):
    return {"SelectItem": WAVE_MODE[kind], "Light": 4, "Speed": 2, "Fx": 0, "MultiColor": 1, "Red": 255,
            "Green": 0, "Blue": 0, "ZZCCLedMode": 0, "CustomGroup": 0, "OldLedmode": 0}


def light_list(kind):
    # LEDs carry no per-LED effect of their own (null items): a present per-LED
    # record overrides the lighting mode, so every mode would look the same.
    return [None] * LED_COUNT[kind]


def key_list(triples):
    items = []
    for group, value, code in triples:
        packed = group << 16 | value << 8 | code
        items.append({"Assignment": packed, "DefaultAssignment": packed})
    return items


def keyboard_entry():
    return {
        "LightInfo": light_info("keyboard"),
        "AudioLightInfo": {"AudioMode": 0, "BkColorR": 0, "BkColorG": 0, "BkColorB": 255,
                           "FgColorR": 255, "FgColorG": 0, "FgColorB": 0, "7ColorFlags": 1,
                           "ColorTypeFlags": 0},
        "SystemStages": {"Repeat": 0, "RepeatDelay": 1, "Key6Flag": 0, "PollingRate": 0,
                         "WFlag": 0, "WinFlag": 0},
        "CustomLightMode": {"CustomLightModeGroupIndex": 0, "LightColorInfo": []},
        "LightList": light_list("keyboard"),
        "KeyList": key_list(KEYBOARD_KEYS),
    }


def mouse_entry():
    stage_steps = [6, 14, 22, 30, 46]
    stage_colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255)]
    stages = [{"StageActive": 1, "StageXY": 0, "StageDPIX": step, "StageDPIY": step,
               "StageColorR": r, "StageColorG": g, "StageColorB": b}
              for step, (r, g, b) in zip(stage_steps, stage_colours)]
    corrections = [
        {"CorrectName": "Off", "CorrectPixThresh": 0, "CorrectMinSq": 0, "CorrectSelect": 1},
        {"CorrectName": "Low", "CorrectPixThresh": 2, "CorrectMinSq": 4, "CorrectSelect": 0},
        {"CorrectName": "High", "CorrectPixThresh": 4, "CorrectMinSq": 8, "CorrectSelect": 0},
    ]
    return {
        "LightInfo": light_info("mouse"),
        "LightList": light_list("mouse"),
        "KeyList": key_list(MOUSE_KEYS),
        "DPIStages": {"StageActive": 1, "StageDPIs": stages},
        "SystemStages": {"DoubleClickTime": 5, "MouseSpeed": 10, "PointerPrecision": 1,
                         "ScorllPage": 0, "WheelScorlllinse": 3},
        "ReportStages": {"StageActive": 0},
        "CorrectInfo": corrections,
    }


def mousepad_entry():
    return {"LightInfo": light_info("MousePad"), "LightList": light_list("MousePad")}


def headset_entry():
    return {
        "LightInfo": light_info("HD"),
        "LightList": light_list("HD"),
        "SystemSetStages": {"MagicEnable": 0, "MagicType": 0, "EqType": 0,
                            "CustomEqSeletIndex": 0, "MicInSelect": 0, "MicInValue": 0,
                            "MicMoniterSelect": 0, "MicMoniterValue": 0},
        # Element 0 is unused: presets are numbered from 1.
        "EQHzValueInfo": [None] + [[{"value": gain} for gain in preset] for preset in EQ_PRESETS],
    }


# The program's styled layout: three-space indent, "key" : value, keys in byte
# order, arrays of scalars on one line while short, a final empty line.
def quote(text):
    out = ['"']
    for ch in text:
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch in "\b\f\n\r\t":
            out.append({"\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}[ch])
        elif ord(ch) < 0x20:
            out.append(f"\\u{ord(ch):04X}")
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def scalar(value):
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, str):
        return quote(value)
    if isinstance(value, (list, dict)) and not value:
        return "[]" if isinstance(value, list) else "{}"
    raise TypeError(f"no scalar: {value!r}")


class StyledWriter:
    def __init__(self):
        self.doc = ""
        self.indent = ""

    def write_indent(self):
        if self.doc:
            if self.doc[-1] == " ":
                return
            if self.doc[-1] != "\n":
                self.doc += "\n"
        self.doc += self.indent

    def value(self, value):
        if isinstance(value, dict) and value:
            self.write_indent()
            self.doc += "{"
            self.indent += "   "
            keys = sorted(value, key=lambda k: k.encode("utf-8"))
            for i, key in enumerate(keys):
                if i:
                    self.doc += ","
                self.write_indent()
                self.doc += quote(key) + " : "
                self.value(value[key])
            self.indent = self.indent[:-3]
            self.write_indent()
            self.doc += "}"
        elif isinstance(value, list) and value:
            one_line = self.one_line(value)
            if one_line is not None:
                self.doc += one_line
                return
            self.write_indent()
            self.doc += "["
            self.indent += "   "
            for i, item in enumerate(value):
                if i:
                    self.doc += ","
                self.write_indent()
                self.value(item)
            self.indent = self.indent[:-3]
            self.write_indent()
            self.doc += "]"
        else:
            self.doc += scalar(value)

    @staticmethod
    def one_line(items):
        if len(items) * 3 >= 74:
            return None
        if any(isinstance(item, (list, dict)) and item for item in items):
            return None
        texts = [scalar(item) for item in items]
        if 4 + (len(texts) - 1) * 2 + sum(len(t.encode("utf-8")) for t in texts) >= 74:
            return None
        return "[ " + ", ".join(texts) + " ]"


def styled(document):
    writer = StyledWriter()
    writer.value(document)
    return writer.doc + "\n\n"


# Lighting modes of each light list (keyboard 0): language key, shown in the
# mode list, device code. The keyboard's codes are its mode numbers; its
# second custom-effect slot (19) is not offered.
KEYBOARD_LIGHT_MODES = [
    {"LightName": f"light_mode_{i}_text", "visible": i != 19, "value": i} for i in range(31)]


# The mouse's eleven modes (list 1), named by the texts of the keyboard modes
# they look like; the device codes are the mouse's mode numbers.
MOUSE_LIGHT_MODE_TEXTS = [1, 4, 5, 6, 23, 3, 7, 26, 27, 0, 28]
MOUSE_LIGHT_MODES = [
    {"LightName": f"light_mode_{text}_text", "visible": True, "value": i}
    for i, text in enumerate(MOUSE_LIGHT_MODE_TEXTS)]


# The mouse pad's (list 2) and the headset's (list 3) nine modes: wave, colour
# wheel, breathing, static, blink, custom effect, fade, running light, off,
# named like the mouse's; the device codes are their mode numbers.
PAD_HEADSET_LIGHT_MODE_TEXTS = [1, 4, 5, 6, 23, 0, 7, 3, 28]
PAD_HEADSET_LIGHT_MODES = [
    {"LightName": f"light_mode_{text}_text", "visible": True, "value": i}
    for i, text in enumerate(PAD_HEADSET_LIGHT_MODE_TEXTS)]


def default_light():
    return {"DefaultLightName": [KEYBOARD_LIGHT_MODES, MOUSE_LIGHT_MODES, PAD_HEADSET_LIGHT_MODES,
                                 PAD_HEADSET_LIGHT_MODES]}


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "DefaultData")
    templates = {"keyboard": keyboard_entry(), "mouse": mouse_entry(),
                 "MousePad": mousepad_entry(), "HD": headset_entry()}
    for kind, entry in templates.items():
        document = {"profilename": "Default", "profileUUID": "Default", "Device": [entry]}
        (folder / f"{kind}.Json").write_bytes(styled(document).encode("utf-8"))
    (folder / "default_light.json").write_bytes(styled(default_light()).encode("utf-8"))


if __name__ == "__main__":
    main()
