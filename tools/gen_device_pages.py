#!/usr/bin/env python3
"""Writes the four device page layouts of skin/XML/DeviceXml/.

The on-screen keys and LEDs come from the layout tables below, so the
pictures keep the key and LED numbering of the device tables: keyboard key
index n is button "key_n" with user data "light_n"; mouse, mouse-pad and
headset LEDs are buttons "light_n"; mouse logo LEDs are "light_0_n".
Run it from anywhere; it rewrites the files in place.
"""

import math
import unicodedata
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

KEY_IMAGES = (
    'normalimage="file=\'Control/key_normal.svg\' corner=\'6,6,6,6\'" '
    'hotimage="file=\'Control/key_hot.svg\' corner=\'6,6,6,6\'" '
    'pushedimage="file=\'Control/key_pushed.svg\' corner=\'6,6,6,6\'" '
    'disabledimage="file=\'Control/key_disabled.svg\' corner=\'6,6,6,6\'" '
    'lightimage="file=\'Control/key_light.svg\' corner=\'8,8,8,8\'" '
    'keysetimage="file=\'Control/key_set_mark.svg\' corner=\'8,8,8,8\'" '
    'keyunsetimage="file=\'Control/key_edit_mark.svg\' corner=\'8,8,8,8\'"')
LED_IMAGES = (
    'normalimage="file=\'Control/led_normal.svg\' corner=\'4,4,4,4\'" '
    'hotimage="file=\'Control/led_hot.svg\' corner=\'4,4,4,4\'" '
    'pushedimage="file=\'Control/led_hot.svg\' corner=\'4,4,4,4\'" '
    'disabledimage="file=\'Control/led_normal.svg\' corner=\'4,4,4,4\'" '
    'lightimage="file=\'Control/led_light.svg\' corner=\'4,4,4,4\'"')

