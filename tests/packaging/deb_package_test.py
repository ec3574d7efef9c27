#!/usr/bin/env python3
"""The Debian package built by CPack from the build folder: its files
(`dpkg-deb --contents`), its dependencies, maintainer scripts that only reload
the udev rules, and lintian's findings, each either absent or one of the
findings named below with its reason.
    deb_package_test.py CPACK BUILD_FOLDER"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

CPACK, BUILD = sys.argv[1], sys.argv[2]

FILES = {
    "./usr/bin/tq580",
    "./usr/share/tq580/skin/res.xml",
    "./usr/share/tq580/DefaultData/Language.config",
    "./usr/share/applications/org.tq580.TQ580.desktop",
    "./usr/share/icons/hicolor/scalable/apps/org.tq580.TQ580.svg",
    "./usr/share/metainfo/org.tq580.TQ580.metainfo.xml",
    "./usr/share/dbus-1/interfaces/org.tq580.TQ580.xml",
    "./usr/lib/udev/rules.d/70-tq580.rules",
    "./usr/share/man/man1/tq580.1.gz",
}
LINKS = {
    "./usr/share/tq580/Font/NotoSansThai-Regular.ttf":
        "../../fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "./usr/share/tq580/Font/NotoSansCJKtc-Regular.otf":
        "../../fonts/opentype/noto/NotoSansCJK-Regular.ttc",
}
DEPENDS = ["fonts-noto-core", "fonts-noto-cjk", "qt6-qpa-plugins", "libqt6gui6", "libqt6svg6",
           "libcurl4", "libjsoncpp25", "libpulse0", "libudev1"]

# Findings that stay, with the reason; anything else fails the test.
ACCEPTED = {
    # The project has chosen no licence yet: there is nothing true to write in a copyright file.
    "no-copyright-file": "no licence chosen",
    # The project keeps no changelog, and CPack writes none.
    "no-changelog": "no changelog kept",
    # The maintainer is a build setting (TQ580_PACKAGE_MAINTAINER) without a public default.
    "bogus-mail-host": "maintainer is a build setting",
}


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        fail(" ".join(command) + " failed:\n" + result.stdout + result.stderr)
    return result.stdout


def main():
    top = tempfile.mkdtemp(prefix="tq580-deb-")
    try:
        run(CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", top)
        debs = glob.glob(os.path.join(top, "*.deb"))
        if len(debs) != 1:
            fail("cpack made %s" % debs)
        deb = debs[0]
        print("built", os.path.basename(deb))
        if not re.match(r"tq580_\d+\.\d+\.\d+_[a-z0-9]+\.deb$", os.path.basename(deb)):
            fail("unexpected package file name " + os.path.basename(deb))

        listing = run("dpkg-deb", "--contents", deb)
        print(listing)
        paths = {}
        for line in listing.splitlines():
            fields = line.split(None, 5)
            name = fields[5]
            target = None
            if " -> " in name:
                name, target = name.split(" -> ", 1)
            paths[name] = target
        missing = [name for name in FILES if name not in paths]
        if missing:
            fail("missing from the package: %s" % missing)
        for name, target in LINKS.items():
            if paths.get(name) != target:
                fail("%s links to %s, not %s" % (name, paths.get(name), target))
        if any(name.startswith("./etc/") for name in paths):
            fail("the package installs into /etc")
        if any(name.endswith(".h") for name in paths):
            fail("a source header is in the package")

        fields = run("dpkg-deb", "--field", deb, "Package", "Version", "Depends")
        print(fields)
        if "Package: tq580" not in fields:
            fail("the package is not called tq580")
        depends = re.search(r"^Depends: (.*)$", fields, re.M).group(1)
        for name in DEPENDS:
            if not re.search(r"(^|, )%s( |,|$)" % re.escape(name), depends):
                fail("Depends lacks " + name)

        control = os.path.join(top, "control")
        run("dpkg-deb", "--control", deb, control)
        for script in ("preinst", "prerm", "config"):
            if os.path.exists(os.path.join(control, script)):
                fail("the package has a " + script + " script")
        for script in ("postinst", "postrm"):
            text = open(os.path.join(control, script)).read()
            commands = [line.strip() for line in text.splitlines()
                        if line.strip() and not line.strip().startswith(("#", "set -e", "if ", "fi"))]
            if commands != ["udevadm control --reload || true"]:
                fail(script + " does more than reload the udev rules: %s" % commands)

        lintian = subprocess.run(["lintian", "--tag-display-limit", "0", deb],
                                 capture_output=True, text=True)
        print(lintian.stdout + lintian.stderr)
        unexpected = []
        for line in lintian.stdout.splitlines():
            match = re.match(r"([EWIPX]): tq580[^:]*: (\S+)", line)
            if match and match.group(1) in "EW" and match.group(2) not in ACCEPTED:
                unexpected.append(line)
        if unexpected:
            fail("lintian findings not mended:\n" + "\n".join(unexpected))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    print("PASS")


main()
