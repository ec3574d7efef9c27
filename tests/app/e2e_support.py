"""Helpers shared by the end-to-end scripts."""
import atexit
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib


# The run's home folders: removed when the script ends well, kept (and named) when it fails.
_homes = []
_failed = False


def _note_failure():
    global _failed
    _failed = True


def fail(why):
    _note_failure()
    print("FAIL:", why)
    sys.exit(1)


def _uncaught(kind, value, trace, previous=sys.excepthook):
    _note_failure()
    previous(kind, value, trace)


def _remove_homes():
    if _failed:
        if _homes:
            print("kept for a look:", " ".join(_homes))
        return
    for home in _homes:
        shutil.rmtree(home, ignore_errors=True)


sys.excepthook = _uncaught
atexit.register(_remove_homes)


def wait_for(what, check, seconds=20.0):
    """The first true value of check(), polled every 50 ms; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def _sim_request_lines(state, device):
    """The complete lines of the simulated device's request log (a line still being written is
    left for the next read); [] before it exists."""
    try:
        with open(state + device + ".requests", "rb") as f:
            text = f.read()
    except OSError:
        return []
    return text[:text.rfind(b"\n") + 1].splitlines()


def sim_requests(state, device, since=0):
    """The requests the simulated device (e.g. "keyboard") got, from number `since` on, as dicts
    with Index, Receiver, Command, Length, Offset, Status and Data (hex): its request log in the
    state folder, one JSON object a line, numbered from 0."""
    return [json.loads(line) for line in _sim_request_lines(state, device)[since:]]


def sim_request_count(state, device):
    """How many requests the simulated device has logged: the `since` of the next one."""
    return len(_sim_request_lines(state, device))


def private_home(prefix, language=None):
    """A new home folder (mode 700) for one run, removed when the script ends well; with
    `language`, the stored settings name it."""
    home = tempfile.mkdtemp(prefix=prefix)
    _homes.append(home)
    os.chmod(home, 0o700)
    if language is not None:
        os.makedirs(home + "/config/TQ580")
        with open(home + "/config/TQ580/settings.json", "w", encoding="utf-8") as out:
            json.dump({"SOFTWARE\\TQ580": {"LANGUAGE": language}}, out)
    return home


def program_env(home, **variables):
    """The environment of a traced program whose data, settings and runtime folders are in home."""
    env = dict(os.environ, TQ580_TRACE="1", XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_RUNTIME_DIR=home)
    env.update(variables)
    return env


def start_program(program, env, home):
    """The program started with its trace written to home/trace.txt: (process, a reader of the
    trace so far)."""
    trace_path = home + "/trace.txt"
    with open(trace_path, "wb") as trace_file:
        process = subprocess.Popen([program], env=env, stderr=trace_file)
    return process, lambda: open(trace_path, encoding="utf-8", errors="replace").read()


def stop_program(process):
    """Ends the program by SIGTERM; fails when it is still running 10 s later."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("the program did not end on SIGTERM")


def screen_dpi():
    """The DPI the program gives its windows on this Xvfb screen: 144 at 1920 x 1080, else 96."""
    screen = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    return 144 if "1920x1080 pixels" in screen else 96


def dbus_call(destination, path, method, *args):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=" + destination, path, method,
                    *args], check=True, capture_output=True, timeout=10)


def start_tray_watcher(watcher):
    """The test tray watcher, started and ready for the program's icon."""
    process = subprocess.Popen([watcher], stdout=subprocess.PIPE, text=True)
    if process.stdout.readline().strip() != "ready":
        fail("the tray watcher did not start")
    return process


def tray_item(watcher):
    """(service, object path) of the tray icon the program registered with the watcher."""
    item = watcher.stdout.readline().split()
    if len(item) != 2:
        fail("the tray icon did not register")
    return item[0], item[1]


def main_window_at(dpi, seconds=20.0):
    """The shown main window once it is placed for the monitor: 1000 units wide at `dpi`."""
    width = 1000 * dpi // 96
    return wait_for("the main window placed at DPI %d" % dpi,
                    lambda: (lambda w: w if w and w[4] == width else None)(shown("MainWnd")),
                    seconds)


