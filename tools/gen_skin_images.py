#!/usr/bin/env python3
"""Writes the skin's images as SVG text.

Dark theme with one accent colour. Names the program fixes as ".png" are
written as the same-stem ".svg", which the engine picks up in their place.
"""

import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

BG = "#16181D"
PANEL = "#1F2228"
RAISED = "#262A31"
HOVER = "#2E333C"
BORDER = "#343944"
BORDER_HOT = "#4A505C"
TEXT = "#E6E8EE"
DIM = "#9AA0AC"
MUTED = "#5C626E"
ACCENT = "#0099FF"
ACCENT_HOT = "#33ADFF"
ACCENT_DARK = "#0078C8"
ACCENT_BG = "#0B3A5C"
GREEN = "#3CCB7F"
RED = "#FF4D5E"

FILES = {}


def svg(path, width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    FILES["skin/" + path] = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{view}">\n'
        f"{body}\n</svg>\n")


def rect(x, y, w, h, r, fill="none", stroke="none", sw=1, extra=""):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{sw}"{extra}/>')


def stroke_path(d, color, width=1.8, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')


# Icons: 24-unit glyphs centred in a 32 x 32 box.
GLYPHS = {
    "close": "M8 8L16 16M16 8L8 16",
    "minimize": "M6 12H18",
    "maximize": "M6 6H18V18H6Z",
    "restore": "M5 9H15V19H5Z M9 9V5H19V15H15",
    "menu": "M5 7H19M5 12H19M5 17H19",
    "skin": "M12 4a8 8 0 1 0 0 16c1.6 0 1.8-1.8 0.8-2.8-1-1-0.2-2.7 1.4-2.7H17a3 3 0 0 0 3-3c0-4.2-3.6-7.5-8-7.5z"
            "M8 11.5h0.01M10.5 8h0.01M14.5 8h0.01",
    "gamemode": "M7 9h10a4 4 0 0 1 4 4v1a3 3 0 0 1-5.4 1.8L14.5 14h-5l-1.1 1.8A3 3 0 0 1 3 14v-1a4 4 0 0 1 4-4z"
                "M8 11v3M6.5 12.5h3M15.5 12h0.01M17 13.5h0.01",
    "cloud": "M7 18h10a4 4 0 0 0 0.4-8A6 6 0 0 0 6 11.5 3.3 3.3 0 0 0 7 18z",
    "eye": "M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z M12 9.2a2.8 2.8 0 1 0 0 5.6 2.8 2.8 0 0 0 0-5.6z",
    "chevron_left": "M15 5L8 12L15 19",
    "chevron_right": "M9 5L16 12L9 19",
    "edit": "M5 19h4L19 9l-4-4L5 15v4z M13.5 6.5l4 4",
    "plus": "M12 5V19M5 12H19",
    "minus": "M5 12H19",
    "copy": "M9 9h10v10H9z M15 9V5H5v10h4",
    "import": "M12 4v11M7.5 10.5L12 15l4.5-4.5M5 20h14",
    "export": "M12 15V4M7.5 8.5L12 4l4.5 4.5M5 20h14",
    "reset": "M19.5 12a7.5 7.5 0 1 1-2.2-5.3M19.5 4.5v4h-4",
    "default": "M4.5 12a7.5 7.5 0 1 0 2.2-5.3M4.5 4.5v4h4M12 8.5V12l2.5 1.8",
    "music": "M9 17.5V6.5l10-2v11M9 17.5a2.5 2.5 0 1 1-5 0 2.5 2.5 0 0 1 5 0zM19 15.5a2.5 2.5 0 1 1-5 0 2.5 2.5 0 0 1 5 0z",
    "fill": "M5 11l6.5-6.5 6.5 6.5-6.5 6.5z M19 14.5s2 2.4 2 3.8a2 2 0 0 1-4 0c0-1.4 2-3.8 2-3.8z",
    "clear": "M12 4a8 8 0 1 0 0 16 8 8 0 0 0 0-16zM6.4 17.6L17.6 6.4",
    "keyboard": "M3 7h18v11H3z M6.5 10.5h1M9.5 10.5h1M12.5 10.5h1M15.5 10.5h1M8 14.5h8",
    "mouse": "M12 3a5 5 0 0 1 5 5v8a5 5 0 0 1-10 0V8a5 5 0 0 1 5-5z M12 6.5v3",
    "arrow_left": "M19 12H5M11 6l-6 6 6 6",
    "arrow_right": "M5 12H19M13 6l6 6-6 6",
    "arrow_up": "M12 19V5M6 11l6-6 6 6",
    "arrow_down": "M12 5V19M6 13l6 6 6-6",
    "top": "M6 5H18M12 20V9M7 13.5l5-5 5 5",
    "bottom": "M6 19H18M12 4V15M7 10.5l5 5 5-5",
    "up": "M12 19V6M6.5 11.5L12 6l5.5 5.5",
    "down": "M12 5V18M6.5 12.5L12 18l5.5-5.5",
    "delete": "M5 7h14M10 7V5h4v2M7 7l1 13h8l1-13",
    "delete_all": "M5 7h14M10 7V5h4v2M7 7l1 13h8l1-13M10 11l4 5M14 11l-4 5",
    "more": "M6 12h0.01M12 12h0.01M18 12h0.01",
    "power": "M12 3.5v8M6.7 7a7.5 7.5 0 1 0 10.6 0",
    "settings": None,
    "sync": "M4.5 12a7.5 7.5 0 0 1 13.2-4.9M18 3.5v4h-4M19.5 12a7.5 7.5 0 0 1-13.2 4.9M6 20.5v-4h4",
    "info": "M12 4a8 8 0 1 0 0 16 8 8 0 0 0 0-16zM12 11v5M12 8h0.01",
    "wireless": "M4.5 10a10.5 10.5 0 0 1 15 0M7.8 13.4a6 6 0 0 1 8.4 0M12 17h0.01",
}


def gear_path():
    points = []
    for i in range(16):
        radius = 8.5 if i % 2 == 0 else 6.6
        angle = math.pi * 2 * (i - 0.5 + (0 if i % 2 == 0 else 0)) / 16
        points.append((12 + radius * math.cos(angle), 12 + radius * math.sin(angle)))
    d = "M" + "L".join(f"{x:.2f} {y:.2f}" for x, y in points) + "Z"
    return d + "M12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6z"


GLYPHS["settings"] = gear_path()


def icon(name, color=TEXT, glyph=None, width=1.8):
    body = stroke_path(glyph or GLYPHS[name], color, width, ' transform="translate(4 4)"')
    return body


def make_icons():
    for name in GLYPHS:
        width = 2.6 if name == "more" else 1.8
        svg(f"icons/{name}.svg", 32, 32, icon(name, "#C4C9D2", width=width))
    svg("icons/sync_hot.svg", 32, 32, icon("sync", TEXT))
    svg("icons/sync_on.svg", 32, 32, icon("sync", ACCENT))
    svg("icons/info_big.svg", 36, 36, stroke_path(GLYPHS["info"], ACCENT, 1.6, ' transform="scale(1.5)"'))
    # The application icon (windows, tray, desktop entry): a solid accent hexagon
    # with a heavy white mark on a dark tile, so it reads at 16 px on light and
    # dark panels alike.
    svg("icons/app.svg", 48, 48,
        rect(1.5, 1.5, 45, 45, 10, fill=PANEL, stroke=BORDER_HOT, sw=1.5)
        + f'<path d="M24 5.5l16 9.25v18.5L24 42.5 8 33.25v-18.5z" fill="{ACCENT}" stroke="{ACCENT_HOT}" stroke-width="1.5" stroke-linejoin="round"/>'
        + stroke_path("M15.5 17h17M24 17v15.5", "#FFFFFF", 5.2))
    svg("icons/hover_round.svg", 32, 32, f'<circle cx="16" cy="16" r="15" fill="{HOVER}"/>')
    svg("icons/hover_close.svg", 32, 32, f'<circle cx="16" cy="16" r="15" fill="#E5484D"/>')
    svg("icons/arrow_down_key.svg", 18, 18, stroke_path("M9 3v11M4.5 9.5L9 14l4.5-4.5", ACCENT, 2))
    svg("icons/arrow_up_key.svg", 18, 18, stroke_path("M9 15V4M4.5 8.5L9 4l4.5 4.5", DIM, 2))
    svg("icons/record_dot.svg", 32, 32, f'<circle cx="16" cy="16" r="6" fill="{RED}"/>')
    svg("icons/record.svg", 32, 32, f'<circle cx="16" cy="16" r="7.5" fill="none" stroke="#C4C9D2" stroke-width="1.8"/>'
        f'<circle cx="16" cy="16" r="4" fill="{RED}"/>')
    svg("icons/stop.svg", 32, 32, rect(9, 9, 14, 14, 3, fill=RED))
    svg("icons/update_status.svg", 40, 40, f'<circle cx="20" cy="20" r="17" fill="{ACCENT_BG}" stroke="{ACCENT}" stroke-width="2"/>'
        + stroke_path("M12 20.5l5.5 5.5L28.5 15", ACCENT, 3))
    # The check got no answer: neither success nor failure of the device, a neutral mark.
    svg("icons/update_no_info.svg", 40, 40, f'<circle cx="20" cy="20" r="17" fill="{RAISED}" stroke="{DIM}" stroke-width="2"/>'
        + stroke_path("M20 11.5v10M20 27.5h0.01", DIM, 3.2))
    svg("icons/busy.svg", 18, 18, f'<circle cx="9" cy="9" r="6.5" fill="none" stroke="{BORDER}" stroke-width="2.5"/>'
        + stroke_path("M9 2.5a6.5 6.5 0 0 1 6.5 6.5", ACCENT, 2.5))
    svg("icons/done.svg", 18, 18, f'<circle cx="9" cy="9" r="8" fill="{GREEN}"/>' + stroke_path("M5 9.3l2.7 2.7L13 6.5", "#FFFFFF", 2))
    voices = {
        1: "M7 8h10v9H7z M10 12h0.01M14 12h0.01M10 15h4M12 8V5M12 5h0.01",
        2: "M3 12c2-5 3-5 4.5 0s2.5 5 4.5 0 3-5 4.5 0 2.5 5 4.5 0",
        3: "M3 12l2-4 2 8 2-8 2 8 2-8 2 8 2-8 2 8 2-4",
        4: "M12 10.5a1.5 1.5 0 1 0 0.01 0M8.5 8a5 5 0 0 0 0 8M15.5 8a5 5 0 0 1 0 8M5.5 5a9 9 0 0 0 0 14M18.5 5a9 9 0 0 1 0 14",
    }
    for n, glyph in voices.items():
        svg(f"icons/voice_{n}.svg", 24, 24, stroke_path(glyph, TEXT, 1.6))


def make_controls():
    def box(name, fill, stroke, w=24, h=24, r=5):
        svg(f"Control/{name}.svg", w, h, rect(0.5, 0.5, w - 1, h - 1, r, fill, stroke))
    box("btn_normal", RAISED, BORDER)
    box("btn_hot", HOVER, BORDER_HOT)
    box("btn_pushed", PANEL, ACCENT)
    box("btn_disabled", PANEL, "#2A2E36")
    box("btn_accent_normal", ACCENT, ACCENT)
    box("btn_accent_hot", ACCENT_HOT, ACCENT_HOT)
    box("btn_accent_pushed", ACCENT_DARK, ACCENT_DARK)
    # The stop button's pulse while a macro records: drawn over the whole
    # button (172 x 30 units), so its corners keep their shape.
    box("btn_recording", "#4A1A22", RED, w=172, h=30, r=6)
    box("chip_normal", RAISED, BORDER, r=4)
    box("chip_hot", HOVER, BORDER_HOT, r=4)
    box("chip_selected", ACCENT, ACCENT, r=4)
    box("chip_disabled", PANEL, "#2A2E36", r=4)
    box("tab_hot", RAISED, "none", r=4)
    svg("Control/tab_selected.svg", 24, 24, rect(0, 0, 24, 24, 4, fill=ACCENT_BG) + rect(3, 21, 18, 3, 1.5, fill=ACCENT))
    box("swatch_hot", "none", "#FFFFFF", r=4)
    svg("Control/swatch_selected.svg", 24, 24, rect(1, 1, 22, 22, 4, stroke="#FFFFFF", sw=2) + rect(3, 3, 18, 18, 2.5, stroke=BG, sw=1.5))
    tick = stroke_path("M4.5 9.2l3 3L13.5 6", "#FFFFFF", 2)
    svg("Control/check_normal.svg", 18, 18, rect(1, 1, 16, 16, 4, BG, MUTED, 1.5))
    svg("Control/check_hot.svg", 18, 18, rect(1, 1, 16, 16, 4, BG, ACCENT, 1.5))
    svg("Control/check_selected.svg", 18, 18, rect(1, 1, 16, 16, 4, ACCENT, ACCENT, 1.5) + tick)
    svg("Control/check_disabled.svg", 18, 18, rect(1, 1, 16, 16, 4, PANEL, BORDER, 1.5))
    circle = lambda fill, stroke: f'<circle cx="9" cy="9" r="7.5" fill="{fill}" stroke="{stroke}" stroke-width="1.5"/>'
    svg("Control/radio_normal.svg", 18, 18, circle(BG, MUTED))
    svg("Control/radio_hot.svg", 18, 18, circle(BG, ACCENT))
    svg("Control/radio_selected.svg", 18, 18, circle(BG, ACCENT) + f'<circle cx="9" cy="9" r="4" fill="{ACCENT}"/>')
    svg("Control/radio_disabled.svg", 18, 18, circle(PANEL, BORDER))
    chevron = lambda color: stroke_path("M40 11l5 5 5-5", color, 1.8)
    svg("Control/combo_normal.svg", 60, 28, rect(0.5, 0.5, 59, 27, 5, RAISED, BORDER) + chevron(DIM))
    svg("Control/combo_hot.svg", 60, 28, rect(0.5, 0.5, 59, 27, 5, HOVER, ACCENT) + chevron(TEXT))
    svg("Control/combo_disabled.svg", 60, 28, rect(0.5, 0.5, 59, 27, 5, PANEL, "#2A2E36") + chevron(MUTED))
    svg("Control/slider_track.svg", 24, 20, rect(0, 8, 24, 4, 2, fill=BORDER))
    svg("Control/SliderBar_BK1.svg", 24, 20, rect(0, 8, 24, 4, 2, fill=ACCENT))
    svg("Control/slider_track_v.svg", 20, 24, rect(8, 0, 4, 24, 2, fill=BORDER))
    svg("Control/slider_fore_v.svg", 20, 24, rect(8, 0, 4, 24, 2, fill=ACCENT))
    svg("Control/SliderBar1_Thumb.svg", 16, 16, f'<circle cx="8" cy="8" r="6.5" fill="#FFFFFF" stroke="{ACCENT}" stroke-width="3"/>')
    svg("Control/SliderBar2_Thumb.svg", 16, 16, f'<circle cx="8" cy="8" r="6.5" fill="{DIM}" stroke="{MUTED}" stroke-width="2"/>')
    svg("Control/battery_track.svg", 16, 8, rect(0, 0, 16, 8, 4, fill=GREEN))
    svg("Control/battery_used.svg", 16, 8, rect(0, 0, 16, 8, 4, fill=BORDER))
    key = lambda fill, stroke: (rect(0.5, 0.5, 31, 31, 5, fill, stroke)
                                + rect(3, 2.5, 26, 22, 4, fill="#FFFFFF", extra=' fill-opacity="0.03"'))
    svg("Control/key_normal.svg", 32, 32, key("#2A2E36", "#3A3F4A"))
    svg("Control/key_hot.svg", 32, 32, key(HOVER, ACCENT))
    svg("Control/key_pushed.svg", 32, 32, key(PANEL, ACCENT))
    svg("Control/key_disabled.svg", 32, 32, key("#202329", "#2A2E36"))
    # The engine fills the light image's alpha with the LED colour: a glowing rim and a faint tint.
    svg("Control/key_light.svg", 32, 32, rect(1.5, 1.5, 29, 29, 5, stroke="#FFFFFF", sw=2.5)
        + rect(3, 3, 26, 26, 4, fill="#FFFFFF", extra=' fill-opacity="0.22"'))
    svg("Control/key_set_mark.svg", 32, 32, f'<circle cx="26" cy="6" r="3" fill="{ACCENT}" stroke="{BG}" stroke-width="1"/>')
    svg("Control/key_edit_mark.svg", 32, 32, rect(1, 1, 30, 30, 5, stroke=ACCENT, sw=2, extra=' stroke-dasharray="4 2.5"'))
    svg("Control/led_normal.svg", 12, 12, rect(0.5, 0.5, 11, 11, 3, "#2A2E36", "#3A3F4A"))
    svg("Control/led_hot.svg", 12, 12, rect(0.5, 0.5, 11, 11, 3, HOVER, ACCENT))
    svg("Control/led_light.svg", 12, 12, rect(0, 0, 12, 12, 3, fill="#FFFFFF"))


DEVICE_GLYPHS = {
    "kb": "M8 16h32v17H8z M13 21h2M18 21h2M23 21h2M28 21h2M33 21h2M15 27h18",
    "ms": "M24 10a8 8 0 0 1 8 8v12a8 8 0 0 1-16 0V18a8 8 0 0 1 8-8z M24 14v5",
    "hard_mp": "M8 15h32v19H8z M8 19h32",
    "soft_mp": "M8 16c5-2 10 2 16 0s11-2 16 0v17c-5 2-10-2-16 0s-11 2-16 0z",
    "hd": "M12 28v-4a12 12 0 0 1 24 0v4 M10 27h5v9h-5z M33 27h5v9h-5z",
    "hub": "M24 12v24M24 20l-9-5M24 20l9-5M24 28l-9 5M24 28l9 5 M24 12h0.01",
    "unknow": "M19 19a5 5 0 1 1 7 4.6c-1.3 0.6-2 1.4-2 2.9v1.5M24 33h0.01",
}


def make_device_icons():
    badge = (f'<circle cx="38" cy="38" r="8" fill="{BG}"/>'
             + stroke_path("M33.5 38a4.5 4.5 0 0 1 7.9-2.9M41.5 33v2.5H39M42.5 38a4.5 4.5 0 0 1-7.9 2.9M34.5 43v-2.5H37", ACCENT, 1.4))
    for prefix, glyph in DEVICE_GLYPHS.items():
        normal = rect(1, 1, 46, 46, 10, RAISED, BORDER, 1.5) + stroke_path(glyph, DIM, 2.2)
        selected = rect(1, 1, 46, 46, 10, ACCENT_BG, ACCENT, 2) + stroke_path(glyph, "#FFFFFF", 2.2)
        base = f"common/device_ico/{prefix}_device_"
        svg(base + "normal.svg", 48, 48, normal)
        svg(base + "selected.svg", 48, 48, selected)
        svg(base + "synchro_normal.svg", 48, 48, normal + badge)
        svg(base + "synchro_selected.svg", 48, 48, selected + badge)


def make_power():
    shell = rect(2, 6, 14, 9, 2, stroke=TEXT, sw=1.5) + rect(16.5, 8.5, 2, 4, 1, fill=TEXT)
    svg("power/power.svg", 20, 20, shell + rect(4, 8, 8, 5, 1, fill=TEXT))
    svg("power/powered.svg", 20, 20, shell + rect(4, 8, 10, 5, 1, fill=GREEN))
    svg("power/powering.svg", 20, 20, shell + '<path d="M10 6.5L6.5 11h3l-1 3.5L12 10H9z" fill="#FFD23F"/>')
    phone = rect(5.5, 2, 9, 16, 2, stroke=TEXT, sw=1.4)
    svg("power/Phone_type_iphone.svg", 20, 20, phone + rect(8.5, 3.5, 3, 1.4, 0.7, fill=TEXT))
    svg("power/Phone_type_samsung.svg", 20, 20, phone + stroke_path("M11.5 8.2c-0.5-0.7-3-0.8-3 0.6 0 1.5 3 1 3 2.6 0 1.5-2.6 1.3-3.2 0.5", TEXT, 1.1))
    svg("power/Phone_type_other.svg", 20, 20, phone + f'<circle cx="10" cy="15.5" r="0.9" fill="{TEXT}"/>')
    svg("power/Phone_type_no_device.svg", 20, 20, rect(5.5, 2, 9, 16, 2, stroke=MUTED, sw=1.4, extra=' stroke-dasharray="2 1.5"')
        + stroke_path("M3 17L17 3", MUTED, 1.4))


def make_pictures():
    svg("common/background.svg", 1000, 640,
        '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
        f'<stop offset="0" stop-color="#1A1D24"/><stop offset="1" stop-color="{BG}"/></linearGradient>'
        f'<radialGradient id="r" cx="0.92" cy="0.05" r="0.5"><stop offset="0" stop-color="{ACCENT}" stop-opacity="0.10"/>'
        f'<stop offset="1" stop-color="{ACCENT}" stop-opacity="0"/></radialGradient></defs>'
        '<rect width="1000" height="640" fill="url(#g)"/><rect width="1000" height="640" fill="url(#r)"/>')
    svg("common/base1.svg", 64, 64,
        '<defs><linearGradient id="h" x1="0" y1="0" x2="1" y2="0">'
        + "".join(f'<stop offset="{i / 6:.3f}" stop-color="{c}"/>' for i, c in enumerate(
            ["#FF0000", "#FFB000", "#C8FF00", "#00FF6A", "#00C8FF", "#5A00FF", "#FF00B4"]))
        + '</linearGradient><linearGradient id="v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.25"/>'
          '<stop offset="1" stop-color="#000000" stop-opacity="0.25"/></linearGradient></defs>'
          '<rect width="64" height="64" rx="6" fill="url(#h)"/><rect width="64" height="64" rx="6" fill="url(#v)"/>')
    svg("common/logo.svg", 48, 48,
        f'<path d="M24 3l18 10.5v21L24 45 6 34.5v-21z" fill="{ACCENT_BG}" stroke="{ACCENT}" stroke-width="2.5" stroke-linejoin="round"/>'
        + stroke_path("M15 17h18M24 17v16", "#FFFFFF", 3.2))
    svg("common/no_device.svg", 120, 120,
        f'<circle cx="60" cy="60" r="56" fill="{PANEL}" stroke="{BORDER}" stroke-width="2"/>'
        + stroke_path("M47 48h26v14a13 13 0 0 1-26 0z M54 36v12M66 36v12M60 75v15M32 32l56 56", MUTED, 3.5))
    svg("common/mouse_top.svg", 220, 300,
        f'<path d="M110 8C62 8 38 40 38 96v96c0 62 30 100 72 100s72-38 72-100V96C182 40 158 8 110 8z" fill="#20232A" stroke="{BORDER}" stroke-width="2"/>'
        f'<path d="M110 8v104M38 112h144" fill="none" stroke="{BORDER}" stroke-width="2"/>'
        f'<path d="M38 130c-16 0-22 8-22 18v66c0 10 6 18 22 18" fill="#1C1F25" stroke="{BORDER}" stroke-width="2"/>')
    svg("common/mouse_logo_view.svg", 220, 220,
        f'<circle cx="110" cy="110" r="96" fill="#20232A" stroke="{BORDER}" stroke-width="2"/>'
        f'<path d="M110 40l52 30v60l-52 30-52-30V70z" fill="none" stroke="{MUTED}" stroke-width="3" stroke-linejoin="round"/>')
    svg("common/mousepad.svg", 256, 176,
        f'<rect x="1" y="1" width="254" height="174" rx="16" fill="#20232A" stroke="{BORDER}" stroke-width="2"/>'
        f'<rect x="14" y="14" width="228" height="148" rx="10" fill="none" stroke="#2A2E36" stroke-width="1.5" stroke-dasharray="6 4"/>')
    svg("common/headset.svg", 220, 260,
        f'<path d="M40 170v-50a70 70 0 0 1 140 0v50" fill="none" stroke="#2A2E36" stroke-width="14" stroke-linecap="round"/>'
        f'<ellipse cx="58" cy="180" rx="40" ry="52" fill="#20232A" stroke="{BORDER}" stroke-width="2"/>'
        f'<ellipse cx="162" cy="180" rx="40" ry="52" fill="#20232A" stroke="{BORDER}" stroke-width="2"/>')
    svg("common/virtual71.svg", 220, 180,
        f'<circle cx="110" cy="90" r="18" fill="{ACCENT_BG}" stroke="{ACCENT}" stroke-width="2"/>'
        + "".join(f'<rect x="{110 + 70 * math.cos(a) - 9:.1f}" y="{90 + 66 * math.sin(a) - 9:.1f}" width="18" height="18" rx="4" '
                  f'fill="{RAISED}" stroke="{DIM}" stroke-width="1.5"/>'
                  for a in (math.radians(d) for d in (-90, -45, 0, 45, 135, 180, 225, 90))))
    guns = [
        "M6 18h96l8-6h30v8h-8l-4 6H86l-6 12H64l4-12H40l-4 8H24l2-8H6z",
        "M4 16h70l6-4h40v6h16v6H96l-10 4-4 10H66l2-10H36l-6 6H16l4-10H4z",
        "M10 20h60l10-8h46v8l-10 4H92l-8 14H70l4-12H44l-8 10H24l4-10H10z",
        "M2 18h120v6h-20l-6 4H60l-4 10H44l2-10H22l-4 6H8l2-8H2z",
    ]
    for n, d in enumerate(guns):
        svg(f"common/guns/gun_{n}.svg", 160, 40, f'<path d="{d}" fill="{MUTED}" stroke="{DIM}" stroke-width="1" stroke-linejoin="round"/>')
    skins = [("#16181D", "#1E2A3A"), ("#101418", "#0F2E3A"), ("#1B1420", "#3A1E36"),
             ("#121A16", "#1E3A2A"), ("#1E1A14", "#3A2E1E"), ("#0E0F12", "#2A2E36")]
    for n, (a, b) in enumerate(skins):
        svg(f"common/skins/skin_{n}.svg", 1000, 640,
            f'<defs><linearGradient id="s" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{b}"/>'
            f'<stop offset="0.6" stop-color="{a}"/></linearGradient></defs><rect width="1000" height="640" fill="url(#s)"/>')


def render():
    FILES.clear()
    make_icons()
    make_controls()
    make_device_icons()
    make_power()
    make_pictures()
    return dict(FILES)


def main():
    for rel, text in render().items():
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
