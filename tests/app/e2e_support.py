"""Helpers shared by the end-to-end scripts."""
import atexit
import glob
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


def skip(why):
    print("SKIP:", why)
    sys.exit(77)


# The unprivileged user a test run as root starts programs as.
NOBODY = 65534

# What a sanitized build's tests set for the program; an environment built from scratch carries
# them on.
SANITIZER_VARIABLES = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS")


def sanitizer_env():
    return {name: os.environ[name] for name in SANITIZER_VARIABLES if name in os.environ}


def _suppressions_nobody_reads():
    """A suppressions file in the source tree may lie where nobody cannot read it (a clone in a
    private folder), and a sanitizer that cannot read its file ends the program: the settings
    name a readable copy instead, removed when the script ends."""
    if os.geteuid() != 0:
        return
    folder = None
    for name in SANITIZER_VARIABLES:
        options = os.environ.get(name, "").split(":")
        for index, option in enumerate(options):
            key, _, path = option.partition("=")
            if key != "suppressions" or not os.path.isfile(path):
                continue
            if folder is None:
                folder = tempfile.mkdtemp(prefix="tq580-sanitizer-")
                os.chmod(folder, 0o755)
                atexit.register(shutil.rmtree, folder, True)
            copy = os.path.join(folder, name.lower() + ".supp")
            shutil.copyfile(path, copy)
            os.chmod(copy, 0o644)
            options[index] = "suppressions=" + copy
        if name in os.environ:
            os.environ[name] = ":".join(options)


_suppressions_nobody_reads()


def as_nobody(program):
    """(command prefix, program) that start a copy of the program as nobody (uid and gid 65534).
    The build folder may lie where nobody cannot enter (a clone under /root): the copy, with
    its data beside it (skin/, DefaultData/, Font/), is in a temporary folder nobody can read,
    removed when the script ends. Skips (77) without setpriv or when nobody cannot start even
    the copy."""
    if not shutil.which("setpriv"):
        skip("running as root without setpriv to become an unprivileged user")
    drop = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--"]
    folder = tempfile.mkdtemp(prefix="tq580-program-")
    atexit.register(shutil.rmtree, folder, True)
    built = os.path.dirname(os.path.abspath(program))
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copyfile(program, copy)
    for data in ("skin", "DefaultData", "Font"):
        if os.path.isdir(os.path.join(built, data)):
            shutil.copytree(os.path.join(built, data), os.path.join(folder, data), symlinks=True)
    # Readable whatever the umask the build ran under; links keep their targets' modes.
    for root, folders, names in os.walk(folder):
        os.chmod(root, 0o755)
        for name in names:
            if not os.path.islink(os.path.join(root, name)):
                os.chmod(os.path.join(root, name), 0o644)
    os.chmod(copy, 0o755)
    reach = subprocess.run(drop + ["test", "-x", copy, "-a", "-r", folder + "/skin/res.xml"])
    if reach.returncode != 0:
        skip("nobody (uid %d) cannot start the program even from %s" % (NOBODY, folder))
    return drop, copy


def becomes(check, seconds, poll=0.05):
    """Whether check() becomes true within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(poll)
    return False


def wait_for(what, check, seconds=20.0, poll=0.05, detail=None):
    """The first true value of check(), polled every `poll` seconds; fails after `seconds`
    (saying detail() too, when given)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(poll)
    fail("timed out waiting for " + what + (": " + detail() if detail else ""))


def settles(what, grab, quiet=0.3, seconds=20.0):
    """grab()'s value once it is the same as `quiet` seconds before: a picture drawn and done
    (for what says nothing when it has finished drawing)."""
    last = [None]

    def same():
        value = grab()
        if value == last[0]:
            return value
        last[0] = value
        return None
    return wait_for(what + " to settle", same, seconds, poll=quiet)


def load_json(path):
    """The JSON document in the file, or None while it is missing or not (yet) whole."""
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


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


def device_connected(state, device):
    """Whether the program has finished connecting to the simulated device: the connection ends
    by reading its parameter block (command 5). A profile applied before that finds no key table
    read from the device and sends none."""
    return any(r["Command"] == 5 for r in sim_requests(state, device))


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


# Where the program last started writes its windows' layouts (see program_env).
_layout_folder = None


