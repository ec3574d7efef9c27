#!/usr/bin/env python3
"""README.md shows pictures only from docs/, and each is there as a PNG.
    readme_images_test.py SOURCE_DIR"""
import os
import re
import sys

root = sys.argv[1]
text = open(os.path.join(root, "README.md"), encoding="utf-8").read()
images = re.findall(r"!\[[^\]]*\]\(([^)]+)\)", text)
if not images:
    sys.exit("FAIL: README.md shows no picture")
for image in images:
    if not image.startswith("docs/") or not image.endswith(".png"):
        sys.exit("FAIL: %s is not a PNG under docs/" % image)
    with open(os.path.join(root, image), "rb") as picture:
        if picture.read(8) != b"\x89PNG\r\n\x1a\n":
            sys.exit("FAIL: %s is not a PNG" % image)
print("PASS: %d pictures under docs/" % len(images))