# Keyboard: key index -> (cap text, column, row, width, height) in key units.
# Columns start at the main block; the M-key column sits left of it.
# Indexes 18, 19, 20 and 104 have no key on the device: their buttons stay hidden.
FKEYS = {1 + i: (f"F{i + 1}", 2 + i + (i // 4) * 0.5, 0) for i in range(12)}
KEYBOARD = {
    0: ("Esc", 0, 0), **FKEYS,
    13: ("PrtSc", 15.25, 0), 14: ("ScrLk", 16.25, 0), 15: ("Pause", 17.25, 0),
    16: ("GM", 18.5, 0), 17: ("LED", 19.5, 0), 81: ("한/영", 20.5, 0), 82: ("漢字", 21.5, 0),
    21: ("`", 0, 1.25),
    **{22 + i: (str((i + 1) % 10), 1 + i, 1.25) for i in range(10)},
    32: ("-", 11, 1.25), 33: ("=", 12, 1.25), 101: ("¥", 13, 1.25), 34: ("Bksp", 14, 1.25),
    35: ("Ins", 15.25, 1.25), 36: ("Home", 16.25, 1.25), 37: ("PgUp", 17.25, 1.25),
    38: ("Num", 18.5, 1.25), 39: ("/", 19.5, 1.25), 40: ("*", 20.5, 1.25), 41: ("-", 21.5, 1.25),
    42: ("Tab", 0, 2.25, 1.5),
    **{43 + i: (c, 1.5 + i, 2.25) for i, c in enumerate("QWERTYUIOP")},
    53: ("[", 11.5, 2.25), 54: ("]", 12.5, 2.25), 55: ("\\", 13.5, 2.25, 1.5),
    56: ("Del", 15.25, 2.25), 57: ("End", 16.25, 2.25), 58: ("PgDn", 17.25, 2.25),
    59: ("7", 18.5, 2.25), 60: ("8", 19.5, 2.25), 61: ("9", 20.5, 2.25), 119: ("+", 21.5, 2.25, 1, 2),
    63: ("Caps", 0, 3.25, 1.75),
    **{64 + i: (c, 1.75 + i, 3.25) for i, c in enumerate("ASDFGHJKL")},
    73: (";", 10.75, 3.25), 74: ("'", 11.75, 3.25), 62: ("#", 12.75, 3.25), 75: ("Enter", 13.75, 3.25, 1.25),
    76: ("4", 18.5, 3.25), 77: ("5", 19.5, 3.25), 78: ("6", 20.5, 3.25),
    84: ("Shift", 0, 4.25, 1.25), 102: ("\\", 1.25, 4.25),
    **{85 + i: (c, 2.25 + i, 4.25) for i, c in enumerate("ZXCVBNM")},
    92: (",", 9.25, 4.25), 93: (".", 10.25, 4.25), 94: ("/", 11.25, 4.25), 100: ("ろ", 12.25, 4.25),
    95: ("Shift", 13.25, 4.25, 1.75), 96: ("↑", 16.25, 4.25),
    97: ("1", 18.5, 4.25), 98: ("2", 19.5, 4.25), 99: ("3", 20.5, 4.25), 118: ("Ent", 21.5, 4.25, 1, 2),
    105: ("Ctrl", 0, 5.25, 1.25), 106: ("Win", 1.25, 5.25, 1.25), 107: ("Alt", 2.5, 5.25, 1.25),
    80: ("無変換", 3.75, 5.25), 108: ("", 4.75, 5.25, 3), 79: ("変換", 7.75, 5.25), 83: ("かな", 8.75, 5.25),
    109: ("Alt", 9.75, 5.25), 125: ("Win", 10.75, 5.25), 110: ("Fn", 11.75, 5.25),
    111: ("Menu", 12.75, 5.25), 112: ("Ctrl", 13.75, 5.25, 1.25),
    113: ("←", 15.25, 5.25), 114: ("↓", 16.25, 5.25), 115: ("→", 17.25, 5.25),
    116: ("0", 18.5, 5.25), 103: (",", 19.5, 5.25), 117: (".", 20.5, 5.25),
    **{120 + i: (f"M{i + 1}", -1.25, 1.25 + i) for i in range(5)},
}
KEYBOARD_KEYS = 126


def keyboard_position_rows():
    """Rows (group, value, code) of KeyboardKeyPositionTable, by key index."""
    path = os.path.join(ROOT, "device", "keys", "KeyboardKeyPositionTable.h")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("KeyboardKeyPositionTable = {{"):text.index("}};")]
    return [tuple(int(part, 16) for part in row)
            for row in re.findall(r"\{0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2})\}", body)]


def keyboard_hidden():
    """Key indexes whose device row names no key (20.00.00): their buttons stay hidden.
    Every other index below KEYBOARD_KEYS must have a place in the layout table."""
    rows = keyboard_position_rows()[:KEYBOARD_KEYS]
    hidden = tuple(i for i, row in enumerate(rows) if row == (0x20, 0, 0))
    missing = sorted(set(range(KEYBOARD_KEYS)) - set(hidden) - set(KEYBOARD))
    extra = sorted(set(KEYBOARD) & set(hidden) | {i for i in KEYBOARD if i >= KEYBOARD_KEYS})
    if len(rows) != KEYBOARD_KEYS or missing or extra:
        raise SystemExit(f"keyboard layout disagrees with the key position table: "
                         f"missing {missing}, without a key {extra}")
    return hidden


KEYBOARD_HIDDEN = keyboard_hidden()
KEY_UNIT = 36
KEY_GAP = 4
KEYBOARD_ORIGIN = (8 + 1.25 * KEY_UNIT, 8)


def label_width(text):
    """Columns the label takes: East Asian wide characters count two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def keyboard_buttons():
    lines = []
    for index in range(KEYBOARD_KEYS):
        if index in KEYBOARD_HIDDEN:
            text, col, row, w, h = "", 0, 0, 1, 1
        else:
            entry = KEYBOARD[index]
            text, col, row = entry[:3]
            w = entry[3] if len(entry) > 3 else 1
            h = entry[4] if len(entry) > 4 else 1
        x = round(KEYBOARD_ORIGIN[0] + col * KEY_UNIT)
        y = round(KEYBOARD_ORIGIN[1] + row * KEY_UNIT)
        x2 = round(x + w * KEY_UNIT - KEY_GAP)
        y2 = round(y + h * KEY_UNIT - KEY_GAP)
        font = "10" if len(text) > 3 or label_width(text) > 5 else "8"
        hidden = ' visible="false"' if index in KEYBOARD_HIDDEN else ""
        lines.append(
            f'<DeviceKeyButton name="key_{index}" userdata="light_{index}" float="true" '
            f'pos="{x},{y},{x2},{y2}" text="{text}" font="{font}" textcolor="#FFD0D4DC" '
            f'{KEY_IMAGES}{hidden}/>')
    return lines


def keyboard_size():
    cols = [KEYBOARD[i][1] + (KEYBOARD[i][3] if len(KEYBOARD[i]) > 3 else 1) for i in KEYBOARD]
    return (round(KEYBOARD_ORIGIN[0] + max(cols) * KEY_UNIT - KEY_GAP + 8),
            round(KEYBOARD_ORIGIN[1] + 6.25 * KEY_UNIT - KEY_GAP + 8))


# Mouse top view, 260 x 300 panel: (cap text, left, top, right, bottom).
MOUSE_KEYS = [
    ("L", 76, 34, 126, 112), ("R", 134, 34, 184, 112), ("", 120, 44, 140, 84),
    ("4", 36, 162, 54, 186), ("5", 36, 190, 54, 214), ("+", 118, 92, 142, 106),
    ("-", 118, 110, 142, 124), ("DPI", 112, 130, 148, 146), ("GM", 112, 152, 148, 168),
    ("M8", 112, 174, 148, 190), ("Fire", 36, 134, 54, 158),
]
MOUSE_LEDS = 15
MOUSE_LOGO_LEDS = 4


def mouse_buttons():
    lines = []
    for index, (text, l, t, r, b) in enumerate(MOUSE_KEYS):
        lines.append(
            f'<DeviceKeyButton name="key_{index}" float="true" pos="{l},{t},{r},{b}" text="{text}" '
            f'font="10" textcolor="#FFD0D4DC" {KEY_IMAGES}/>')
    # LEDs: seven along each side of the shell, one at the tail.
    for index in range(MOUSE_LEDS):
        if index < 7:
            l, t = 66, 124 + index * 18
            r, b = l + 8, t + 14
        elif index < 14:
            l, t = 186, 124 + (index - 7) * 18
            r, b = l + 8, t + 14
        else:
            l, t, r, b = 110, 272, 150, 280
        lines.append(f'<DeviceKeyButton name="light_{index}" userdata="light_{index}" float="true" '
                     f'pos="{l},{t},{r},{b}" {LED_IMAGES}/>')
    lines.append(f'<DeviceKeyButton name="mouse_logo_btn" float="true" pos="106,200,154,248" tooltip="logo" '
                 f'foreimage="file=\'common/logo.svg\' dest=\'8,8,40,40\'" {LED_IMAGES}/>')
    return lines


def mouse_logo_buttons():
    lines = []
    for index in range(MOUSE_LOGO_LEDS):
        angle = math.pi / 2 * index - math.pi / 4
        cx, cy = 130 + 70 * math.cos(angle), 150 + 70 * math.sin(angle)
        lines.append(f'<DeviceKeyButton name="light_0_{index}" float="true" '
                     f'pos="{round(cx - 14)},{round(cy - 14)},{round(cx + 14)},{round(cy + 14)}" {LED_IMAGES}/>')
    return lines


def perimeter_points(left, top, right, bottom, count):
    """Evenly spaced points clockwise along a rectangle, from its top-left corner."""
    w, h = right - left, bottom - top
    total = 2 * (w + h)
    points = []
    for i in range(count):
        d = (i + 0.5) * total / count
        if d < w:
            points.append((left + d, top, "h"))
        elif d < w + h:
            points.append((right, top + d - w, "v"))
        elif d < 2 * w + h:
            points.append((right - (d - w - h), bottom, "h"))
        else:
            points.append((left, bottom - (d - 2 * w - h), "v"))
    return points


def led_at(index, x, y, orient, size=(22, 8)):
    lw, lh = size if orient == "h" else (size[1], size[0])
    return (f'<DeviceKeyButton name="light_{index}" userdata="light_{index}" float="true" '
            f'pos="{round(x - lw / 2)},{round(y - lh / 2)},{round(x + lw / 2)},{round(y + lh / 2)}" {LED_IMAGES}/>')


def mousepad_buttons():
    return [led_at(i, x, y, o) for i, (x, y, o) in enumerate(perimeter_points(24, 54, 256, 206, 15))]


def headset_buttons():
    lines = []
    # Six LEDs on a ring round each ear cup, one on the headband.
    for cup, cx in ((0, 78), (1, 182)):
        for j in range(6):
            angle = math.pi * 2 * j / 6 - math.pi / 2
            x, y = cx + 36 * math.cos(angle), 190 + 46 * math.sin(angle)
            index = cup * 6 + j
            lines.append(f'<DeviceKeyButton name="light_{index}" userdata="light_{index}" float="true" '
                         f'pos="{round(x - 7)},{round(y - 7)},{round(x + 7)},{round(y + 7)}" {LED_IMAGES}/>')
    lines.append(led_at(12, 130, 40, "h", (40, 8)))
    return lines


def indent(lines, n):
    return "\n".join(" " * n + line for line in lines)


HEADER = '''<?xml version="1.0" encoding="UTF-8"?>
<!-- Generated by tools/gen_device_pages.py; edit the tables there, not this file. -->
<!-- {what} -->
<Window>
'''

PROFILE = '''      <HorizontalLayout height="76" inset="12,4,12,0">
        <DeviceProfileUI/>
      </HorizontalLayout>'''

PLACEHOLDER = '<Control/>'


def function_switch(inset, key_pages, function_pages, depth):
    """The page's two tab layouts: key-area pages inside function page 0, then function pages 1 and on."""
    pad = " " * depth
    return (f'{pad}<TabLayout name="device_function_switch" inset="{inset}">\n'
            f'{pad}  <TabLayout name="device_key_function_switch">\n'
            + "".join(f"{pad}    {page}\n" for page in key_pages)
            + f'{pad}  </TabLayout>\n'
            + "".join(page if page.startswith(" ") else f"{pad}  {page}\n" for page in function_pages)
            + f'{pad}</TabLayout>')


def keyboard_system_page():
    rates = "\n".join(
        f'            <Option name="polling_rate_option_{i}" width="84" height="26" style="chip_option" '
        f'group="kb_polling_rate" text="kb_polling_rate_{i}_text" resourcetext="true"/>' for i in range(4))
    delays = "\n".join(
        f'            <Option name="repeat_delay_check_{i}" width="70" height="24" style="chip_option" '
        f'group="kb_repeat_delay" text="{250 + 250 * i} ms"/>' for i in range(4))
    return f'''        <HorizontalLayout inset="12,4,12,4" childpadding="12">
          <VerticalLayout width="380" childpadding="4" style="card" inset="10,8,10,8">
            <Label height="18" style="section_label" text="polling_rate_title_text"/>
            <HorizontalLayout height="26" childpadding="4">
{rates}
            </HorizontalLayout>
            <Label height="18" style="section_label" text="kb_switches_title_text"/>
            <CheckBox name="winlockflag_option" height="24" text="kb_winlock_text" resourcetext="true"/>
            <CheckBox name="wflag_option" height="24" text="kb_wflag_text" resourcetext="true"/>
            <CheckBox name="6flag_option" height="24" text="kb_6flag_text" resourcetext="true"/>
          </VerticalLayout>
          <VerticalLayout childpadding="5" style="card" inset="10,8,10,8">
            <HorizontalLayout height="24" childpadding="8">
              <Label width="110" style="section_label" text="kb_repeat_rate_text"/>
              <Slider name="repeat_rate_slider" min="0" max="31" value="31"/>
            </HorizontalLayout>
            <HorizontalLayout height="24" childpadding="6">
              <Label width="110" style="section_label" text="kb_repeat_delay_text"/>
{delays}
            </HorizontalLayout>
            <Label name="repeat_delay_time_label1" height="18" font="8" textcolor="#FF9AA0AC"/>
            <RichEdit name="repeat_input_richedit" height="48" multiline="true" wantreturn="true"/>
            <HorizontalLayout height="26" childpadding="8">
              <Button name="reset_repeat_btn" width="140" height="26" text="kb_repeat_clear_text" resourcetext="true"/>
              <Control/>
              <Button name="windowdeviceset_0" width="256" height="26" text="system_keyboard_settings_text" resourcetext="true" endellipsis="true"/>
            </HorizontalLayout>
          </VerticalLayout>
        </HorizontalLayout>'''


def keyboard_page():
    w, h = keyboard_size()
    return HEADER.format(what="Keyboard page: picture with 126 key buttons, panels below it.") + f'''  <QuillmarKeyboardDevice name="keyboard_device_page">
    <VerticalLayout>
{PROFILE}
      <HorizontalLayout height="{h + 8}" inset="0,4,0,4">
        <Control/>
        <SelectPanel name="keyboard_device_key_light" width="{w}" height="{h}" bkcolor="#FF1B1D23" bordercolor="#FF2A2E36" bordersize="1" borderround="10,10">
{indent(keyboard_buttons(), 10)}
        </SelectPanel>
        <Control/>
      </HorizontalLayout>
{function_switch("12,0,12,4", ["<LightSetControlUI/>", "<KeySetControlUI/>", PLACEHOLDER],
                 ["<MacroSetControlUI/>", PLACEHOLDER, keyboard_system_page() + chr(10)], 6)}
    </VerticalLayout>
  </QuillmarKeyboardDevice>
</Window>
'''


def mouse_system_page():
    rows = []
    for i in range(5):
        rows.append(f'''            <HorizontalLayout height="30" childpadding="8">
              <CheckBox name="DPI_enable_check_{i}" width="24" height="24" padding="0,3,0,0" textpadding="0,0,0,0" tooltip="dpi_enable_tip_text"/>
              <HorizontalLayout name="DPI_layout_{i}" childpadding="8">
                <Option name="DPI_select_check_{i}" width="84" height="24" padding="0,3,0,0" group="ms_dpi_select" style="radio_option" text="dpi_stage_{i + 1}_text" resourcetext="true"/>
                <Slider name="DPI_slider_{i}" height="30" min="0" max="100" value="{8 + 8 * i}" foreimage="file='Control/SliderBar_BK1.png' corner='6,8,6,8'" thumbimage="Control/SliderBar2_Thumb.png" thumbhotimage="Control/SliderBar2_Thumb.png" thumbpushedimage="Control/SliderBar2_Thumb.png"/>
                <Edit name="DPI_edit_{i}" width="64" height="26" padding="0,2,0,0" maxchar="5" numberonly="true"/>
                <Button name="DPI_color_option_{i}" width="24" height="24" padding="0,3,0,0" style="swatch_btn" bkcolor="#FF0099FF" tooltip="dpi_color_tip_text"/>
              </HorizontalLayout>
            </HorizontalLayout>''')
    rates = "\n".join(
        f'              <Option name="polling_rate_option_{i}" width="82" height="28" style="chip_option" '
        f'group="ms_polling_rate" text="ms_polling_rate_{i}_text" resourcetext="true"/>' for i in range(5))
    return f'''        <VerticalLayout inset="12,8,12,8" childpadding="10">
          <VerticalLayout height="220" childpadding="6" style="card" inset="12,8,12,8">
            <Label height="20" style="section_label" text="dpi_title_text"/>
{chr(10).join(rows)}
          </VerticalLayout>
          <VerticalLayout height="82" childpadding="6" style="card" inset="12,8,12,8">
            <Label height="20" style="section_label" text="polling_rate_title_text"/>
            <HorizontalLayout height="28" childpadding="6">
{rates}
            </HorizontalLayout>
          </VerticalLayout>
        </VerticalLayout>'''


def mouse_cursor_page():
    def row(label, control):
        return f'''            <HorizontalLayout height="26" childpadding="8">
              <Label width="200" style="section_label" text="{label}"/>
              {control}
            </HorizontalLayout>'''
    return f'''        <VerticalLayout inset="12,8,12,8" childpadding="10">
          <VerticalLayout height="250" childpadding="10" style="card" inset="12,10,12,10">
{row("cursor_pointer_speed_text", '<Slider name="pointer_speed_slider" min="1" max="20" value="10"/>')}
            <CheckBox name="pointer_precision_check" height="24" text="cursor_precision_text" resourcetext="true"/>
{row("cursor_scroll_lines_text", '<Slider name="scroll_speed_slider" min="1" max="20" value="3"/>')}
            <CheckBox name="scrolls_page_check" height="24" text="cursor_scroll_page_text" resourcetext="true"/>
{row("cursor_double_click_text", '<Slider name="double_click_slider" min="0" max="10" value="5"/>')}
            <HorizontalLayout height="30">
              <Control/>
              <Button name="windowdeviceset_1" width="232" height="30" text="system_mouse_settings_text" resourcetext="true"/>
            </HorizontalLayout>
          </VerticalLayout>
        </VerticalLayout>'''


# The mouse's key page: the key panel at the height its tallest function needs,
# the key list below it with room for all eleven rows (25 units each).
MOUSE_KEY_PAGE = '''<VerticalLayout childpadding="6">
              <KeySetControlUI height="168" inset="8,4,8,0"/>
              <List name="device_setkeyinfo_list" header="hidden"/>
            </VerticalLayout>'''


def mouse_page():
    options = "\n".join(
        f'          <Option name="mouse_device_seting_option_{i}" width="88" height="28" style="chip_option" '
        f'group="ms_setting_page" text="ms_view_{i}_text" resourcetext="true"{" selected=" + chr(34) + "true" + chr(34) if i == 0 else ""}/>'
        for i in range(3))
    return HEADER.format(what="Mouse page: top view with 11 keys and 15 LEDs, logo view, recoil editor, panels.") + f'''  <QuillmarMouseDevice name="mouse_device_page">
    <VerticalLayout>
{PROFILE}
      <HorizontalLayout>
        <VerticalLayout width="300" inset="12,6,6,8" childpadding="6">
          <HorizontalLayout name="mouse_option_layout" height="28" childpadding="4">
{options}
          </HorizontalLayout>
          <TabLayout name="mouse_device_seting_layout" height="312">
            <SelectPanel name="mouse_device_key_light" bkimage="file='common/mouse_top.svg' dest='20,0,240,300'">
{indent(mouse_buttons(), 14)}
            </SelectPanel>
            <SelectPanel name="mouse_logo_key_light" bkimage="file='common/mouse_logo_view.svg' dest='20,40,240,260'">
{indent(mouse_logo_buttons(), 14)}
            </SelectPanel>
            <HorizontalLayout>
              <ShootKeySetControlUI/>
            </HorizontalLayout>
          </TabLayout>
          <Control/>
          <Label name="device_tishi_info" height="20" font="8" textcolor="#FF9AA0AC" text="mouse_hint_text" resourcetext="true"/>
        </VerticalLayout>
{function_switch("6,0,12,4", ["<LightSetControlUI/>", MOUSE_KEY_PAGE, PLACEHOLDER],
                 ["<MacroSetControlUI/>", mouse_cursor_page() + chr(10), mouse_system_page() + chr(10)], 8)}
      </HorizontalLayout>
    </VerticalLayout>
  </QuillmarMouseDevice>
</Window>
'''


def side_page(tag, page_name, what, panel_name, picture, buttons, key_pages, function_pages, extra=""):
    return HEADER.format(what=what) + f'''  <{tag} name="{page_name}">
    <VerticalLayout>
{PROFILE}
      <HorizontalLayout>
        <VerticalLayout width="300" inset="12,6,6,8" childpadding="6">
          <SelectPanel name="{panel_name}" height="300" bkimage="{picture}">
{indent(buttons, 12)}
          </SelectPanel>
          <Control/>
          <Label name="text_test" visible="false" resourcetext="true"/>
        </VerticalLayout>
{function_switch("6,0,12,4", key_pages, function_pages, 8)}
      </HorizontalLayout>
    </VerticalLayout>
  </{tag}>
</Window>
'''


def render():
    """The page files by path from the project root."""
    files = {
        "keyboarddevice.xml": keyboard_page(),
        "mousedevice.xml": mouse_page(),
        "mousepaddevice.xml": side_page(
            "QuillmarMousePadDevice", "mousepad_device_page", "Mouse-pad page: pad picture with 15 LEDs, lighting panel.",
            "mousepad_device_key_light", "file='common/mousepad.svg' dest='12,42,268,218'",
            mousepad_buttons(), ["<LightSetControlUI/>", PLACEHOLDER, PLACEHOLDER],
            [PLACEHOLDER, PLACEHOLDER, PLACEHOLDER]),
        "hs6533device.xml": side_page(
            "QuillmarHS6533Device", "hs6533_device_page", "Headset page: headset picture with 13 LEDs, lighting, equaliser, voice and 7.1 panels.",
            "hs6533_device_key_light", "file='common/headset.svg' dest='20,10,240,270'",
            headset_buttons(), ["<LightSetControlUI/>", "<Voice6533SetControlUI/>", "<MagicSetControlUI/>"],
            ["<VirtualSetControlUI/>", PLACEHOLDER, PLACEHOLDER]),
    }
    return {"skin/XML/DeviceXml/" + name: text for name, text in files.items()}


def main():
    for rel, text in render().items():
        with open(os.path.join(ROOT, rel), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
