#!/usr/bin/env python3
"""Fails when two items of one menu, or two controls of one dialog, share an access key (the letter after '&'),
so that Alt and the letter would run the first of them, or nothing, instead of the one the user meant.

The menus and dialogs are read from resources/Quorvelant.rc and the scripts of resources/rc/, and every text is
looked up in resources/Language/English.txt as the program translates it (a key without a text keeps its own
text). Checked:
  - each level of a menu on its own: the menu bar's pop-ups, and the items of each pop-up. A context menu's own
    pop-up (the single pop-up of a menu resource, which the program opens by itself) is never shown by its
    title. Every item of a menu has an access key, except a greyed one, which stands in for items the program
    puts there itself;
  - each dialog's controls with their texts (labels, buttons, check boxes, radio buttons, group boxes), together
    with the controls of the window the dialog lives in (the options pages share the sheet's buttons) and the
    texts the code gives a control in its place. Captions show no access key; a label drawn without prefixes
    (SS_NOPREFIX), a link and a control with a scroll bar (untranslated content) have none;
  - every text of a menu or dialog: at most one '&' marker ("&&" is an ampersand as it stands).

Usage: check-access-keys.py [repository root]
"""
import importlib.util
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# The controls of the window a dialog is shown in, and the texts the code sets into a control of the dialog (as
# language keys or, for the system's own controls, as they stand), each shown together with the dialog's own.
SHARED_TEXTS = {
    # The options pages are shown in a property sheet with OK, Cancel and the system's "&Apply".
    "IDD_OPTIONS_GENERAL": ["&Apply"],
    "IDD_OPTIONS_FORMATS": ["&Apply"],
    "IDD_OPTIONS_PLAN": ["&Apply"],
    "IDD_OPTIONS_TEMPLATES": ["&Apply"],
    # The start and stop button reads "Start" while no task is tracked.
    "IDD_TRACKING": ["START_TIME"],
}


