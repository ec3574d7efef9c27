#!/usr/bin/env python3
"""Configures the source tree with TQ580_LICENSE set: a value that is no SPDX licence
identifier or expression stops the configure with a message naming the setting; a valid one
gets past the check. No compiler is given, so a valid value stops at project() and each
case costs well under a second. Then the copyright file of an expression: the Files
paragraph in the copyright format's words and one paragraph per licence it names.
    license_setting_test.py CMAKE SOURCE_FOLDER GENERATOR"""
import os
import re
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


# (expression, the Files paragraph's licence, the stand-alone paragraphs in order)
COPYRIGHT_CASES = [
    ("GPL-3.0-or-later", "GPL-3.0-or-later",
     [("GPL-3.0-or-later", "/usr/share/common-licenses/GPL-3.")]),
    ("(MIT OR GPL-2.0+) AND LicenseRef-proprietary WITH Own-exception AND MIT",
     "(MIT or GPL-2.0+) and LicenseRef-proprietary with Own-exception exception and MIT",
     [("MIT", "https://spdx.org/licenses/MIT.html"),
      ("GPL-2.0+", "/usr/share/common-licenses/GPL-2."),
      ("LicenseRef-proprietary", "No licence has been granted.")]),
]


def copyright_file(expression):
    with tempfile.TemporaryDirectory(prefix="tq580-release-") as folder:
        settings = os.path.join(folder, "ReleaseSettings.cmake")
        with open(settings, "w") as out:
            for name, value in (("SOURCE_DIR", SOURCE), ("VERSION", "1.0.0"),
                                ("MAINTAINER", "m <m@example.org>"),
                                ("HOMEPAGE", "https://example.org/"), ("LICENSE", expression),
                                ("RELEASE_SUMMARY", "s"), ("FONT_LINKS", "")):
                out.write("set(TQ580_%s [=[%s]=])\n" % (name, value))
        subprocess.run([CMAKE, "-DSETTINGS=" + settings, "-DOUTPUT_DIR=" + folder, "-P",
                        os.path.join(SOURCE, "packaging/ReleaseFiles.cmake")],
                       check=True, capture_output=True, timeout=60)
        with open(os.path.join(folder, "copyright"), encoding="utf-8") as text:
            return text.read()


def copyright_problem(expression, files_licence, paragraphs):
    text = copyright_file(expression)
    if "Files: *\nCopyright: " not in text or "\nLicense: %s\n" % files_licence not in text:
        return "the Files paragraph does not name %r" % files_licence
    found = re.findall(r"^License: (\S+)\n (.+)$", text, re.M)
    expected = [(name, where) for name, where in paragraphs]
    got = [(name, body) for name, body in found if name != "OFL-1.1"]
    if len(got) != len(expected) or any(
            name != want or where not in body for (name, body), (want, where) in zip(got, expected)):
        return "stand-alone paragraphs %r, expected %r" % (got, expected)
    return None


def main():
    failures = 0
    for expression, files_licence, paragraphs in COPYRIGHT_CASES:
        problem = copyright_problem(expression, files_licence, paragraphs)
        if problem:
            print("FAIL copyright of %r: %s" % (expression, problem))
            failures += 1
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
    total = len(CASES) + len(COPYRIGHT_CASES)
    print("%d/%d cases passed" % (total - failures, total))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
