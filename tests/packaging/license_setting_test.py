#!/usr/bin/env python3
"""Configures the source tree with TQ580_LICENSE set: a value that is no SPDX licence
identifier or expression stops the configure with a message naming the setting; a valid one
gets past the check. No compiler is given, so a valid value stops at project() and each
case costs well under a second.
    license_setting_test.py CMAKE SOURCE_FOLDER GENERATOR"""
import subprocess
import sys
import tempfile

CMAKE, SOURCE, GENERATOR = sys.argv[1:4]

# (name, value, valid)
CASES = [
    ("the default", "LicenseRef-proprietary", True),
    ("a plain id", "MIT", True),
    ("an id with a suffix", "GPL-3.0-or-later", True),
    ("an id and later versions", "GPL-2.0+", True),
    ("a choice", "MIT OR Apache-2.0", True),
    ("an exception", "GPL-2.0-only WITH Classpath-exception-2.0", True),
    ("brackets", "(MIT OR Apache-2.0) AND BSD-3-Clause", True),
    ("empty", "", False),
    ("prose and markup", "not a licence <&> !", False),
    ("two ids without an operator", "MIT Apache-2.0", False),
    ("an operator in lower case", "MIT or Apache-2.0", False),
    ("a dangling operator", "MIT OR", False),
    ("an unclosed bracket", "(MIT OR Apache-2.0", False),
    ("an exception after brackets", "(MIT) WITH Classpath-exception-2.0", False),
    ("a licence reference with a plus", "LicenseRef-own+", False),
    ("a line break", "MIT\nFiles: *", False),
]


def configure(value):
    with tempfile.TemporaryDirectory(prefix="tq580-license-") as build:
        result = subprocess.run(
            [CMAKE, "-S", SOURCE, "-B", build, "-G", GENERATOR, "-DTQ580_LICENSE=" + value,
             "-DCMAKE_CXX_COMPILER=" + build + "/no-compiler"],
            capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout + result.stderr


def main():
    failures = 0
    for name, value, valid in CASES:
        status, output = configure(value)
        refused = "TQ580_LICENSE" in output
        if valid and refused:
            print("FAIL %s: %r was refused:\n%s" % (name, value, output))
        elif valid and "CMAKE_CXX_COMPILER" not in output:
            print("FAIL %s: %r stopped before project():\n%s" % (name, value, output))
        elif not valid and (status == 0 or not refused or "SPDX" not in output):
            print("FAIL %s: %r was not refused by name (status %d):\n%s"
                  % (name, value, status, output))
        else:
            continue
        failures += 1
    print("%d/%d cases passed" % (len(CASES) - failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
