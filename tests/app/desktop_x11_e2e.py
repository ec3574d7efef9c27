#!/usr/bin/env python3
"""The built program on X11 under a real window manager (openbox) and a real status-notifier
tray (xfce4-panel's), with simulated devices:
- the tray shows the icon, and its right click opens the program's menu, drawn by the panel
  from the menu the program exports on the bus;
- Alt+F4 on About closes About, and the program runs on;
- a quick click on the title bar (press and release back to back) leaves the window where it
  was, and a drag still moves it;
- the message box is a dialog transient for the main window, above it, and a click on the
  blocked main window leaves the box on top;
- with the tray gone while the window was hidden, the window comes back; shown again it takes
  the keyboard: typing into the profile name edit changes it;
- Exit in the tray's menu ends the program with 0.
Exits 77 where openbox or xfce4-panel are not installed.

Usage (under xvfb_run.sh and dbus-run-session): desktop_x11_e2e.py TQ580 SCREENSHOT_FOLDER"""
import json
import os
import shutil
import subprocess
import sys

from e2e_support import (becomes, click, click_device, control, control_rect, end_process, ended,
                         fail, layout, private_home, program_env, save_window, settles, skip,
                         start_program, stays, wait_for, window_pixels)
from x11_desktop import by_role, prop, run, search, start_openbox, xdotool

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
PANEL_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
"""


def geometry(window_id):
    info = run("xwininfo", "-id", str(window_id))
    value = lambda label: int(info.split(label + ":")[1].split()[0])
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height"))


def caption():
    """A screen point on the main window's title bar away from its controls: midway between the
    light status and the battery strips, level with the window buttons."""
    left, right = control_rect("control_light_status")[2], control_rect("device_power_switch")[0]
    _, top, _, bottom = control_rect("closebtn")
    return (left + right) // 2, (top + bottom) // 2


def popup_menus():
    """The panel's shown popup menus: [(id, x, y, width, height)]."""
    menus = []
    # The panel runs its tray in a wrapper process of its own.
    for found in search("--class", "wrapper|xfce4-panel"):
        kind = prop(found, "_NET_WM_WINDOW_TYPE")
        if "POPUP_MENU" in kind or "DROPDOWN_MENU" in kind:
            menus.append((found,) + geometry(found))
    return menus


