#!/usr/bin/env python3
"""The message box on Wayland under a headless wlroots compositor (sway): with a modal box open,
a click on the main window it blocks brings the box forward (focused and above the main window,
as sway's tree tells), again after a second click, and the box still answers its buttons.
Exits 77 with the reason where the compositor cannot run.

Usage: message_box_wayland_e2e.py TQ580 SCREENSHOT_FOLDER"""
import json
import shutil
import sys

from desktop_wayland_e2e import DESKTOP, SCREEN, Session, controls, skip
from e2e_support import becomes, device_connected, fail, stays, wait_for
from wayland_pointer import WaylandPointer

PROGRAM = sys.argv[1]


def windows(session):
    """The program's shown windows in sway's stacking order, bottom first:
    [{"name", "focused", "rect"}]."""
    found = []

    def walk(node):
        if node.get("pid") and node.get("visible"):
            found.append({key: node.get(key) for key in ("name", "focused", "rect")})
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)
    walk(json.loads(session.run("swaymsg", "-s", session.ipc, "-t", "get_tree")))
    return found


def main():
    for tool in ("sway", "swaymsg"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    session = Session()
    try:
        state = session.folder + "/state/"
        layout = session.start_program("state", TQ580_SIM_STATE=state)

        main_rect = wait_for("the main window", lambda: session.tree_window("TQ580"), 30)
        pointer = WaylandPointer(session.folder + "/wayland-1", *SCREEN)

        def centre(name, window="MainWnd", origin=None):
            """The control's centre on the output, once its window painted it taking input."""
            rects = wait_for("%s's %s" % (window, name), lambda: [
                rect for rect in controls(layout, window).get(name, []) if rect[4]])
            x0, y0, x1, y1 = rects[0][:4]
            origin = origin or main_rect
            return origin["x"] + (x0 + x1) // 2, origin["y"] + (y0 + y1) // 2

        pointer.click(*centre("device_select"))
        wait_for("the keyboard's page", lambda: "keyboard_device_page" in controls(layout))
        # The profile commands wait for the keyboard's connection to end.
        wait_for("the keyboard connected", lambda: device_connected(state, "keyboard"), 30)
        # The page may still move its controls as it fills: a click that missed the profile
        # commands' button (their buttons still hidden) is made again where it is now.
        for _ in range(3):
            pointer.click(*centre("profile_fun_spread_btn"))
            if becomes(lambda: any(rect[4] for rect in controls(layout).get("device_add_btn", [])),
                       3):
                break
        pointer.click(*centre("device_add_btn"))

        def box(shown=None):
            shown = windows(session) if shown is None else shown
            shown = [w for w in shown if w["name"] != "TQ580"]
            return shown[0] if len(shown) == 1 else None
        opened = wait_for("the add's message box", box, 10)
        wait_for("the message box focused", lambda: (box() or {}).get("focused"), 10)
        print("the message box %r opened, focused" % opened["name"])

        def forward():
            """The box is focused and stacked above the main window, read from one tree (the
            box is hidden and shown again while it is brought forward)."""
            shown = windows(session)
            order = [w["name"] for w in shown]
            found = box(shown)
            return (found and found["focused"] and "TQ580" in order
                    and order.index(found["name"]) > order.index("TQ580"))

        def where():
            return json.dumps(windows(session))
        # On the blocked main window, beside the box (which lies over the window's middle).
        for attempt in (1, 2):
            pointer.click(*centre("device_select"))
            wait_for("click %d on the main window to bring the box forward" % attempt, forward,
                     5, detail=where)
            # The main window would take the focus back within this bound.
            stays("the main window came over its message box", forward, 0.5, where)
            print("click %d on the blocked main window: the box is focused and on top" % attempt)

        # Shown anew, the box is drawn whole: no pixel of it shows the desktop.
        found = box()
        rect = found["rect"]
        _, _, rows = session.screenshot("message_box_forward")
        through = sum(rows[y][x * 3:x * 3 + 3] == DESKTOP
                      for y in range(rect["y"], rect["y"] + rect["height"])
                      for x in range(rect["x"], rect["x"] + rect["width"]))
        if through:
            fail("%d pixels of the message box show the desktop" % through)
        pointer.click(*centre("confirm_btn", "MsgWnd", rect))
        wait_for("the box to close on its confirm button", lambda: not box(), 10)
        wait_for("the main window focused again", lambda: any(
            w["focused"] for w in windows(session) if w["name"] == "TQ580"), 10, detail=where)
        if session.program.poll() is not None:
            fail("the program ended")
        print("the box answered its confirm button and the main window has the focus again")
        pointer.close()
    finally:
        session.close()
    print("PASS")


if __name__ == "__main__":
    main()
