#!/usr/bin/env python3
"""Fails when resources/Language/English.txt lacks a text the program looks up, so no user ever sees an empty
label or a raw key.

The keys are collected from
  - the resource script and the scripts of resources/rc/: menu items and pop-ups, dialog captions and the texts of dialog controls (except those
    with a scroll bar, which hold content and are never translated), and the string table (except the entries
    listed in UNTRANSLATED_STRINGS);
  - the code under kit/ core/ model/ ui/ features/ document/ views/ shell/: the literal argument of Resource::Translate(L"...")
    and every key marked UI_KEY(L"...").
English.txt is read with the rules of the program's language files. A key given twice with different texts is
an error as well (one of the texts would be lost silently).

Usage: check-language-keys.py [repository root]
"""
import os
import re
import sys

SOURCE_FOLDERS = ["kit", "core", "model", "ui", "features", "document", "views", "shell"]
# String-table entries shown as they stand, never translated.
UNTRANSLATED_STRINGS = {"IDS_PRODUCT_NAME", "IDS_SUMMARY_PANE_WIDTH", "IDS_CLOCK_PANE_WIDTH"}

DIALOG_CONTROLS = {"LTEXT", "RTEXT", "CTEXT", "PUSHBUTTON", "DEFPUSHBUTTON", "PUSHBOX", "GROUPBOX", "CHECKBOX",
                   "AUTOCHECKBOX", "RADIOBUTTON", "AUTORADIOBUTTON", "STATE3", "AUTO3STATE", "CONTROL"}
# Statements between a resource's name line and its BEGIN.
HEADER_STATEMENTS = {"STYLE", "EXSTYLE", "FONT", "LANGUAGE", "CHARACTERISTICS", "VERSION", "CLASS", "MENU"}

RC_STRING = r'"((?:[^"]|"")*)"'
CODE_KEY = re.compile(r'(?:\bResource::Translate|\bUI_KEY)\s*\(\s*L"((?:[^"\\]|\\.)*)"\s*\)')


def rc_unescape(text):
    text = text.replace('""', '"')
    return re.sub(r'\\(.)', lambda m: {"t": "\t", "n": "\n", "r": "\r", "\\": "\\", '"': '"'}.get(m.group(1),
                                                                                          "\\" + m.group(1)), text)


def c_unescape(text):
    return re.sub(r'\\(x[0-9a-fA-F]+|.)',
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x" else
                  {"t": "\t", "n": "\n", "r": "\r", "\\": "\\", '"': '"', "'": "'"}.get(m.group(1), m.group(1)),
                  text)


def strip_rc_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    lines = []
    for line in text.splitlines():
        # Drop // comments outside string literals.
        out, in_string, i = [], False, 0
        while i < len(line):
            c = line[i]
            if c == '"':
                in_string = not in_string
            elif not in_string and line.startswith("//", i):
                break
            out.append(c)
            i += 1
        lines.append("".join(out))
    return lines


def statements(lines):
    """Joins continuation lines: a statement starts with a word at the start of a line (after blanks), unless
    the previous line ended with a comma or a bar, or this one starts with one."""
    result = []
    for line in lines:
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        if result and (result[-1].rstrip().endswith((",", "|")) or stripped.startswith((",", "|"))):
            result[-1] += " " + stripped
        else:
            result.append(stripped)
    return result


def rc_keys(path):
    with open(path, encoding="utf-8-sig") as f:
        lines = strip_rc_comments(f.read())
    keys = []
    block = None      # the resource type whose body is being read
    depth = 0
    for stmt in statements(lines):
        words = stmt.split()
        first = words[0].upper() if words else ""
        if depth == 0:
            if first in ("BEGIN", "{"):
                depth = 1
                continue
            kind = words[1].upper() if len(words) > 1 else ""
            if first == "STRINGTABLE":
                block = "STRINGTABLE"
            elif kind in ("MENU", "MENUEX"):
                block = "MENU"
            elif kind in ("DIALOG", "DIALOGEX"):
                block = "DIALOG"
            elif first == "CAPTION" and block == "DIALOG":
                m = re.match(r"CAPTION\s+" + RC_STRING, stmt, re.I)
                if m and m.group(1):
                    keys.append((rc_unescape(m.group(1)), os.path.basename(path) + " dialog caption"))
            elif first not in HEADER_STATEMENTS:
                block = None
            continue
        if first in ("BEGIN", "{"):
            depth += 1
            continue
        if first in ("END", "}"):
            depth -= 1
            if depth == 0:
                block = None
            continue
        if block == "MENU" and first in ("POPUP", "MENUITEM"):
            m = re.match(r"\w+\s+" + RC_STRING, stmt)
            if m and m.group(1):
                keys.append((rc_unescape(m.group(1)), os.path.basename(path) + " " + first.lower()))
        elif block == "DIALOG" and first in DIALOG_CONTROLS:
            m = re.match(r"\w+\s+" + RC_STRING, stmt)
            if m and m.group(1) and not re.search(r"\bWS_[VH]SCROLL\b", stmt):
                keys.append((rc_unescape(m.group(1)), os.path.basename(path) + " dialog control"))
        elif block == "STRINGTABLE":
            m = re.match(r"(\w+)\s*,?\s*" + RC_STRING, stmt)
            if m and m.group(2) and m.group(1) not in UNTRANSLATED_STRINGS:
                keys.append((rc_unescape(m.group(2)), os.path.basename(path) + " string " + m.group(1)))
    return keys


def code_keys(root):
    keys = []
    for folder in SOURCE_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in CODE_KEY.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    keys.append((c_unescape(m.group(1)), os.path.relpath(path, root) + ":" + str(line)))
    return keys


def language_file(path):
    """The entries as the program reads them, and the keys given twice with different texts."""
    with open(path, encoding="utf-8-sig") as f:
        text = f.read()
    entries, conflicts = {}, []
    for line in re.split(r"[\r\n]+", text):
        if "=" not in line:
            continue
        key, value = line.split("=", 1)
        key, value = key.strip(" \t"), value.strip(" \t")
        if not key or not value:
            continue
        if key in entries and entries[key] != value:
            conflicts.append((key, entries[key], value))
        entries[key] = value
    return entries, conflicts


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    english, conflicts = language_file(os.path.join(root, "resources", "Language", "English.txt"))
    scripts = [os.path.join(root, "resources", "Quorvelant.rc")]
    rc_folder = os.path.join(root, "resources", "rc")
    if os.path.isdir(rc_folder):
        scripts += sorted(os.path.join(rc_folder, name) for name in os.listdir(rc_folder) if name.endswith(".rc"))
    used = [key for script in scripts for key in rc_keys(script)] + code_keys(root)
    errors = []
    for key, where in used:
        if key != key.strip(" \t") or "=" in key or "\r" in key or "\n" in key:
            errors.append("%s: the key %r cannot be written in a language file (blanks at its ends, '=', a line "
                          "break); translate a plain key and put the rest into the text" % (where, key))
        elif key not in english:
            errors.append("%s: English.txt has no text for the key %r" % (where, key))
    for key, first, second in conflicts:
        errors.append("English.txt gives the key %r two texts: %r and %r" % (key, first, second))
    for error in errors:
        print(error)
    print("%d keys used, %d texts in English.txt, %d problems" % (len(used), len(english), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