def load_language_tools():
    spec = importlib.util.spec_from_file_location("language_keys", os.path.join(ROOT, "scripts",
                                                                                "check-language-keys.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


tools = load_language_tools()


def access_keys(text):
    """The characters marked by '&' in a text, in order ("&&" marks none: it shows one ampersand)."""
    keys, i = [], 0
    while i < len(text):
        if text[i] == "&":
            if i + 1 < len(text) and text[i + 1] != "&":
                keys.append(text[i + 1].lower())
            i += 2
            continue
        i += 1
    return keys


class Item:
    def __init__(self, key, where, greyed=False):
        self.key, self.where, self.greyed = key, where, greyed


def read_resources(path):
    """The menus and dialogs of one resource script: a list of (kind, name, groups), where groups is a list of
    (group name, [Item]) whose items share one keyboard: a dialog is one group, a menu one group per level."""
    with open(path, encoding="utf-8-sig") as f:
        lines = tools.strip_rc_comments(f.read())
    found = []
    name = kind = None
    depth = 0
    stack = []          # the menu groups being read, the innermost last
    pending = None      # the name of the pop-up whose items the next BEGIN opens
    for stmt in tools.statements(lines):
        words = stmt.split()
        first = words[0].upper()
        if depth == 0:
            if first in ("BEGIN", "{"):
                if kind:
                    depth = 1
                    group = (name + (" menu bar" if kind == "menu" else ""), [])
                    found.append((kind, name, [group]))
                    stack = [group]
                continue
            second = words[1].upper() if len(words) > 1 else ""
            if second in ("MENU", "MENUEX"):
                name, kind = words[0], "menu"
            elif second in ("DIALOG", "DIALOGEX"):
                name, kind = words[0], "dialog"
            elif first not in tools.HEADER_STATEMENTS and first != "CAPTION":
                name = kind = None
            continue
        groups = found[-1][2]
        if first in ("BEGIN", "{"):
            depth += 1
            if kind == "menu":
                group = (pending or stack[-1][0] + " > ?", [])
                groups.append(group)
                stack.append(group)
                pending = None
            continue
        if first in ("END", "}"):
            depth -= 1
            if kind == "menu" and stack:
                stack.pop()
            if depth == 0:
                name = kind = None
            continue
        if kind == "menu" and first in ("POPUP", "MENUITEM"):
            m = re.match(r"\w+\s+" + tools.RC_STRING + r"(.*)", stmt)
            if not m:
                continue      # a separator
            key = tools.rc_unescape(m.group(1))
            greyed = bool(re.search(r"\b(GRAYED|INACTIVE)\b", m.group(2)))
            stack[-1][1].append(Item(key, "%s %r" % (first.lower(), key), greyed))
            if first == "POPUP":
                top = stack[-1][0].endswith(" menu bar")
                pending = (name if top else stack[-1][0]) + " > " + key
        elif kind == "dialog" and first in tools.DIALOG_CONTROLS:
            m = re.match(r"\w+\s+" + tools.RC_STRING + r"(.*)", stmt)
            if not m or not m.group(1):
                continue
            rest = m.group(2)
            if re.search(r"\bWS_[VH]SCROLL\b|\bSS_NOPREFIX\b", rest) or re.search(r'"SysLink"', rest, re.I):
                continue
            key = tools.rc_unescape(m.group(1))
            groups[0][1].append(Item(key, "%s %r" % (first.lower(), key)))
    for kind, name, groups in found:
        if kind == "menu":
            # A menu resource of a single pop-up is a context menu: the program opens that pop-up, never
            # showing its title.
            if len(groups[0][1]) == 1 and len(groups) > 1 and groups[1][0] == name + " > " + groups[0][1][0].key:
                del groups[0]
        else:
            for text in SHARED_TEXTS.get(name, []):
                groups[0][1].append(Item(text, "shared %r" % text))
    return found


def shown_text(english, key, kind):
    """The text the user sees for a key: its translation (or the key itself), with the two characters backslash
    and t as a tab. A control shows no shortcut: the text ends at the tab."""
    text = english.get(key, key).replace("\\t", "\t")
    return text.split("\t")[0] if kind == "dialog" else text


def check(root):
    english, _ = tools.language_file(os.path.join(root, "resources", "Language", "English.txt"))
    scripts = [os.path.join(root, "resources", "Quorvelant.rc")]
    rc_folder = os.path.join(root, "resources", "rc")
    if os.path.isdir(rc_folder):
        scripts += sorted(os.path.join(rc_folder, n) for n in os.listdir(rc_folder) if n.endswith(".rc"))
    errors, checked = [], 0
    for script in scripts:
        for kind, name, groups in read_resources(script):
            for group, items in groups:
                checked += 1
                owner = {}
                for item in items:
                    text = shown_text(english, item.key, kind)
                    keys = access_keys(text)
                    where = "%s: %s %s" % (os.path.basename(script), kind, group)
                    if len(keys) > 1:
                        errors.append("%s: %r has %d access keys (%s); give it one, and write a plain ampersand "
                                      "as &&" % (where, text, len(keys), ", ".join(keys)))
                    if not keys:
                        if kind == "menu" and not item.greyed:
                            errors.append("%s: %r (key %r) has no access key" % (where, text, item.key))
                        continue
                    if keys[0] in owner:
                        errors.append("%s: %r and %r share the access key %s" %
                                      (where, owner[keys[0]], text, keys[0].upper()))
                    else:
                        owner[keys[0]] = text
    return errors, checked


# How texts mark their access keys, checked before the resources so that a fault of the reading cannot pass for
# clean menus.
MARKER_CASES = [
    ("E&xit", ["x"]),
    ("&Open...\tCtrl+O", ["o"]),
    ("Save && Ne&w", ["w"]),
    ("R&&D", []),
    ("Status filter", []),
    ("&Find && &Replace", ["f", "r"]),
    ("Trailing &", []),
]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ROOT)
    errors = ["access_keys(%r) gives %r, not %r" % (text, access_keys(text), wanted)
              for text, wanted in MARKER_CASES if access_keys(text) != wanted]
    found, checked = check(root)
    errors += found
    for error in errors:
        print(error)
    print("%d menus and dialogs checked, %d problems" % (checked, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
