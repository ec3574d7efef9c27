#!/usr/bin/env python3
"""Each case plants one include in a small tree (with the headers it names,
where the case needs them found); the layer check must pass or name the
fault."""

import json
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
CHECKER = ROOT / "tools" / "check_layers.py"

# (name, file, included header, expected message or None when it must pass,
#  [files planted beside it], [include folders the build gives, below the tree])
CASES = [
    ("downward include", "panels/Panel.cpp", '"device/Device.h"', None),
    ("own folder", "music/Step.cpp", '"music/Capture.h"', None),
    ("shared messages from a peer", "update/Settings.h", '"messages/AppMessages.h"', None),
    ("app to a peer it owns", "app/Main.cpp", '"panels/Panel.h"', None),
    ("generated skin contract", "storage/Profile.cpp", '"skin/SkinContract.h"', None),
    ("upward include from a peer", "panels/Option.cpp", '"app/AppMessages.h"',
     r"panels/Option\.cpp:1: panels includes higher layer app"),
    ("upward header of update", "update/Settings.h", '"app/ChildWindowInterfaces.h"',
     r"update/Settings\.h:1: update includes higher layer app"),
    ("peer to peer downward in rank", "update/Settings.cpp", '"panels/Panel.h"',
     r"update includes its peer panels"),
    ("peer to peer upward in rank", "panels/Panel.cpp", '"music/Step.h"',
     r"panels includes its peer music"),
    ("messages above the peers", "messages/AppMessages.h", '"music/CopyDataKinds.h"',
     r"messages includes higher layer music"),
    ("device reaching a panel", "device/Page.cpp", '"panels/Panel.h"',
     r"device includes higher layer panels"),
    ("test support in program code", "storage/Profile.cpp", '"tests/support/Fake.h"',
     r"program code includes test support"),
    ("Qt outside platform and dui", "music/Step.cpp", "<QString>", r"Qt header <QString> outside"),
    ("libcurl outside update", "app/Main.cpp", "<curl/curl.h>", r"libcurl header <curl/curl.h> outside"),
    ("Qt in a benchmark", "bench/PaintBench.cpp", "<QPainter>", None),
    ("test support in a benchmark", "bench/MacroBench.cpp", '"tests/panels/Headless.h"', None),
    ("packaging reading the device tables", "packaging/Generate.cpp", '"device/tables/Table.h"', None),
    ("packaging reaching the program", "packaging/Generate.cpp", '"app/CMainWnd.h"',
     r"packaging includes higher layer app"),
    ("a code folder reaching a benchmark", "app/Main.cpp", '"bench/Helper.h"',
     r"app includes higher layer bench"),
    # Paths relative to the including file, as the compiler reads them.
    ("parent path to a higher layer", "panels/Panel.cpp", '"../app/CMainWnd.h"',
     r"panels/Panel\.cpp:1: panels includes higher layer app", ["app/CMainWnd.h"]),
    ("parent path from a subfolder", "panels/keyset/Decode.cpp", '"../../app/CMainWnd.h"',
     r"panels includes higher layer app", ["app/CMainWnd.h"]),
    ("parent path not yet written", "panels/Panel.cpp", '"../app/CMainWnd.h"',
     r"panels includes higher layer app"),
    ("parent path to a peer", "music/Step.cpp", '"../update/Settings.h"',
     r"music includes its peer update", ["update/Settings.h"]),
    ("parent path downward", "panels/Panel.cpp", '"../device/Device.h"', None, ["device/Device.h"]),
    ("parent path within the folder", "panels/keyset/Decode.cpp", '"../Panel.h"', None,
     ["panels/Panel.h"]),
    ("a file beside the includer wins", "panels/Panel.cpp", '"app/Local.h"', None,
     ["panels/app/Local.h", "app/Local.h"]),
    ("an include folder of the build", "panels/Panel.cpp", '"CMainWnd.h"',
     r"panels includes higher layer app", ["app/CMainWnd.h"], ["app"]),
    # Angle brackets reach the project's headers through the same include folders.
    ("angle include of a higher layer", "panels/Panel.cpp", "<app/CMainWnd.h>",
     r"panels/Panel\.cpp:1: panels includes higher layer app: <app/CMainWnd\.h>", ["app/CMainWnd.h"]),
    ("angle include not yet written", "music/Step.cpp", "<update/Settings.h>",
     r"music includes its peer update"),
    ("angle include never looks beside the includer", "panels/Panel.cpp", "<app/Local.h>",
     r"panels includes higher layer app", ["panels/app/Local.h", "app/Local.h"]),
    ("angle include downward", "panels/Panel.cpp", "<device/Device.h>", None, ["device/Device.h"]),
    ("angle include of a system header", "storage/Profile.cpp", "<json/json.h>", None),
    # The compiler joins backslash-continued lines before it reads the include.
    ("continued include", "panels/Panel.cpp", '\\\n"app/CMainWnd.h"',
     r"panels/Panel\.cpp:1: panels includes higher layer app", ["app/CMainWnd.h"]),
    ("continued system include", "music/Step.cpp", '\\\n<curl/curl.h>',
     r"libcurl header <curl/curl\.h> outside"),
    ("header name split over lines", "panels/Panel.cpp", '"app/CMain\\\nWnd.h"',
     r"panels includes higher layer app", ["app/CMainWnd.h"]),
    # The device simulators serve app's simulated mode, the tests and the benchmarks only.
    ("a panel reaching the simulators", "panels/Panel.cpp", '"sim/SimKeyboard.h"',
     r"panels includes sim, which only app and the tests use", ["sim/SimKeyboard.h"]),
    ("music reaching the simulators", "music/Step.cpp", '"sim/SimHeadset.h"',
     r"music includes sim", ["sim/SimHeadset.h"]),
    ("update reaching the simulators", "update/Settings.cpp", "<sim/SimDevice.h>",
     r"update includes sim", ["sim/SimDevice.h"]),
    ("device reaching the simulators", "device/Page.cpp", '"sim/SimDevice.h"', r"device includes sim"),
    ("simulated mode in app", "app/Startup.cpp", '"sim/SimulatedDevices.h"', None,
     ["sim/SimulatedDevices.h"]),
    ("simulators in a benchmark", "bench/MouseBench.cpp", '"sim/SimMouse.h"', None),
    ("simulators on the device layer", "sim/SimMouse.cpp", '"device/Device.h"', None),
]


