#!/usr/bin/env python3
"""Fails when a source file includes a header of its own layer's level or
above (another folder's), or a system header that only the platform layers
may use.

Every folder has a rank of its own and includes only folders ranked below it.
panels, music and update are peers: none includes another; app, above them,
owns all three. skin/ holds the generated skin contract, a leaf any code
folder may include."""
import pathlib
import re
import sys

RANK = {
    "platform": 0, "dui": 1, "skin": 2, "storage": 3, "controls": 4, "device": 5,
    "sim": 6, "messages": 7, "panels": 8, "music": 9, "update": 10, "app": 11,
}
PEERS = {"panels", "music", "update"}


def include_problem(layer: str, top: str) -> str | None:
    """Why folder `layer` may not include from folder `top`; None when it may."""
    if top not in RANK or top == layer:
        return None
    if layer in PEERS and top in PEERS:
        return f"{layer} includes its peer {top}"
    if RANK[top] > RANK[layer]:
        return f"{layer} includes higher layer {top}"
    return None
# System headers and the folders allowed to include them.
RESTRICTED = [
    (re.compile(r"^<(Q[A-Za-z]*|Qt[A-Za-z]*/.*)>$"), {"platform", "dui"}, "Qt"),
    (re.compile(r"^<linux/hidraw\.h>$"), {"platform"}, "hidraw"),
    (re.compile(r"^<libudev\.h>$"), {"platform"}, "libudev"),
    (re.compile(r"^<pulse/.*>$"), {"platform"}, "PulseAudio"),
    (re.compile(r"^<alsa/.*>$"), {"platform"}, "ALSA"),
    (re.compile(r"^<dbus/.*>$"), {"platform"}, "D-Bus"),
    (re.compile(r"^<X11/.*>$"), {"platform"}, "X11"),
    (re.compile(r"^<sys/socket\.h>$|^<netinet/.*>$"), {"platform", "update"}, "sockets"),
    (re.compile(r"^<curl/.*>$"), {"update"}, "libcurl"),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"][^>"]+[>"])')


def main(root: pathlib.Path) -> int:
    problems = []
    for layer in RANK:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in {".h", ".hpp", ".cpp", ".cc"}:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                where = f"{path.relative_to(root)}:{number}"
                if target.startswith('"'):
                    top = target.strip('"').split("/", 1)[0]
                    why = include_problem(layer, top)
                    if why:
                        problems.append(f"{where}: {why}: {target}")
                    if top == "tests":
                        problems.append(f"{where}: program code includes test support: {target}")
                else:
                    for pattern, allowed, what in RESTRICTED:
                        if pattern.match(target) and layer not in allowed:
                            problems.append(f"{where}: {what} header {target} outside {sorted(allowed)}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()))
