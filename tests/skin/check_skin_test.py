#!/usr/bin/env python3
"""Each case breaks a copy of the skin in one way; the checker must name that fault."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CHECKER = os.path.join(ROOT, "tools", "check_skin.py")


def edit(rel, old, new, count=1):
    def apply(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        assert old in text, (rel, old)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, count))
    return apply


def remove(rel):
    return lambda root: os.remove(os.path.join(root, rel))


CASES = [
    ("intact skin passes", lambda root: None, None),
    ("malformed layout", edit("skin/msgwnd.xml", "</Window>", "</Windo>"), r"msgwnd.xml: not well-formed"),
    ("missing control", edit("skin/msgwnd.xml", 'name="cancel_btn"', 'name="cancel_button"'),
     r'msgwnd.xml: no control with name "cancel_btn"'),
    ("control twice", edit("skin/main.xml", 'name="str_test"', 'name="root"'), r'main.xml: 2 controls with name "root"'),
    ("wrong tag", edit("skin/XML/CustomControlXML/LightControl.xml", '<Combo name="light_combo_modeSelect" height="30"/>',
                       '<Label name="light_combo_modeSelect" height="30"/>'),
     r'LightControl.xml: "light_combo_modeSelect" is <Label>, contract says <Combo>'),
    ("duplicate through a composite", edit("skin/XML/DeviceXml/mousedevice.xml", 'name="device_tishi_info"', 'name="text_test"'),
     r'mousedevice.xml: 2 controls with name "text_test"'),
    ("family member missing", edit("skin/XML/CustomControlXML/ShootControl.xml", 'name="bullet_op_29"', 'name="bullet_op_30"'),
     r'ShootControl.xml: no control with name "bullet_op_29"'),
    ("user-data family member missing", edit("skin/XML/DeviceXml/keyboarddevice.xml", 'userdata="light_7"', 'userdata="light_700"'),
     r'keyboarddevice.xml: no control with userdata "light_7"'),
    ("missing image", remove("skin/icons/close.svg"), r"image icons/close.svg does not exist"),
    ("fixed png name without svg", remove("skin/Control/SliderBar1_Thumb.svg"), r"image Control/SliderBar1_Thumb.png does not exist"),
    ("two buttons side by side read alike", edit("skin/lan_th.xml", '"เริ่มบันทึก"', '"จัดเก็บ"'),
     r"lan_th.xml: macro_record_text, save_text read alike"),
    ("text id missing in one language", edit("skin/lan_th.xml", '<Text id="message_text_30" ', '<Text id="message_text_300" '),
     r"lan_th.xml: no text for id message_text_30"),
    ("layout text id unknown", edit("skin/setwnd.xml", 'text="later_text"', 'text="later_text_x"'),
     r"no text for id later_text_x \(used by setwnd.xml\)"),
    ("missing resource id", edit("skin/res.xml", 'id="XML_MSG"', 'id="XML_MSG2"'), r"res.xml: XML_MSG should name msgwnd.xml"),
    ("stale generated file", edit("skin/XML/DeviceXml/hs6533device.xml", "</Window>", "</Window>\n"),
     r"hs6533device.xml differs from what tools/gen_device_pages.py writes"),
]


def main():
    failures = 0
    for name, breaker, expected in CASES:
        with tempfile.TemporaryDirectory() as temp:
            # The page generator reads the key position table of device/keys.
            for folder in ("skin", "tools", "DefaultData", "device/keys", "po"):
                shutil.copytree(os.path.join(ROOT, folder), os.path.join(temp, folder))
            breaker(temp)
            result = subprocess.run([sys.executable, os.path.join(temp, "tools", "check_skin.py"), temp],
                                    capture_output=True, text=True)
            ok = (result.returncode == 0) if expected is None else (
                result.returncode == 1 and re.search(expected, result.stdout) is not None)
            print(f"{'ok  ' if ok else 'FAIL'} {name}")
            if not ok:
                failures += 1
                print(result.stdout[-2000:])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