def run(name, rel, header, expected, planted=(), include_folders=()):
    with tempfile.TemporaryDirectory() as temp:
        tree = pathlib.Path(temp) / "tree"
        for file in planted:
            (tree / file).parent.mkdir(parents=True, exist_ok=True)
            (tree / file).write_text("#pragma once\n", encoding="utf-8")
        path = tree / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(f"#include {header}\n\nint x;\n", encoding="utf-8")
        command = [sys.executable, str(CHECKER), str(tree)]
        if include_folders:
            build = pathlib.Path(temp) / "build"
            build.mkdir()
            flags = " ".join(f"-I{tree / folder}" for folder in include_folders)
            (build / "compile_commands.json").write_text(json.dumps(
                [{"directory": str(build), "file": str(path),
                  "command": f"c++ {flags} -c {path}"}]), encoding="utf-8")
            command[2:2] = ["--build", str(build)]
        result = subprocess.run(command, capture_output=True, text=True)
    out = result.stdout
    if expected is None:
        ok = result.returncode == 0 and not out
    else:
        ok = result.returncode == 1 and re.search(expected, out) is not None
    if not ok:
        print(f"FAIL {name}: exit {result.returncode}, output:\n{out}{result.stderr}")
    return ok


def main():
    failures = sum(not run(*case) for case in CASES)
    print(f"{len(CASES) - failures}/{len(CASES)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
