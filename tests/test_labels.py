#!/usr/bin/env python3
"""Every test carries one kind label (unit, e2e, fuzz) and the label of its
folder under tests/, so `ctest -L <area>` finds all of an area's tests."""

import json
import os
import subprocess
import sys

KINDS = {"unit", "e2e", "fuzz"}


def main():
    build, source = sys.argv[1], sys.argv[2]
    areas = {entry.name for entry in os.scandir(os.path.join(source, "tests"))
             if entry.is_dir() and os.path.exists(os.path.join(entry.path, "CMakeLists.txt"))}
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True, text=True, check=True)
    faults = []
    for test in json.loads(listing.stdout)["tests"]:
        labels = set()
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = set(prop["value"])
        name = test["name"]
        if name == "test_labels" or name == "layers":
            continue  # about the whole tree
        if len(labels & KINDS) != 1:
            faults.append(f"{name}: kind labels {sorted(labels & KINDS)}")
        if len(labels & areas) != 1:
            faults.append(f"{name}: area labels {sorted(labels & areas)} of {sorted(labels)}")
    for fault in faults:
        print(fault)
    print(f"labels: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
