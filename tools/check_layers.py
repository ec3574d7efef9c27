#!/usr/bin/env python3
"""Fails when a source file includes a header of its own layer's level or
above (another folder's), or a system header that only the platform layers
may use.

Every folder has a rank of its own and includes only folders ranked below it.
panels, music and update are peers: none includes another; app, above them,
owns all three. skin/ holds the generated skin contract, a leaf any code
folder may include. packaging/ generates the installed files from the device
tables; bench/ is no part of the program: it measures everything, with the
tests' support code and any system header.

An include is ranked by the file it names, found as the compiler finds it:
a quoted one beside the including file first, then either kind in the include
folders of the build (the project root, and with --build the folders its
compile_commands.json gives). One that is found nowhere yet is judged by every
place it could name. Lines continued with a backslash are joined first, as the
compiler joins them.

  check_layers.py [--build BUILD_FOLDER] SOURCE_ROOT"""
import argparse
import json
import os
import pathlib
import re
import shlex
import sys

RANK = {
    "platform": 0, "dui": 1, "skin": 2, "storage": 3, "controls": 4, "device": 5,
    "packaging": 6, "sim": 7, "messages": 8, "panels": 9, "music": 10, "update": 11,
    "app": 12, "bench": 13,
}
PEERS = {"panels", "music", "update"}
# Folders outside the program: test support and every system header allowed.
NOT_PROGRAM = {"bench"}
# Folders that only the named program folders (and those outside the program) include.
RESERVED = {"sim": {"app"}}


def include_problem(layer: str, top: str) -> str | None:
    """Why folder `layer` may not include from folder `top`; None when it may."""
    if top == "tests" and layer not in NOT_PROGRAM:
        return "program code includes test support"
    if top not in RANK or top == layer:
        return None
    if top in RESERVED and layer not in RESERVED[top] | NOT_PROGRAM:
        return f"{layer} includes {top}, which only {', '.join(sorted(RESERVED[top]))} and the tests use"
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
SEARCH_OPTIONS = ("-iquote", "-I", "-isystem", "-idirafter")


def build_include_folders(build: pathlib.Path) -> list[pathlib.Path]:
    """The include folders of every compile command of the build, in first-seen order."""
    try:
        commands = json.loads((build / "compile_commands.json").read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        sys.exit(f"check_layers: cannot read the build's compile commands: {error}")
    folders: dict[pathlib.Path, None] = {}
    for entry in commands if isinstance(commands, list) else []:
        if not isinstance(entry, dict):
            continue
        words = entry.get("arguments") or shlex.split(entry.get("command", ""))
        base = pathlib.Path(entry.get("directory", "."))
        for index, word in enumerate(words):
            for option in SEARCH_OPTIONS:
                if word == option and index + 1 < len(words):
                    folders.setdefault(base / words[index + 1])
                elif word.startswith(option) and len(word) > len(option):
                    folders.setdefault(base / word[len(option):])
    return list(folders)


def logical_lines(text: str):
    """(first physical line number, line) with backslash-newline pairs removed."""
    number, pending = 1, ""
    for index, line in enumerate(text.splitlines(), 1):
        if not pending:
            number = index
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        yield number, pending + line
        pending = ""
    if pending:
        yield number, pending


def included_folders(root: pathlib.Path, path: pathlib.Path, target: str,
                     include_folders: list[pathlib.Path]) -> list[str]:
    """The top folders below root of the file an include names: the one the
    compiler would open, or every candidate when none exists. Only a quoted
    include looks beside the including file."""
    name = target[1:-1]
    searched = [path.parent, *include_folders] if target.startswith('"') else include_folders
    candidates = [pathlib.Path(os.path.normpath(folder / name)) for folder in searched]
    found = next((candidate for candidate in candidates if candidate.is_file()), None)
    tops = []
    for candidate in [found] if found else candidates:
        try:
            relative = candidate.relative_to(root)
        except ValueError:
            continue  # outside the project: a system or generated header
        if len(relative.parts) > 1 and relative.parts[0] not in tops:
            tops.append(relative.parts[0])
    return tops


def main(root: pathlib.Path, include_folders: list[pathlib.Path]) -> int:
    problems = []
    for layer in RANK:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in {".h", ".hpp", ".cpp", ".cc"}:
                continue
            for number, line in logical_lines(path.read_text(encoding="utf-8")):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                where = f"{path.relative_to(root)}:{number}"
                for top in included_folders(root, path, target, include_folders):
                    why = include_problem(layer, top)
                    if why:
                        problems.append(f"{where}: {why}: {target}")
                if target.startswith("<") and layer not in NOT_PROGRAM:
                    for pattern, allowed, what in RESTRICTED:
                        if pattern.match(target) and layer not in allowed:
                            problems.append(f"{where}: {what} header {target} outside {sorted(allowed)}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Checks which folder includes which.")
    parser.add_argument("root", nargs="?", default=".", type=pathlib.Path)
    parser.add_argument("--build", type=pathlib.Path,
                        help="a configured build folder whose include folders count too")
    arguments = parser.parse_args()
    source_root = pathlib.Path(os.path.normpath(arguments.root.absolute()))
    folders = [source_root]
    if arguments.build:
        folders += [folder for folder in build_include_folders(arguments.build.absolute())
                    if folder not in folders]
    sys.exit(main(source_root, folders))
