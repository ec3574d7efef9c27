#!/usr/bin/env python3
"""The Debian package built by CPack from the build folder: its files
(`dpkg-deb --contents`), its dependencies, the release it names (changelog,
copyright, AppStream metadata), maintainer scripts that stay quiet without
udevd, the desktop validators on its files, no path of the build machine in
it, a build folder whose install manifest CPack leaves alone, and lintian
(`--fail-on error`; any warning must be one named below with its reason).
With a licence and the file of /usr/share/common-licenses/ that holds its text,
the package's release files are written anew for that licence (as a build
configured with -DTQ580_LICENSE=LICENSE writes them) and the copyright file
must refer to that file.
Exits 77 (skipped) when a tool is missing.
    deb_package_test.py CPACK BUILD_FOLDER SOURCE_FOLDER [LICENSE COMMON_FILE]"""
import glob
import gzip
import hashlib
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

CPACK, BUILD, SOURCE = sys.argv[1], sys.argv[2], sys.argv[3]
LICENSE, COMMON_FILE = (sys.argv[4], sys.argv[5]) if len(sys.argv) > 5 else (None, None)
TOOLS = {"dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev", "file": "file", "lintian": "lintian",
         "appstreamcli": "appstream", "desktop-file-validate": "desktop-file-utils"}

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
    "./usr/share/doc/tq580/copyright",
    "./usr/share/doc/tq580/changelog.gz",
}
LINKS = {
    "./usr/share/tq580/Font/NotoSansThai-Regular.ttf":
        "../../fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "./usr/share/tq580/Font/NotoSansCJKtc-Regular.otf":
        "../../fonts/opentype/noto/NotoSansCJK-Regular.ttc",
}
DEPENDS = ["fonts-noto-core", "fonts-noto-cjk", "qt6-qpa-plugins", "libqt6gui6", "libqt6svg6",
           "libcurl4", "libjsoncpp25", "libpulse0", "libudev1"]