def start_panel(env):
    panel = subprocess.Popen(["xfce4-panel"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    wait_for("the panel's tray on the bus", lambda: "boolean true" in run(
        "dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
        "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
        "string:org.kde.StatusNotifierWatcher", "string:IsStatusNotifierHostRegistered"), 30)
    return panel


def panel_window():
    best = None
    for found in search("--class", "xfce4-panel"):
        x, y, width, height = geometry(found)
        if width >= 1000 and (best is None or height < best[4]):
            best = (found, x, y, width, height)
    return best


def panel_pixels(window_id):
    """window_pixels() of the panel, or None while the panel cannot be read: the X server refuses
    a window that reaches out of the screen, as the panel may while it makes room for an icon."""
    try:
        return window_pixels(window_id)
    except subprocess.CalledProcessError:
        return None


def icon_in_panel(before, panel):
    """The centre (screen) of the pixels of the panel that changed since `before`."""
    pixels = panel_pixels(panel[0])
    if pixels is None:
        return None
    _, px, py, _, _ = panel
    width, height, rows = pixels
    changed = [(x, y) for y in range(min(height, len(before))) for x in range(width)
               if rows[y][x * 3:x * 3 + 3] != before[y][x * 3:x * 3 + 3]]
    if not changed:
        return None
    xs, ys = [c[0] for c in changed], [c[1] for c in changed]
    return px + (min(xs) + max(xs)) // 2, py + (min(ys) + max(ys)) // 2


def open_tray_menu(icon, trace):
    """The icon's menu, opened by a right click on the icon. A click the panel takes before it
    has the icon's menu opens the panel's own menu instead (the program is not asked for its
    menu): that one is closed and the click made again."""
    asks = lambda: trace().count("the tray opens the icon's menu")
    for _ in range(3):
        opened = asks()
        xdotool("mousemove", *icon, "click", 3)
        menu = wait_for("the tray's menu", lambda: (popup_menus() or [None])[0], 10)
        if becomes(lambda: asks() > opened, 5):
            return menu
        xdotool("key", "Escape")
        wait_for("the panel's own menu to close", lambda: not popup_menus(), 10)
    fail("three right clicks on the icon opened the panel's own menu, not the icon's")


def choose(menu, index, count=3):
    """Clicks entry `index` of a menu of `count` entries."""
    _, x, y, width, height = menu
    # The menu takes a click only once the pointer has entered the entry.
    target = (x + width // 2, y + height * (2 * index + 1) // (2 * count))
    unlit = window_pixels(menu[0])[2]
    xdotool("mousemove", target[0] + 5, target[1])
    xdotool("mousemove", *target)
    wait_for("the menu's entry %d lit under the pointer" % index,
             lambda: window_pixels(menu[0])[2] != unlit, 10)
    xdotool("click", 1)


def profile_names(home):
    """The keyboard's stored profile names; [] while its list is missing or being written."""
    try:
        with open(home + "/data/TQ580/keyboard/ProfileList.ini", encoding="utf-8") as f:
            return [entry.get("profilename") for entry in json.load(f).get("profilelist", [])]
    except (OSError, ValueError):
        return []


def main():
    for tool in ("openbox", "xfce4-panel", "xdotool"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    home = private_home("tq580-desktop-x11-e2e-", 1033)
    channel = os.path.join(home, "config", "xfce4", "xfconf", "xfce-perchannel-xml")
    os.makedirs(channel)
    with open(os.path.join(channel, "xfce4-panel.xml"), "w") as out:
        out.write(PANEL_CONFIG)
    desktop_env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                       XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                       NO_AT_BRIDGE="1")
    # The panel's settings daemon starts from the bus: it reads this home's settings.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                    "/org/freedesktop/DBus", "org.freedesktop.DBus.UpdateActivationEnvironment",
                    "dict:string:string:HOME,%s,XDG_CONFIG_HOME,%s/config,NO_AT_BRIDGE,1"
                    % (home, home)], check=True, capture_output=True)
    helpers = []
    program = None
    try:
        helpers.append(start_openbox(desktop_env))
        panel = start_panel(desktop_env)
        panel_box = wait_for("the panel", panel_window, 30)
        empty_panel = settles("the empty panel",
                              lambda: (panel_pixels(panel_box[0]) or [None] * 3)[2])

        program, trace = start_program(PROGRAM, program_env(home, TQ580_SIMULATE="all"), home)
        main_id = wait_for("the main window", lambda: by_role("MainWnd"), 30)
        wait_for("the tray to show the icon", lambda: "a tray host appeared" in trace(), 30)
        # The panel is looked up on each try: it may map its window anew for the icon.
        icon = wait_for("the icon in the panel",
                        lambda: icon_in_panel(empty_panel, panel_window() or panel_box), 10)
        wait_for("the tray to read the icon's menu", lambda: "reads the icon's menu" in trace(), 20)
        print("the tray shows the icon at", icon)

        # The tray's own menu, from the menu the program exports.
        menu = open_tray_menu(icon, trace)
        save_window("root", os.path.join(SHOTS, "desktop_x11_tray_menu.png"))
        print("right click on the icon opened the panel's menu", menu[1:])
        # Its second entry is About; Alt+F4 there closes About alone.
        choose(menu, 1)
        about = wait_for("About", lambda: by_role("AboutWnd"), 10)
        xdotool("windowactivate", "--sync", about)
        xdotool("key", "alt+F4")
        wait_for("About to close", lambda: not by_role("AboutWnd"), 10)
        if program.poll() is not None:
            fail("Alt+F4 on About ended the program")
        if not by_role("MainWnd"):
            fail("Alt+F4 on About took the main window away")
        print("Alt+F4 on About closed About and the program runs on")

        # The message box is the main window's dialog, and stays above it.
        click_device("keyboard")
        click("profile_fun_spread_btn")  # the profile commands
        # A second profile (confirmed in its prompt), so the first can be deleted.
        click("device_add_btn")
        click("confirm_btn", "MsgWnd")
        wait_for("the add's prompt to close", lambda: not by_role("MsgWnd"), 10)
        wait_for("a second profile", lambda: len(profile_names(home)) == 2)
        click("device_sub_btn")
        box = wait_for("the message box", lambda: by_role("MsgWnd"), 10)
        transient = prop(box, "WM_TRANSIENT_FOR")
        if "%#x" % int(main_id) not in transient:
            fail("the message box is not transient for the main window: " + transient)
        if "DIALOG" not in prop(box, "_NET_WM_WINDOW_TYPE"):
            fail("the message box is no dialog: " + prop(box, "_NET_WM_WINDOW_TYPE"))
        # On the blocked main window, beside the box (which lies over the window's middle).
        xdotool("mousemove", *control("lighteffect_layout"), "click", 1)

        def box_on_top():
            stacking = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
            order = [int(w, 16) for w in stacking.split("#")[-1].replace(",", " ").split()]
            return order.index(int(box)) > order.index(int(main_id))
        # A raise or a focus change would follow the click within this bound.
        stays("a click on the main window raised it over its message box", box_on_top, 0.5)
        if int(run("xdotool", "getactivewindow").strip() or 0) != int(box):
            fail("a click on the blocked main window left its message box without the focus")
        print("the message box is a dialog transient for the main window and stays on top")
        click("confirm_btn", "MsgWnd")
        wait_for("the message box to close", lambda: not by_role("MsgWnd"), 10)
        wait_for("the delete", lambda: len(profile_names(home)) == 1)

        # Quick clicks on the title bar never start a move.
        xdotool("windowactivate", "--sync", main_id)
        before = geometry(main_id)
        still = lambda: geometry(main_id) == before
        moved_by_click = lambda: "%s -> %s" % (before, geometry(main_id))
        for _ in range(5):
            x, y = caption()
            xdotool("mousemove", x, y, "mousedown", 1, "mouseup", 1)
            xdotool("mousemove", x + 240, y + 160)
            # A move that started would follow the pointer within these bounds.
            stays("a quick click on the title bar moved the window", still, 0.4, moved_by_click)
            xdotool("mousemove", x + 40, y + 300)
            stays("a quick click on the title bar moved the window", still, 0.2, moved_by_click)
        print("5 quick title-bar clicks left the window at", before[:2])
        x, y = caption()
        xdotool("mousemove", x, y, "mousedown", 1)
        for step in range(1, 11):
            xdotool("mousemove", x - 12 * step, y + 8 * step)
        xdotool("mouseup", 1)
        moved = wait_for("the drag to move the window", lambda: (
            lambda g: g if g[:2] != before[:2] else None)(geometry(main_id)), 10)
        print("a drag on the title bar moved the window to", moved[:2])

        # The tray goes while the window is hidden: it comes back and takes the keyboard again.
        click("closebtn")
        wait_for("the close button to hide the window", lambda: not by_role("MainWnd"), 10)
        panel.terminate()
        panel.wait(timeout=20)
        wait_for("the program to see the tray go", lambda: "tray: no tray host" in trace().split(
            "a tray host appeared")[-1], 20)
        wait_for("the window to come back", lambda: "Iconic" in prop(main_id, "WM_STATE")
                 or by_role("MainWnd"), 10)
        xdotool("windowactivate", "--sync", main_id)
        wait_for("the main window active", lambda: run("xdotool", "getactivewindow").strip()
                 == str(main_id), 10)
        hints = prop(main_id, "WM_HINTS")
        if "accepts input or input focus: True" not in hints:
            fail("the window shown again refuses the keyboard: " + hints)
        print("shown again after the tray went, the window is active and accepts input")
        def edit_pixels():
            _, _, rows = window_pixels(main_id)
            left, top, right, bottom = layout()["device_profile_name_edit"][0][:4]
            return [row[left * 3:right * 3] for row in rows[top:bottom]]
        click("device_profile_name_edit")
        xdotool("key", "--delay", "60", "End", "BackSpace")
        typed_before = edit_pixels()
        xdotool("type", "--delay", "80", "X")
        wait_for("the typed text in the name edit", lambda: edit_pixels() != typed_before, 10)
        save_window(main_id, os.path.join(SHOTS, "desktop_x11_back_typed.png"))
        print("typing into the profile name edit changed it")

        # A tray that comes back gets the icon; Exit in its menu ends the program.
        panel = start_panel(desktop_env)
        helpers.append(panel)
        panel_box = wait_for("the panel", panel_window, 30)
        wait_for("the tray to show the icon again",
                 lambda: trace().count("a tray host appeared") >= 2, 30)
        wait_for("the tray to read the icon's menu again",
                 lambda: trace().count("reads the icon's menu") >= 2, 20)
        menu = open_tray_menu(icon, trace)
        choose(menu, 2)
        ended(program, 15, "Exit in the tray's menu")
        print("Exit in the tray's menu ended the program with 0")
    finally:
        if program and program.poll() is None:
            program.kill()
        for helper in helpers:
            end_process(helper)
    print("PASS")


if __name__ == "__main__":
    main()
