#!/usr/bin/env python3
"""Checks the skin against tools/skin_contract.json.

- every XML file under skin/ parses, and DefaultData/Language.config is JSON
  with the keys the program reads;
- every resource id of the contract is in res.xml and names a file;
- every layout of the contract, built with its composite tags expanded as the
  builder does, holds each contract name exactly once with the contract's tag
  ("repeated" names at least once) and each numbered family complete;
- every image that a layout or the contract names exists, as given or, for a
  ".png" name, as the same-stem ".svg";
- every style the contract names is a <Style> of its file;
- every text id of the contract, of the layouts (resource texts, tooltips) and
  of Language.config resolves in every language file, and all language files
  hold the same ids;
- the generated files match their generators.

Usage: check_skin.py [project root]. Exit status 1 lists every fault found.
"""

import importlib.util
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

IMAGE_ATTRIBUTES = {
    "bkimage", "normalimage", "hotimage", "pushedimage", "selectedimage", "disabledimage", "foreimage",
    "selectedhotimage", "selectedpushedimage", "thumbimage", "thumbhotimage", "thumbpushedimage",
    "lightimage", "keysetimage", "keyunsetimage", "redioimage", "icon", "handimage",
}
ATTRIBUTE_PAIR = re.compile(r'([\w.]+)\s*=\s*"([^"]*)"')
IMAGE_FILE = re.compile(r"(?:^|\s)(?:file|res)\s*=\s*'([^']*)'")