# lintian warnings that stay, with the reason; any other warning fails the test.
ACCEPTED = {}


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def run(*command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        fail(" ".join(command) + " failed:\n" + result.stdout + result.stderr)
    return result.stdout


def manifest_state():
    path = os.path.join(BUILD, "install_manifest.txt")
    return open(path, "rb").read() if os.path.exists(path) else None


def check_release(root, fields):
    """The changelog, the copyright file and the metainfo name one release."""
    version = re.search(r"^Version: (.*)$", fields, re.M).group(1)
    maintainer = re.search(r"^Maintainer: (.*)$", fields, re.M).group(1)
    changelog = gzip.open(os.path.join(root, "usr/share/doc/tq580/changelog.gz"), "rt").read()
    print(changelog)
    entry = re.match(r"tq580 \((\S+)\) \S+; urgency=\w+\n\n  \* .+\n\n -- (.+)  (.+)\n$", changelog)
    if not entry or entry.group(1) != version or entry.group(2) != maintainer:
        fail("the changelog is not one entry of version %s by %s" % (version, maintainer))
    metainfo = ElementTree.parse(os.path.join(root, "usr/share/metainfo/org.tq580.TQ580.metainfo.xml"))
    release = metainfo.find("releases/release")
    if release is None or release.get("version") != version:
        fail("the metainfo's release is not version " + version)
    day = re.search(r"\d{1,2} \w{3} \d{4}", entry.group(3)).group(0)
    if run("date", "-u", "-d", day, "+%Y-%m-%d").strip() != release.get("date"):
        fail("the changelog's date %s is not the metainfo's %s" % (entry.group(3), release.get("date")))

    copyright = open(os.path.join(root, "usr/share/doc/tq580/copyright")).read()
    print(copyright)
    if not copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
        fail("the copyright file is not in the machine-readable format")
    license = metainfo.findtext("project_license")
    own = re.search(r"^Files: \*\nCopyright: .+\nLicense: (.+)$", copyright, re.M)
    if not license or not own or own.group(1) != license:
        fail("the copyright file's licence is not the metainfo's %s" % license)
    if COMMON_FILE:
        if license != LICENSE:
            fail("the package's licence is %s, not %s" % (license, LICENSE))
        if "/usr/share/common-licenses/%s." % COMMON_FILE not in copyright:
            fail("the copyright file does not refer to /usr/share/common-licenses/" + COMMON_FILE)
    for link in LINKS:
        name = "Font/" + os.path.basename(link)
        if not re.search(r"^ %s -> /usr/share/fonts/\S+ \(fonts-noto-\w+\)$" % re.escape(name), copyright, re.M):
            fail("the copyright file does not name the link " + name)


def check_scripts(control):
    """postinst and postrm reload the rules and replay the hidraw events only
    where udevd runs (/run/udev/control); elsewhere they say nothing."""
    fake = os.path.join(control, "fake-bin")
    log = os.path.join(control, "udevadm.log")
    os.makedirs(fake)
    with open(os.path.join(fake, "udevadm"), "w") as script:
        script.write('#!/bin/sh\necho "$*" >> %s\n' % log)
    os.chmod(os.path.join(fake, "udevadm"), 0o755)
    udevd = os.path.exists("/run/udev/control")
    for script, argument in (("postinst", "configure"), ("postrm", "remove"), ("postrm", "purge")):
        if os.path.exists(log):
            os.remove(log)
        env = dict(os.environ, PATH=fake + ":" + os.environ["PATH"])
        result = subprocess.run(["sh", os.path.join(control, script), argument], env=env,
                                capture_output=True, text=True)
        calls = open(log).read().splitlines() if os.path.exists(log) else []
        if result.returncode != 0 or result.stdout or result.stderr:
            fail("%s %s: exit %d, %r" % (script, argument, result.returncode, result.stdout + result.stderr))
        expected = (["control --reload", "trigger --subsystem-match=hidraw"]
                    if udevd and argument != "purge" else [])
        if calls != expected:
            fail("%s %s with%s udevd called udevadm %s" % (script, argument, "" if udevd else "out", calls))
    print("maintainer scripts: udevadm called only where udevd runs (here it %s)" %
          ("runs" if udevd else "does not"))


def check_no_build_paths(root):
    """No file of the package names the build machine's folders."""
    needles = {os.path.realpath(BUILD).encode(), os.path.realpath(SOURCE).encode()}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                data = os.readlink(path).encode()
            else:
                data = open(path, "rb").read()
                if name.endswith(".gz"):
                    data = gzip.decompress(data)
            for needle in needles:
                if needle in data:
                    fail("%s names %s" % (os.path.relpath(path, root), needle.decode()))


def with_license(deb, top):
    """The package rebuilt with the release files written for LICENSE: the build's release
    settings with that licence, through the build's own scripts and generator."""
    release = os.path.join(top, "release")
    os.makedirs(release)
    settings = os.path.join(release, "ReleaseSettings.cmake")
    shutil.copy(os.path.join(BUILD, "packaging/release/ReleaseSettings.cmake"), settings)
    with open(settings, "a") as out:
        out.write("set(TQ580_LICENSE [=[%s]=])\n" % LICENSE)
    run(os.path.join(os.path.dirname(CPACK), "cmake"), "-DSETTINGS=" + settings,
        "-DOUTPUT_DIR=" + release, "-P", os.path.join(SOURCE, "packaging/ReleaseFiles.cmake"))
    os.makedirs(os.path.join(release, "packaging_files"))
    run(os.path.join(BUILD, "packaging/tq580_gen_packaging_files"),
        os.path.join(release, "org.tq580.TQ580.metainfo.xml"), os.path.join(release, "packaging_files"))
    tree = os.path.join(top, "tree")
    run("dpkg-deb", "--raw-extract", deb, tree)
    sums = []
    for line in open(os.path.join(tree, "DEBIAN/md5sums")).read().splitlines():
        digest, name = line.split(None, 1)
        built = {"usr/share/doc/tq580/copyright": os.path.join(release, "copyright"),
                 "usr/share/metainfo/org.tq580.TQ580.metainfo.xml": os.path.join(
                     release, "packaging_files", "org.tq580.TQ580.metainfo.xml")}.get(name)
        if built:
            shutil.copyfile(built, os.path.join(tree, name))
            digest = hashlib.md5(open(built, "rb").read()).hexdigest()
        sums.append("%s  %s\n" % (digest, name))
    with open(os.path.join(tree, "DEBIAN/md5sums"), "w") as out:
        out.writelines(sums)
    rebuilt = os.path.join(top, "licensed", os.path.basename(deb))
    os.makedirs(os.path.dirname(rebuilt))
    run("dpkg-deb", "--root-owner-group", "--build", tree, rebuilt)
    print("rebuilt with the licence", LICENSE)
    return rebuilt


def main():
    missing = ["%s (%s)" % (tool, package) for tool, package in TOOLS.items() if not shutil.which(tool)]
    if missing:
        print("SKIP: missing tools:", ", ".join(missing))
        sys.exit(77)
    top = tempfile.mkdtemp(prefix="tq580-deb-")
    try:
        manifest_before = manifest_state()
        run(CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", top)
        if manifest_state() != manifest_before:
            fail("cpack changed the build folder's install_manifest.txt")
        debs = glob.glob(os.path.join(top, "*.deb"))
        if len(debs) != 1:
            fail("cpack made %s" % debs)
        deb = debs[0]
        print("built", os.path.basename(deb))
        if LICENSE:
            deb = with_license(deb, top)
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

        fields = run("dpkg-deb", "--field", deb, "Package", "Version", "Maintainer", "Homepage", "Depends")
        print(fields)
        if "Package: tq580" not in fields or "Homepage: https://" not in fields:
            fail("the package is not called tq580 or has no home page")
        depends = re.search(r"^Depends: (.*)$", fields, re.M).group(1)
        for name in DEPENDS:
            if not re.search(r"(^|, )%s( |,|$)" % re.escape(name), depends):
                fail("Depends lacks " + name)

        root = os.path.join(top, "root")
        run("dpkg-deb", "--extract", deb, root)
        check_release(root, fields)
        check_no_build_paths(root)
        run("desktop-file-validate", os.path.join(root, "usr/share/applications/org.tq580.TQ580.desktop"))
        print(run("appstreamcli", "validate", "--no-net",
                  os.path.join(root, "usr/share/metainfo/org.tq580.TQ580.metainfo.xml")))

        control = os.path.join(top, "control")
        run("dpkg-deb", "--control", deb, control)
        for script in ("preinst", "prerm", "config"):
            if os.path.exists(os.path.join(control, script)):
                fail("the package has a " + script + " script")
        check_scripts(control)

        lintian = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb],
                                 capture_output=True, text=True)
        print(lintian.stdout + lintian.stderr)
        if lintian.returncode != 0:
            fail("lintian found errors")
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