def window_id(name):
    """The first top-level window whose title or role (the program's class name) is `name`."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    match = re.search(r"(0x[0-9a-f]+) \"%s\":" % re.escape(name), tree)
    if match:
        return match.group(1)
    for candidate in re.findall(r"^\s+(0x[0-9a-f]+) \"", tree, re.M):
        role = subprocess.run(["xprop", "-id", candidate, "WM_WINDOW_ROLE"],
                              capture_output=True, text=True).stdout
        if role.strip().endswith('"%s"' % name):
            return candidate
    return None


def window_title(window_id):
    """The window's title as the desktop shows it."""
    name = subprocess.run(["xprop", "-id", window_id, "-notype", "_NET_WM_NAME"],
                          capture_output=True, text=True).stdout
    return name.partition("=")[2].strip().strip('"')


def window(name):
    """(id, mapped, x, y, width, height) of the first top-level window with that title or role."""
    found = window_id(name)
    if not found:
        return None
    info = subprocess.run(["xwininfo", "-id", found], capture_output=True, text=True).stdout
    fields = [re.search(label + r":\s+(-?\d+)", info)
              for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    if not all(fields):
        return None  # the window went away between the two calls
    mapped = "IsViewable" in info
    return (found, mapped) + tuple(int(field.group(1)) for field in fields)


def shown(name):
    w = window(name)
    return w if w and w[1] else None


def hidden(name):
    w = window(name)
    return w if w and not w[1] else None


class MainWindow:
    """The shown main window, used by real input in its layout units (1000 x 640 at 96 DPI)."""

    def __init__(self, seconds=30.0, settle=2.0):
        """Once the window shows, `settle` seconds pass (the connect timers read every device
        and the window takes its size for the monitor) before its place is taken."""
        wait_for("the main window to show", lambda: shown("MainWnd"), seconds)
        time.sleep(settle)
        self.id, _, self.x, self.y, width, _ = shown("MainWnd")
        self.scale = width / 1000.0
        self.dpi = round(96 * self.scale)

    def click(self, point, settle=0.6):
        subprocess.run(["xdotool", "mousemove", str(int(self.x + point[0] * self.scale)),
                        str(int(self.y + point[1] * self.scale)), "click", "1"], check=True)
        time.sleep(settle)

    def retype(self, point, text):
        """The edit at point clicked, its text (at most six characters either side of the caret)
        cleared and text typed."""
        self.click(point)
        subprocess.run(["xdotool", "key", "--repeat", "6", "BackSpace"], check=True)
        subprocess.run(["xdotool", "key", "--repeat", "6", "Delete"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)
        time.sleep(0.3)

    def shot(self, folder, test, what, language):
        """The window saved as folder/TEST_WHAT_DPI_LANGUAGE.png."""
        save_window(self.id, os.path.join(folder, "%s_%s_%d_%d.png" % (test, what, self.dpi,
                                                                        language)))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def window_pixels(window_id):
    """(width, height, rows of RGB bytes) of the window (or "root"), from xwd's 24/32-bit ZPixmap dump."""
    target = ["-root"] if window_id == "root" else ["-id", window_id]
    dump = subprocess.run(["xwd", "-silent"] + target, capture_output=True, check=True).stdout
    fields = struct.unpack(">25I", dump[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        fail("xwd gave %d bits per pixel" % bits_per_pixel)
    step = bits_per_pixel // 8
    pixels = dump[header_size + 12 * colours:]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        if byte_order == 0:  # B G R (X)
            rgb = bytes(b for i in range(0, len(line), step) for b in (line[i + 2], line[i + 1], line[i]))
        else:  # (X) R G B
            o = step - 3
            rgb = bytes(b for i in range(0, len(line), step) for b in (line[i + o], line[i + o + 1], line[i + o + 2]))
        rows.append(rgb)
    return width, height, rows


def save_window(window_id, path):
    """The window (or "root") written as an RGB PNG at path."""
    width, height, rows = window_pixels(window_id)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as out:
        out.write(png(width, height, rows))
    distinct = len(set(rows[height // 3][i:i + 3] for i in range(0, width * 3, 3)))
    if distinct < 4:
        fail("the window image is blank: " + path)
    print("saved", path)


def exit_from_menu(menu, program, what):
    """Clicks Exit, the last of the program menu's three items (30 units each in a 4-unit inset),
    and fails unless the program then ends with 0 within 10 s."""
    _, _, x, y, width, height = menu
    scale = height / 98.0
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(int(y + (4 + 75) * scale)),
                    "click", "1"], check=True)
    try:
        code = program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        fail(what + " did not end the program")
    if code != 0:
        fail("the program ended with %d" % code)
