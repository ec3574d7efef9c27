#!/usr/bin/env python3
"""The catalogues: msgfmt accepts each, and each way of breaking a copy of one
makes tools/gen_languages.py fail, name the file and line, and write nothing."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

from check_skin_test import edit  # a case's change to a copy of the tree

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))


def line_of(rel, needle):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if needle in line:
                return number
    raise AssertionError((rel, needle))


MOUSE_UK = line_of("po/uk.po", 'msgstr "Миша"')
MOUSE_ZH = line_of("po/zh_CN.po", 'msgstr "鼠标"')

# Each case: name, what breaks the copy, the fault expected (None: passes).
CASES = [
    ("intact catalogues pass", lambda root: None, None),
    ("unknown keyword", edit("po/th.po", 'msgstr "ลบมาโครที่เลือกหรือไม่?"', 'msgstring "x"'),
     rf"po/th.po:{line_of('po/th.po', 'ลบมาโครที่เลือกหรือไม่?')}: unknown keyword 'msgstring'"),
    ("unterminated string", edit("po/uk.po", 'msgstr "Миша"', 'msgstr "Миша'),
     rf"po/uk.po:{MOUSE_UK}: a string in double quotes expected"),
    ("missing msgstr", edit("po/zh_CN.po", 'msgstr "鼠标"\n', ''),
     rf"po/zh_CN.po:{MOUSE_ZH - 1}: msgid 'ms_device_name_text' has no msgstr"),
    ("empty msgstr", edit("po/th.po", 'msgstr "เมาส์"\n', 'msgstr ""\n'),
     rf"po/th.po:\d+: msgid 'ms_device_name_text' has an empty msgstr"),
    ("placeholder differs", edit("po/uk.po", "(%d).", "(%s)."),
     r"po/uk.po:\d+: placeholders \['%s'\] of 'message_text_16' differ from the English \['%d'\]"),
    ("placeholder lost", edit("po/th.po", " (%d)", ""),
     r"po/th.po:\d+: placeholders \[\] of 'message_text_16' differ"),
    ("id missing in a language", edit("po/uk.po", 'msgid "ms_device_name_text"\nmsgstr "Миша"\n', ''),
     r"po/uk.po:1: no entry for id 'ms_device_name_text' \(po/en.po:\d+\)"),
    ("id unknown to English", edit("po/th.po", 'msgid "ms_device_name_text"', 'msgid "ms_device_name_txt"'),
     r"po/th.po:\d+: id 'ms_device_name_txt' is not in po/en.po"),
    ("id twice", edit("po/en.po", 'msgid "ms_device_name_text"\nmsgstr "Mouse"\n',
                      'msgid "ms_device_name_text"\nmsgstr "Mouse"\n\nmsgid "ms_device_name_text"\nmsgstr "Mouse"\n'),
     r"po/en.po:\d+: msgid 'ms_device_name_text' appears again \(first at line \d+\)"),
    ("fuzzy translation", edit("po/th.po", 'msgid "ms_device_name_text"', '#, fuzzy\nmsgid "ms_device_name_text"'),
     r"po/th.po:\d+: msgid 'ms_device_name_text' is marked fuzzy"),
]


def run_generator(root):
    return subprocess.run([sys.executable, os.path.join(root, "tools", "gen_languages.py"), "--root", root],
                          capture_output=True, text=True)


def check_cases():
    failures = 0
    for name, breaker, expected in CASES:
        with tempfile.TemporaryDirectory() as temp:
            for folder in ("po", "tools", "skin", "DefaultData"):
                shutil.copytree(os.path.join(ROOT, folder), os.path.join(temp, folder))
            before = {p: open(p, "rb").read() for p in glob.glob(os.path.join(temp, "skin", "lan_*.xml"))}
            breaker(temp)
            result = run_generator(temp)
            after = {p: open(p, "rb").read() for p in before}
            if expected is None:
                ok = result.returncode == 0 and after == before
            else:
                ok = result.returncode == 1 and re.search(expected, result.stderr) is not None and after == before
            print(f"{'ok  ' if ok else 'FAIL'} {name}")
            if not ok:
                failures += 1
                print(result.stderr[-2000:])
    return failures


def check_msgfmt():
    """msgfmt --check accepts every catalogue and the template without a warning."""
    failures = 0
    for path in sorted(glob.glob(os.path.join(ROOT, "po", "*.po*"))):
        try:
            # The template's header is a template's: only its entries are checked.
            checks = ["--check"] if path.endswith(".po") else ["--check-format", "--check-domain"]
            result = subprocess.run(["msgfmt", *checks, "-o", os.devnull, path], capture_output=True, text=True)
        except FileNotFoundError:
            print("FAIL msgfmt is missing: install gettext")
            return 1
        ok = result.returncode == 0 and not result.stderr
        print(f"{'ok  ' if ok else 'FAIL'} msgfmt {' '.join(checks)} {os.path.relpath(path, ROOT)}")
        if not ok:
            failures += 1
            print(result.stderr[-2000:])
    return failures


if __name__ == "__main__":
    sys.exit(1 if check_msgfmt() + check_cases() else 0)