def program_env(home, **variables):
    """The environment of a traced program whose data, settings, state and runtime folders are
    in home, so simulated devices start from their factory state unless a test gives them a
    state folder. Its windows write where their controls are to home/layout, for control() and
    click()."""
    global _layout_folder
    _layout_folder = home + "/layout"
    os.makedirs(_layout_folder, exist_ok=True)
    env = dict(os.environ, TQ580_TRACE="1", XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_STATE_HOME=home + "/state",
               XDG_RUNTIME_DIR=home, TQ580_TRACE_LAYOUT=_layout_folder)
    env.update(variables)
    return env


def layouts(window="MainWnd"):
    """[(X window id, (width, height), {control name: [[left, top, right, bottom, enabled,
    selected], ...]})] of the program's windows of that class, newest first, as each last
    painted: visible controls in window pixels. An unnamed control is "PARENT#INDEX" (a
    drop-down list's entries: "#0", "#1", ..., a list's rows "LIST#2#0", ...)."""
    found = []
    # The newest window first (X gives ids in order): a submenu before the menu it came from.
    paths = glob.glob("%s/%s.*.json" % (_layout_folder, window))
    for path in sorted(paths, key=lambda path: -int(path.split(".")[-2], 16)):
        try:
            with open(path, encoding="utf-8") as f:
                painted = json.load(f)
            found.append(("0x" + path.split(".")[-2], tuple(painted["size"]), painted["controls"]))
        except (OSError, ValueError, KeyError):
            pass  # the window went away
    return found


def texts(window="MainWnd"):
    """{control name: [[text, hint], ...]} of the newest shown window of that class as it last
    painted (a hint: tooltip, tooltip title and text, an edit's hint, one per line), {} before
    one painted."""
    paths = glob.glob("%s/%s.*.json" % (_layout_folder, window))
    for path in sorted(paths, key=lambda path: -int(path.split(".")[-2], 16)):
        painted = load_json(path)
        if painted is not None and _placed("0x" + path.split(".")[-2]):
            return painted.get("texts", {})
    return {}


def layout(window="MainWnd"):
    """The controls of the newest shown window of that class, {} before one painted (a killed
    program's windows left their files)."""
    for window_id, _, controls in layouts(window):
        if _placed(window_id):
            return controls
    return {}


def _placed(window_id):
    """(x, y, width, height) of the viewable X window on the screen, else None."""
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True).stdout
    if "IsViewable" not in info:
        return None
    fields = [re.search(label + r":\s+(-?\d+)", info)
              for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    return tuple(int(field.group(1)) for field in fields) if all(fields) else None


def control_rect(name, window="MainWnd", index=0, seconds=20.0, enabled=True):
    """(left, top, right, bottom) on the screen of the index-th visible control called name in a
    shown window of that class, once it shows (and, unless enabled is False, takes input) in a
    paint of the window at its present size."""
    def found():
        for window_id, size, controls in layouts(window):
            rects = controls.get(name, [])
            if len(rects) <= index:
                continue
            left, top, right, bottom, usable = rects[index][:5]
            if enabled and not usable:
                continue
            placed = _placed(window_id)
            if placed and placed[2:] == size:
                x, y = placed[:2]
                return (x + left, y + top, x + right, y + bottom)
        return None

    def seen():
        return "; ".join("%s %s: %s" % (window_id, size, name in controls and controls[name])
                         for window_id, size, controls in layouts(window)) or "no window painted"
    return wait_for("%s's %s #%d" % (window, name, index), found, seconds, detail=seen)


def control(name, window="MainWnd", index=0, at=(0.5, 0.5), seconds=20.0, enabled=True):
    """The screen point at fractions `at` of the control's width and height (its centre)."""
    left, top, right, bottom = control_rect(name, window, index, seconds, enabled)
    return (int(left + (right - left) * at[0]), int(top + (bottom - top) * at[1]))


def click(name, window="MainWnd", index=0, at=(0.5, 0.5), button=1, seconds=20.0, enabled=True,
          times=1):
    """A real click (xdotool; `times` 2 a double click) on the control, once it shows (and,
    unless enabled is False, takes input)."""
    x, y = control(name, window, index, at, seconds, enabled)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(times),
                    "--delay", "80", str(button)], check=True)


def wheel(name, up=0, down=0, window="MainWnd"):
    """The wheel turned over the control: `up` notches, then `down`; the pointer then leaves it
    (onto the window's bottom right corner), so no hover lingers."""
    x, y = control(name, window)
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    for button, notches in (("4", up), ("5", down)):
        if notches:
            subprocess.run(["xdotool", "click", "--repeat", str(notches), "--delay", "40", button],
                           check=True)
    placed = shown(window)
    subprocess.run(["xdotool", "mousemove", str(placed[2] + placed[4] - 2),
                    str(placed[3] + placed[5] - 2)], check=True)


