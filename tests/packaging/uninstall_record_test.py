#!/usr/bin/env python3
"""Uninstall.cmake over a folder record that holds two destinations: the real one (no DESTDIR,
the one install_e2e cannot reach) and a stage. Each uninstall removes the files of the
manifest and, of the recorded folders, only its own destination's, once empty; a folder
present before stays, and the other destination's lines stay in the record.
    uninstall_record_test.py CMAKE SOURCE_FOLDER"""
import os
import shutil
import subprocess
import sys
import tempfile

CMAKE, SOURCE = sys.argv[1], sys.argv[2]


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def uninstall(manifest, record, destdir):
    env = {name: value for name, value in os.environ.items() if name != "DESTDIR"}
    if destdir:
        env["DESTDIR"] = destdir
    result = subprocess.run([CMAKE, "-DMANIFEST=" + manifest, "-DFOLDERS=" + record, "-P",
                             os.path.join(SOURCE, "packaging/Uninstall.cmake")],
                            env=env, capture_output=True, text=True)
    if result.returncode != 0:
        fail("uninstall failed:\n" + result.stdout + result.stderr)


def main():
    top = tempfile.mkdtemp(prefix="tq580-uninstall-record-")
    try:
        present = os.path.join(top, "present")      # there before either install
        made = os.path.join(present, "made")         # the real install's folder
        stage = os.path.join(top, "stage")
        for root in ("", stage):
            os.makedirs(root + made)
            open(root + made + "/file", "w").close()
        manifest = os.path.join(top, "manifest.txt")
        with open(manifest, "w") as out:
            out.write(made + "/file\n")
        record = os.path.join(top, "record.txt")
        stage_lines = "%s\t%s\n%s\t%s\n" % (stage, made, stage, present)
        with open(record, "w") as out:
            out.write("\t%s\n%s" % (made, stage_lines))

        uninstall(manifest, record, None)
        if os.path.exists(made) or not os.path.isdir(present):
            fail("the real uninstall left %s or removed %s" % (made, present))
        if not os.path.isdir(stage + made):
            fail("the real uninstall removed the stage's folder")
        if open(record).read() != stage_lines:
            fail("the record after the real uninstall: %r" % open(record).read())

        uninstall(manifest, record, stage + "/")
        if os.path.exists(stage + present) or not os.path.isdir(stage + top) or os.path.exists(record):
            fail("the stage's uninstall left %s or the record, or removed %s"
                 % (stage + present, stage + top))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    print("PASS")


main()
