"""Helpers of the end-to-end scripts that run the program under a real X11 window manager
(openbox), where the program's windows are reparented into the manager's frames: windows are
found by their role (the program's class name) among the clients, not among the root's children."""
import subprocess

from e2e_support import fail, skip, wait_for


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True).stdout


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, capture_output=True)


def prop(window_id, name):
    return run("xprop", "-id", str(window_id), name)


def search(*criteria):
    """The ids of the shown windows `xdotool search --onlyvisible` finds. The search walks the
    window tree and gives up on a window destroyed under it (a menu or picker closing): it is
    made again."""
    for _ in range(20):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", *criteria],
                              capture_output=True, text=True)
        if "BadWindow" not in done.stderr:
            return done.stdout.split()
    fail("xdotool search %s kept meeting destroyed windows" % " ".join(criteria))


def by_role(role):
    """The program's viewable client window whose role (its class name) is `role`, or None."""
    for found in search("--classname", "tq580"):
        if prop(found, "WM_WINDOW_ROLE").strip().endswith('"%s"' % role):
            return found
    return None


def start_openbox(env):
    """openbox started on the display, once it manages windows."""
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        wait_for("the window manager", lambda: "window id" in run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), 30)
    except BaseException:
        manager.kill()
        raise
    return manager