def focused():
    """The X window that has the keyboard focus, as a number."""
    done = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True)
    return int(done.stdout.strip() or 0)


def selected(name, window="MainWnd", index=0):
    """Whether the option or check box shows as selected (ticked) in the window's last paint."""
    rects = layout(window).get(name, [])
    return len(rects) > index and rects[index][5] == 1


def shows(name, window="MainWnd", seconds=20.0):
    """Waits until the control is visible in the window (a page or tab shown)."""
    control_rect(name, window, 0, seconds, enabled=False)


# The device bar's order of the simulated devices, and the page each item shows.
DEVICE_PAGES = {"mouse": "mouse_device_page", "keyboard": "keyboard_device_page",
                "mousepad": "mousepad_device_page", "headset": "hs6533_device_page"}


def devices_shown(count=len(DEVICE_PAGES), seconds=30.0):
    """Waits until the device bar shows `count` devices (every simulated one unless told)."""
    wait_for("%d devices in the device bar" % count,
             lambda: len(layout().get("device_select", [])) >= count, seconds)


def click_device(kind, present=tuple(DEVICE_PAGES), seconds=30.0):
    """The device's item in the device bar clicked once the `present` devices (every simulated
    one unless told) are there; waits for its page."""
    order = [device for device in DEVICE_PAGES if device in present]
    devices_shown(len(order), seconds)
    click("device_select", index=order.index(kind))
    shows(DEVICE_PAGES[kind])


def pick_entry(combo, item, window="MainWnd"):
    """The combo clicked, and its drop-down's entry number `item` (among all its entries)."""
    click(combo, window)
    click("#%d" % item, "ComboWnd")
    wait_for("the drop-down to close", lambda: not shown("ComboWnd"))


def stays(what, check, seconds, detail=None):
    """Fails with `what` (and detail()) unless check() holds throughout the next `seconds`:
    what must not happen cannot be waited for."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not check():
            fail(what + (": " + detail() if detail else ""))
        time.sleep(0.05)


def start_program(program, env, home, command=None):
    """The program (or `command`) started with its trace written to home/trace.txt, owned as
    home is: (process, a reader of the trace so far)."""
    trace_path = home + "/trace.txt"
    with open(trace_path, "wb") as trace_file:
        os.chown(trace_path, os.stat(home).st_uid, os.stat(home).st_gid)
        process = subprocess.Popen(command or [program], env=env, stderr=trace_file)
    return process, lambda: open(trace_path, encoding="utf-8", errors="replace").read()


def nobody_command(home, program):
    """The command that starts the program as nobody in `home`, which it then owns (as root a
    mode of 000 reads all the same)."""
    for folder, folders, names in os.walk(home):
        for entry in [folder] + [os.path.join(folder, n) for n in folders + names]:
            os.lchown(entry, NOBODY, NOBODY)
    prefix, copy = as_nobody(program)
    return prefix + [copy]


def ended(program, timeout, what, status=0):
    """Fails unless the program ends within timeout seconds with status, `what` having asked it
    to end."""
    try:
        code = program.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        fail(what + " did not end the program")
    if code != status:
        fail("the program ended with %d, not %d" % (code, status))


def resident_mib(process):
    """The process's resident memory in MiB, or None once it has ended."""
    try:
        with open("/proc/%d/status" % process.pid, encoding="ascii") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def end_process(process):
    """A helper process ended if it still runs: SIGTERM, then SIGKILL after 10 s."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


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
    """The shown main window, used by real input on its controls found by name."""

    def __init__(self, seconds=30.0):
        self.id, _, _, _, width, _ = wait_for("the main window to show", lambda: shown("MainWnd"),
                                              seconds)
        self.dpi = round(96 * width / 1000.0)

    def click(self, name, index=0, at=(0.5, 0.5)):
        click(name, index=index, at=at)

    def retype(self, name, text, index=0):
        """The edit clicked, its text (at most six characters either side of the caret) cleared
        and text typed."""
        self.click(name, index)
        subprocess.run(["xdotool", "key", "--repeat", "6", "BackSpace"], check=True)
        subprocess.run(["xdotool", "key", "--repeat", "6", "Delete"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)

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
    """Clicks the shown program menu's Exit, and fails unless the program then ends with 0
    within 10 s."""
    click("exit", "DuiMenuWnd")
    ended(program, 10, what)
