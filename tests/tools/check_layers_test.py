#!/usr/bin/env python3
"""Each case plants one include in a small tree; the layer check must pass or
name the fault."""

import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
CHECKER = ROOT / "tools" / "check_layers.py"

# (name, file, included header, expected message or None when it must pass)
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
]


def run(name, rel, header, expected):
    with tempfile.TemporaryDirectory() as temp:
        path = pathlib.Path(temp) / rel
        path.parent.mkdir(parents=True)
        path.write_text(f"#include {header}\n\nint x;\n", encoding="utf-8")
        result = subprocess.run([sys.executable, str(CHECKER), temp], capture_output=True, text=True)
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
