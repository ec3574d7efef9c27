#!/usr/bin/env python3
"""Screenshots of the running program, taken on a private X server (Xvfb) with
simulated devices, a private session bus and a private home.

    tools/screenshots.py PROGRAM OUT_FOLDER [--screen WxH] [--language ID] [SHOT...]

SHOT is one of: main (the window as it starts, every device), keyboard, mouse
(the key page of each), about, nodevice (no device connected). Without SHOT the
set shown in the README is made: main, keyboard and mouse at 1920x1080, where
the program draws at DPI 144. --language takes a language id of
DefaultData/Language.config (1033 English unless given). Files are written as
OUT_FOLDER/<shot>.png (with --prefix, <prefix><shot>.png)."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "app"))
from e2e_support import save_window, shown, wait_for  # noqa: E402

# Places in the main window's layout units (1000 x 640 at DPI 96).
DEVICE_ITEMS = {"mouse": (72, 78), "keyboard": (248, 78)}
KEY_TAB = {"mouse": (178, 165), "keyboard": (178, 165)}
TITLE_LOGO = (28, 24)
SHOTS = ("main", "keyboard", "mouse", "about", "nodevice")


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], check=True)


def inner(args):
    """Runs on the private X server: one program per shot, each in a fresh home."""
    os.makedirs(args.out, exist_ok=True)
    for shot in args.shots:
        home = tempfile.mkdtemp(prefix="tq580-shots-")
        os.chmod(home, 0o700)
        os.makedirs(home + "/config/TQ580")
        with open(home + "/config/TQ580/settings.json", "w", encoding="utf-8") as out:
            json.dump({"SOFTWARE\\TQ580": {"LANGUAGE": args.language}}, out)
        env = dict(os.environ, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
                   XDG_STATE_HOME=home + "/state",
                   XDG_RUNTIME_DIR=home, TQ580_SIM_STATE=home + "/sim/")
        env.pop("TQ580_SIMULATE", None)
        if shot != "nodevice":
            env["TQ580_SIMULATE"] = "all"
        with open(home + "/trace.txt", "wb") as trace:
            program = subprocess.Popen([args.program], env=env, stderr=trace)
        try:
            wait_for("the main window", lambda: shown("MainWnd"), 30.0)
            time.sleep(3.0)  # the devices connect and the window is placed
            window, _, x, y, width, _ = shown("MainWnd")
            scale = width / 1000.0
            at = lambda point: (x + point[0] * scale, y + point[1] * scale)
            target = window
            if shot in ("keyboard", "mouse"):
                click(*at(DEVICE_ITEMS[shot]))
                time.sleep(0.8)
                click(*at(KEY_TAB[shot]))
                time.sleep(0.8)
            elif shot == "about":
                click(*at(TITLE_LOGO))
                menu = wait_for("the program menu", lambda: shown("DuiMenuWnd"))
                _, _, mx, my, mwidth, mheight = menu
                # About is the menu's second item of three.
                click(mx + mwidth // 2, my + mheight // 2)
                target = wait_for("the About window", lambda: shown("AboutWnd"))[0]
                time.sleep(0.8)
            subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)
            time.sleep(0.5)
            save_window(target, os.path.join(args.out, args.prefix + shot + ".png"))
        finally:
            program.terminate()
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("out")
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("--language", type=int, default=1033)
    parser.add_argument("--prefix", default="")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("shots", nargs="*", metavar="SHOT", default=[])
    args = parser.parse_intermixed_args()
    for shot in args.shots:
        if shot not in SHOTS:
            parser.error("no such shot: " + shot)
    args.shots = list(args.shots) or ["main", "keyboard", "mouse"]
    args.program = os.path.abspath(args.program)
    args.out = os.path.abspath(args.out)
    if args.inner:
        inner(args)
        return
    command = [os.path.join(HERE, "xvfb_run.sh"), "-s", "-screen 0 %sx24" % args.screen,
               "dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--inner",
               "--language", str(args.language), "--prefix", args.prefix, args.program, args.out]
    sys.exit(subprocess.run(command + args.shots).returncode)


if __name__ == "__main__":
    main()
