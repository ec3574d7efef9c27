#!/usr/bin/env python3
"""The built program on Xvfb: the device bar with a simulated cable keyboard, and the
no-device view without devices. Each window is saved as PNG (xwd, converted here)
into the screenshot folder for review.
    discovery_e2e.py PROGRAM SCREENSHOT_FOLDER"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from e2e_support import fail, shown, wait_for

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def save_window(window_id, name):
    """xwd's 24/32-bit ZPixmap dump of the window, written as an RGB PNG."""
    dump = subprocess.run(["xwd", "-silent", "-id", window_id], capture_output=True, check=True).stdout
    fields = struct.unpack(">25I", dump[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        fail("xwd gave %d bits per pixel" % bits_per_pixel)
    pixels = dump[header_size + 12 * colours:]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
        if byte_order == 0:  # B G R X
            rgb = bytes(b for i in range(0, len(line), 4) for b in (line[i + 2], line[i + 1], line[i]))
        else:  # X R G B
            rgb = bytes(b for i in range(0, len(line), 4) for b in (line[i + 1], line[i + 2], line[i + 3]))
        rows.append(rgb)
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, name + ".png")
    with open(path, "wb") as out:
        out.write(png(width, height, rows))
    distinct = len(set(rows[height // 3][i:i + 3] for i in range(0, width * 3, 3)))
    if distinct < 4:
        fail("the window image is blank: " + path)
    print("saved", path)


def run(simulate, shot, expect, refuse):
    home = tempfile.mkdtemp(prefix="tq580-discovery-e2e-")
    env = dict(os.environ, TQ580_TRACE="1", TQ580_SIMULATE=simulate, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_RUNTIME_DIR=home)
    os.chmod(home, 0o700)
    trace_path = home + "/trace.txt"
    with open(trace_path, "wb") as trace_file:
        program = subprocess.Popen([PROGRAM], env=env, stderr=trace_file)
    trace = lambda: open(trace_path, encoding="utf-8", errors="replace").read()
    try:
        window_id = wait_for("the main window to show", lambda: shown("MainWnd"))[0]
        for line in expect:
            wait_for("the trace line " + line, lambda: line in trace())
        # Placed for the monitor, connected and painted.
        time.sleep(1.5)
        for line in refuse:
            if line in trace():
                fail("unexpected trace line " + line)
        save_window((shown("MainWnd") or (window_id,))[0], shot)
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            fail("the program did not end on SIGTERM")


def main():
    run("keyboard", "device_bar_cable_keyboard", ["添加一个键盘设备"], ["删除一个键盘设备"])
    print("the cable keyboard arrived and its item shows")
    run("", "no_device_view", [], ["添加一个"])
    print("without devices the no-device view shows")
    print("PASS")


main()