class Checker:
    def __init__(self, root):
        self.root = root
        self.skin = os.path.join(root, "skin")
        self.faults = []
        self.trees = {}
        self.styles = {}
        with open(os.path.join(root, "tools", "skin_contract.json"), encoding="utf-8") as f:
            self.contract = json.load(f)

    def fault(self, text):
        self.faults.append(text)

    # Parsing -----------------------------------------------------------------
    def parse_all(self):
        for folder, _, files in os.walk(self.skin):
            for name in sorted(files):
                if not name.endswith(".xml"):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, self.skin).replace(os.sep, "/")
                try:
                    self.trees[rel] = ET.parse(path).getroot()
                except ET.ParseError as error:
                    self.fault(f"{rel}: not well-formed: {error}")
        for root in self.trees.values():
            for style in root.iter("Style"):
                self.styles[style.get("name", "")] = style.get("value", "")

    def attributes(self, element):
        """The element's own attributes over those of its style."""
        merged = dict(ATTRIBUTE_PAIR.findall(self.styles.get(element.get("style", ""), "")))
        merged.update(element.attrib)
        return merged

    # Resources and layouts -------------------------------------------------------
    def check_resources(self):
        res = self.trees.get("res.xml")
        if res is None:
            self.fault("res.xml is missing")
            return
        ids = {e.get("id"): e.get("path") for e in res.iter() if e.get("id")}
        for rid, path in self.contract["resources"].items():
            if ids.get(rid) != path:
                self.fault(f"res.xml: {rid} should name {path}, names {ids.get(rid)}")
            elif path not in self.trees:
                self.fault(f"res.xml: {rid} names the missing file {path}")

    def root_control(self, rel):
        window = self.trees.get(rel)
        if window is None:
            return None
        if window.tag != "Window":
            return window
        for child in window:
            if child.tag not in ("Font", "Default", "Style", "Image", "Include"):
                return child
        return None

    def expand(self, element, seen=(), used=None):
        """A copy of the control tree with composite tags replaced by their files' roots;
        the composite files built are added to used."""
        composites = self.contract["composites"]
        if element.tag in composites:
            rel = composites[element.tag]
            if used is not None:
                used.append(rel)
            if rel in seen:
                self.fault(f"composite cycle through {rel}")
                return ET.Element("Control")
            root = self.root_control(rel)
            if root is None:
                self.fault(f"composite {element.tag}: {rel} is missing or empty")
                return ET.Element("Control")
            built = self.expand(root, seen + (rel,), used)
            built.attrib.update(element.attrib)
            return built
        copy = ET.Element(element.tag, dict(element.attrib))
        for child in element:
            copy.append(self.expand(child, seen, used))
        return copy

    def check_layouts(self):
        by_file = {layout["file"]: layout for layout in self.contract["layouts"]}
        for layout in self.contract["layouts"]:
            rel = layout["file"]
            root = self.root_control(rel)
            if root is None:
                self.fault(f"{rel}: missing, unparsable or without a control")
                continue
            used = []
            tree = self.expand(root, used=used)
            elements = list(tree.iter())
            by_name = {}
            for element in elements:
                name = element.get("name")
                if name:
                    by_name.setdefault(name, []).append(element)
            for tag, names in layout["controls"].items():
                if not names and tree.tag != tag:
                    self.fault(f"{rel}: root is <{tree.tag}>, contract says <{tag}>")
                for name in names:
                    self.expect(rel, by_name.get(name, []), name, tag, exactly_once=True)
            # The names a composite promises stay unique in the page that builds it.
            for part in used:
                for tag, names in by_file.get(part, {}).get("controls", {}).items():
                    for name in names:
                        self.expect(rel, by_name.get(name, []), name, tag, exactly_once=True)
            for tag, names in layout.get("repeated", {}).items():
                for name in names:
                    self.expect(rel, by_name.get(name, []), name, tag, exactly_once=False)
            for family in layout.get("families", []):
                attribute = family["in"]
                found = {}
                for element in elements:
                    value = element.get(attribute)
                    if value:
                        found.setdefault(value, []).append(element)
                for n in range(family["first"], family["last"] + 1):
                    name = f'{family["prefix"]}{n}'
                    self.expect(rel, found.get(name, []), name, family["tag"], exactly_once=True, where=attribute)

    def expect(self, rel, found, name, tag, exactly_once, where="name"):
        if not found:
            self.fault(f'{rel}: no control with {where} "{name}"')
        elif exactly_once and len(found) > 1:
            self.fault(f'{rel}: {len(found)} controls with {where} "{name}"')
        for element in found:
            if element.tag != tag:
                self.fault(f'{rel}: "{name}" is <{element.tag}>, contract says <{tag}>')

    # Images ------------------------------------------------------------------------
    def image_names(self, value):
        names = IMAGE_FILE.findall(value)
        if not names and "=" not in value and value.strip():
            names = [value.strip()]
        return names

    def image_exists(self, name):
        path = os.path.join(self.skin, name)
        if os.path.isfile(path):
            return True
        return name.endswith(".png") and os.path.isfile(path[:-4] + ".svg")

    def check_images(self):
        wanted = {name: "contract" for name in self.contract["images"]}
        for rel, root in self.trees.items():
            for element in root.iter():
                pairs = list(element.attrib.items())
                if element.tag in ("Default", "Style"):
                    pairs += ATTRIBUTE_PAIR.findall(element.get("value", ""))
                for attribute, value in pairs:
                    if attribute.lower() in IMAGE_ATTRIBUTES:
                        for name in self.image_names(value):
                            wanted.setdefault(name, rel)
                if element.get("name") == "skin_image_btn" and element.get("userdata"):
                    wanted.setdefault(element.get("userdata"), rel)
        for name, where in sorted(wanted.items()):
            if not self.image_exists(name):
                self.fault(f"{where}: image {name} does not exist")

    # Texts -------------------------------------------------------------------------
    def layout_text_ids(self):
        ids = {}
        literal = set(self.contract.get("literal_tooltips", []))
        for rel, root in self.trees.items():
            if root.tag != "Window":
                continue
            for element in root.iter():
                attributes = self.attributes(element)
                if attributes.get("resourcetext", "").lower() == "true" and attributes.get("text"):
                    ids.setdefault(attributes["text"], rel)
                tooltip = element.get("tooltip")
                if tooltip and tooltip not in literal:
                    ids.setdefault(tooltip, rel)
        return ids

    def check_languages(self):
        path = os.path.join(self.root, self.contract["languages"]["config"])
        try:
            with open(path, encoding="utf-8") as f:
                config = json.load(f)
            entries = config["Language"]
            assert isinstance(entries, list) and entries
        except (OSError, ValueError, KeyError, AssertionError) as error:
            self.fault(f"{path}: unreadable or without a 'Language' array: {error}")
            return
        wanted = dict.fromkeys(self.contract["text_ids"], "contract")
        wanted.update({k: v for k, v in self.layout_text_ids().items() if k not in wanted})
        files = []
        for entry in entries:
            if not (isinstance(entry.get("Language_ID"), int) and all(
                    isinstance(entry.get(k), str) for k in ("Language_name", "Language_file", "Language_text"))):
                self.fault(f"Language.config: incomplete entry {entry}")
                continue
            wanted.setdefault(entry["Language_text"], "Language.config")
            files.append(entry["Language_file"])
        reference = self.contract["languages"]["reference"]
        if reference not in files:
            self.fault(f"Language.config does not offer {reference}")
        id_sets = {}
        for rel in files:
            root = self.trees.get(rel)
            if root is None or root.tag != "Language":
                self.fault(f"language file {rel} is missing or has no <Language> root")
                continue
            ids = [e.get("id") for e in root.iter("Text") if e.get("value") is not None]
            duplicates = {i for i in ids if ids.count(i) > 1}
            if duplicates:
                self.fault(f"{rel}: duplicate ids {sorted(duplicates)}")
            id_sets[rel] = set(ids)
            for text_id, where in sorted(wanted.items()):
                if text_id not in id_sets[rel]:
                    self.fault(f"{rel}: no text for id {text_id} (used by {where})")
        for rel in files:
            root = self.trees.get(rel)
            texts = {e.get("id"): e.get("value") for e in root.iter("Text")} if root is not None else {}
            for group in self.contract["languages"].get("distinct", []):
                shown = [texts.get(text_id) for text_id in group]
                alike = sorted({i for i, value in zip(group, shown) if value and shown.count(value) > 1})
                if alike:
                    self.fault(f"{rel}: {', '.join(alike)} read alike, side by side")
        if reference in id_sets:
            for rel, ids in id_sets.items():
                if ids != id_sets[reference]:
                    self.fault(f"{rel}: ids differ from {reference}: {sorted(ids ^ id_sets[reference])[:10]}")

    # Generated files ---------------------------------------------------------------
    def check_styles(self):
        for rel, names in self.contract.get("styles", {}).items():
            tree = self.trees.get(rel)
            defined = {style.get("name") for style in tree.iter("Style")} if tree is not None else set()
            for name in names:
                if name not in defined:
                    self.fault(f'{rel}: no <Style name="{name}">')

    def check_generated(self):
        for script in ("gen_device_pages.py", "gen_languages.py", "gen_skin_images.py", "gen_skin_contract.py"):
            path = os.path.join(self.root, "tools", script)
            spec = importlib.util.spec_from_file_location(script[:-3], path)
            module = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(module)
            for rel, text in module.render().items():
                try:
                    with open(os.path.join(self.root, rel), encoding="utf-8") as f:
                        current = f.read()
                except OSError:
                    current = None
                if current != text:
                    self.fault(f"{rel} differs from what tools/{script} writes: run it again")

    def run(self):
        self.parse_all()
        self.check_resources()
        self.check_layouts()
        self.check_images()
        self.check_languages()
        self.check_styles()
        self.check_generated()
        return self.faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = Checker(root).run()
    for fault in faults:
        print(fault)
    print(f"skin check: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
