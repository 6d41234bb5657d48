#!/usr/bin/env python3
"""Fails when a dialog control that the user reaches by its text has no access key (the letter after '&'), or
when two items of one menu, or two controls of one dialog, share one, so that Alt and the letter would run the
first of them, or nothing, instead of the one the user meant.

The menus and dialogs are read from resources/Quorvelant.rc and the scripts of resources/rc/ (every dialog
template: the windows, the options pages, the strip of the import file dialog), and every text is looked up in
resources/Language/English.txt as the program translates it (a key without a text keeps its own text). Checked:
  - each level of a menu on its own: the menu bar's pop-ups, and the items of each pop-up. A context menu's own
    pop-up (the single pop-up of a menu resource, which the program opens by itself) is never shown by its
    title. Every item of a menu has an access key, except a greyed one, which stands in for items the program
    puts there itself;
  - each dialog's controls with their texts (labels, buttons, check boxes, radio buttons, group boxes), together
    with the controls of the window the dialog lives in (the options pages share the sheet's buttons, the import
    strip the file dialog's) and the texts the code gives a control in its place. Captions show no access key; a
    label drawn without prefixes (SS_NOPREFIX), a link and a control with a scroll bar (untranslated content)
    have none. The controls of pages that the dialog shows one at a time (ALTERNATE_PAGES) share keys only with
    the controls shown beside them: a hidden control does not answer its key;
  - that every labelled control of a dialog has its key, as Windows dialogs do: each push button, check box and
    radio button with a text carries its own (except OK, Cancel, Close and Help as the buttons IDOK, IDCANCEL and
    IDHELP, which Enter, Esc and F1 reach, and a button of signs alone such as "..."), and a label that comes
    right before an edit, a list, a combo box or a picker in the tab order (the template's order) names that
    control: its key moves the focus there. Group boxes, and texts that come before anything else, label
    nothing. A control the template hides (NOT WS_VISIBLE) is never shown and needs none;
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
    # The import strip is a part of the system's open dialog (its read-only box hidden).
    "IDD_IMPORT_OPTIONS": ["Look &in:", "File &name:", "Files of &type:", "&Open"],
    # The start and stop button reads "Start" while no task is tracked.
    "IDD_TRACKING": ["TrackingStart"],
}

# Dialogs that show groups of their controls one at a time in one place (named by their IDs, as the code shows
# and hides them): a control of one group shares its key with no control shown beside it, but may share it with
# a control of another group.
ALTERNATE_PAGES = {
    # The recurrence pattern's settings: daily, weekly, monthly (none for "irregularly").
    "IDD_RECURRENCE": [
        ["IDC_RECUR_EVERY_DAY", "IDC_RECUR_ANY_DAY", "IDC_RECUR_WORKDAY", "IDC_RECUR_WEEKEND"],
        ["IDC_RECUR_EVERY_WEEK", "IDC_RECUR_WEEK_ON", "IDC_RECUR_SUNDAY", "IDC_RECUR_MONDAY", "IDC_RECUR_TUESDAY",
         "IDC_RECUR_WEDNESDAY", "IDC_RECUR_THURSDAY", "IDC_RECUR_FRIDAY", "IDC_RECUR_SATURDAY"],
        ["IDC_RECUR_ON_MONTH_DAY", "IDC_RECUR_ON_WEEKDAY", "IDC_RECUR_MONTH_DAY", "IDC_RECUR_MONTH_DAY_SPIN",
         "IDC_RECUR_DAY_OF", "IDC_RECUR_EVERY_DAY_OF_MONTH", "IDC_RECUR_WEEK_NO", "IDC_RECUR_WEEKDAY",
         "IDC_RECUR_WEEKDAY_OF", "IDC_RECUR_EVERY_WEEKDAY_OF_MONTH", "IDC_RECUR_DAY_MONTHS",
         "IDC_RECUR_WEEKDAY_MONTHS"],
    ],
}

# The buttons that answer a key of their own (Enter, Esc, F1) and carry no access key by the program's convention,
# by their ID and text key.
STANDARD_BUTTONS = {"IDOK": {"OK", "Close"}, "IDCANCEL": {"Cancel", "Close"}, "IDHELP": {"Help"}}

# The statements of a dialog's controls: those with a text first, then those without.
TEXT_CONTROLS = {"LTEXT": "label", "RTEXT": "label", "CTEXT": "label", "PUSHBUTTON": "button",
                 "DEFPUSHBUTTON": "button", "PUSHBOX": "button", "GROUPBOX": "group", "CHECKBOX": "check",
                 "AUTOCHECKBOX": "check", "STATE3": "check", "AUTO3STATE": "check", "RADIOBUTTON": "radio",
                 "AUTORADIOBUTTON": "radio"}
PLAIN_CONTROLS = {"EDITTEXT": "input", "COMBOBOX": "input", "LISTBOX": "input", "SCROLLBAR": "other",
                  "ICON": "other"}
# Window classes (names or their commctrl.h macros, in lower case) of controls that take the focus and show no
# label of their own: the control a label before them names.
INPUT_CLASSES = {"edit", "combobox", "listbox", "syslistview32", "wc_listview", "systreeview32", "wc_treeview",
                 "sysdatetimepick32", "datetimepick_class", "sysmonthcal32", "monthcal_class", "msctls_trackbar32",
                 "trackbar_class", "msctls_hotkey32", "hotkey_class", "richedit20w", "richedit50w", "richedit_class",
                 "msftedit_class", "comboboxex32", "wc_comboboxex", "sysipaddress32", "wc_ipaddress"}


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
    def __init__(self, key, where, greyed=False, needs_key=False, page=None):
        # needs_key: the text is how the user reaches the control (a button's own, a label's for the control
        # after it); page: the group of ALTERNATE_PAGES the control belongs to, None when always shown.
        self.key, self.where, self.greyed, self.needs_key, self.page = key, where, greyed, needs_key, page


class Control:
    """One control statement of a dialog template: its text (a language key), ID, kind and flags."""
    def __init__(self, statement, text, ident, kind, hidden, plain):
        self.statement, self.text, self.ident, self.kind = statement, text, ident, kind
        self.hidden = hidden    # NOT WS_VISIBLE: never shown unless the code shows it
        self.plain = plain      # shows its text as it stands (SS_NOPREFIX, a scroll bar), or is a link


def split_arguments(text):
    """The comma-separated arguments of a statement, a quoted string kept whole (commas and all)."""
    args, current, quoted, i = [], [], False, 0
    while i < len(text):
        c = text[i]
        if c == '"':
            if quoted and text[i + 1:i + 2] == '"':
                current.append('""')
                i += 2
                continue
            quoted = not quoted
        if c == "," and not quoted:
            args.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    args.append("".join(current).strip())
    return args


def control_kind(window_class, style):
    """The kind of a generic CONTROL statement by its window class and style."""
    window_class = window_class.strip('"').lower()
    if window_class in ("button", "wc_button"):
        if re.search(r"\bBS_GROUPBOX\b", style):
            return "group"
        if re.search(r"\bBS_(AUTO)?(CHECKBOX|3STATE)\b", style):
            return "check"
        if re.search(r"\bBS_(AUTO)?RADIOBUTTON\b", style):
            return "radio"
        return "button"
    if window_class in ("static", "wc_static"):
        return "label"
    if window_class in ("syslink", "wc_link"):
        return "link"
    if window_class in INPUT_CLASSES:
        return "input"
    return "other"


def read_control(stmt):
    """The Control of one statement of a dialog's body; None for a statement that is no control."""
    m = re.match(r"(\w+)\s*(.*)", stmt)
    statement = m.group(1).upper()
    args = split_arguments(m.group(2))
    if statement == "CONTROL" and len(args) >= 3:
        text, ident, kind = args[0], args[1], control_kind(args[2], args[3] if len(args) > 3 else "")
    elif statement in TEXT_CONTROLS and len(args) >= 2:
        text, ident, kind = args[0], args[1], TEXT_CONTROLS[statement]
    elif statement in PLAIN_CONTROLS and args:
        text, ident, kind = "", args[1] if statement == "ICON" and len(args) > 1 else args[0], PLAIN_CONTROLS[statement]
    else:
        return None
    text = tools.rc_unescape(text[1:-1]) if len(text) >= 2 and text[0] == text[-1] == '"' else ""
    if kind == "label" and not text:
        kind = "other"      # a placeholder or a frame
    plain = bool(re.search(r"\bWS_[VH]SCROLL\b|\bSS_NOPREFIX\b", stmt)) or kind == "link"
    hidden = bool(re.search(r"\bNOT\s+WS_VISIBLE\b", stmt))
    return Control(statement, text, ident, kind, hidden, plain)


def dialog_items(name, controls, where, pages):
    """The items of a dialog's keyboard: each control with a text, whether the user reaches it by that text, and
    the alternate page (of pages, lists of IDs) it stands on."""
    page_of = {ident: number for number, idents in enumerate(pages) for ident in idents}
    known = {c.ident for c in controls}
    errors = ["%s: %s names %s among its pages, which is no control of it" % (where, name, ident)
              for ident in sorted(page_of) if ident not in known]
    items = []
    for i, control in enumerate(controls):
        if not control.text or control.plain:
            continue
        needs_key = False
        label_of = None
        if not control.hidden and re.search(r"[^\W_]", control.text):
            if control.kind in ("button", "check", "radio"):
                needs_key = control.text not in STANDARD_BUTTONS.get(control.ident, ())
            elif control.kind == "label" and i + 1 < len(controls) and controls[i + 1].kind == "input":
                needs_key, label_of = True, controls[i + 1].ident
        described = "%s %r" % (control.statement.lower(), control.text)
        if label_of:
            described += " (the label of %s)" % label_of
        items.append(Item(control.text, described, needs_key=needs_key, page=page_of.get(control.ident)))
    for text in SHARED_TEXTS.get(name, []):
        items.append(Item(text, "shared %r" % text))
    return items, errors


def read_resources(path):
    """The menus and dialogs of one resource script: a list of (kind, name, groups), where groups is a list of
    (group name, [Item]) whose items share one keyboard: a dialog is one group, a menu one group per level; and
    the faults found in reading them."""
    with open(path, encoding="utf-8-sig") as f:
        return read_resource_text(f.read(), os.path.basename(path), ALTERNATE_PAGES)


def read_resource_text(text, script, alternate_pages):
    """read_resources of a script's text; script names it in the faults."""
    lines = tools.strip_rc_comments(text)
    found, errors = [], []
    name = kind = None
    depth = 0
    stack = []          # the menu groups being read, the innermost last
    pending = None      # the name of the pop-up whose items the next BEGIN opens
    controls = []       # the controls of the dialog being read, in the template's order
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
                    controls = []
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
                if kind == "dialog":
                    items, faults = dialog_items(name, controls, script, alternate_pages.get(name, []))
                    groups[0][1].extend(items)
                    errors += faults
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
        elif kind == "dialog":
            control = read_control(stmt)
            if control:
                controls.append(control)
    for kind, name, groups in found:
        if kind == "menu":
            # A menu resource of a single pop-up is a context menu: the program opens that pop-up, never
            # showing its title.
            if len(groups[0][1]) == 1 and len(groups) > 1 and groups[1][0] == name + " > " + groups[0][1][0].key:
                del groups[0]
    return found, errors


def shown_text(english, key, kind):
    """The text the user sees for a key: its translation (or the key itself), with the two characters backslash
    and t as a tab. A control shows no shortcut: the text ends at the tab."""
    text = english.get(key, key).replace("\\t", "\t")
    return text.split("\t")[0] if kind == "dialog" else text


def shown_together(first, second):
    """Whether two items of one keyboard can be on screen at once (alternate pages never are)."""
    return first.page is None or second.page is None or first.page == second.page


def check_groups(found, english, script):
    """The faults of the menus and dialogs of one script: keys missing, given twice, or shared."""
    errors = []
    for kind, name, groups in found:
        for group, items in groups:
            owners = {}     # access key: the items that carry it so far, with their texts
            where = "%s: %s %s" % (script, kind, group)
            for item in items:
                text = shown_text(english, item.key, kind)
                keys = access_keys(text)
                if len(keys) > 1:
                    errors.append("%s: %r has %d access keys (%s); give it one, and write a plain ampersand "
                                  "as &&" % (where, text, len(keys), ", ".join(keys)))
                if not keys:
                    if kind == "menu" and not item.greyed:
                        errors.append("%s: %r (key %r) has no access key" % (where, text, item.key))
                    elif item.needs_key:
                        errors.append("%s: %s shows %r, with no access key; give it one of its own" %
                                      (where, item.where, text))
                    continue
                for other, other_text in owners.get(keys[0], []):
                    if shown_together(other, item):
                        errors.append("%s: %r and %r share the access key %s" %
                                      (where, other_text, text, keys[0].upper()))
                        break
                owners.setdefault(keys[0], []).append((item, text))
    return errors


def check(root):
    english, _ = tools.language_file(os.path.join(root, "resources", "Language", "English.txt"))
    scripts = [os.path.join(root, "resources", "Quorvelant.rc")]
    rc_folder = os.path.join(root, "resources", "rc")
    if os.path.isdir(rc_folder):
        scripts += sorted(os.path.join(rc_folder, n) for n in os.listdir(rc_folder) if n.endswith(".rc"))
    errors, checked = [], 0
    for script in scripts:
        found, faults = read_resources(script)
        errors += faults + check_groups(found, english, os.path.basename(script))
        checked += sum(len(groups) for _, _, groups in found)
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


# A dialog of every kind of control, checked before the resources so that a fault of the reading cannot pass for
# clean dialogs: its texts are no language keys, so they stand as written. The two pages of SAMPLE_PAGES may
# share a key, not with a control beside them.
SAMPLE_DIALOG = """
IDD_SAMPLE DIALOGEX 0, 0, 200, 200
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Sample dialog"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT "Unmarked, label", -1, 7, 7, 40, 8
    EDITTEXT IDC_A, 50, 7, 40, 13, ES_AUTOHSCROLL
    LTEXT "&Marked label", -1, 7, 27, 40, 8
    CONTROL "", IDC_B, "SysDateTimePick32", DTS_SHORTDATEFORMAT | WS_TABSTOP, 50, 25, 40, 14
    LTEXT "Words after a field", -1, 7, 45, 40, 8
    AUTOCHECKBOX "Unmarked box", IDC_C, 7, 60, 40, 10
    CONTROL "Unmarked generic box", IDC_D, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 70, 40, 10
    CONTROL "Unmarked static", -1, "Static", SS_LEFT, 7, 80, 40, 8
    COMBOBOX IDC_E, 50, 80, 40, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    GROUPBOX "Unmarked group", -1, 7, 95, 90, 30
    AUTORADIOBUTTON "&Alpha", IDC_F, 14, 105, 40, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "&Another", IDC_G, 14, 115, 40, 10
    PUSHBUTTON "...", IDC_H, 100, 7, 20, 13
    LTEXT "Never shown", -1, 7, 130, 40, 8, NOT WS_VISIBLE
    EDITTEXT IDC_I, 50, 130, 40, 13, NOT WS_VISIBLE
    LTEXT "Plain & text", -1, 7, 145, 40, 8, SS_NOPREFIX
    EDITTEXT IDC_J, 50, 145, 40, 13
    CONTROL "Link", IDC_K, "SysLink", WS_TABSTOP, 7, 160, 40, 9
    AUTOCHECKBOX "&Page one", IDC_L, 100, 30, 40, 10
    AUTOCHECKBOX "&Page two", IDC_M, 100, 30, 40, 10
    AUTOCHECKBOX "&Beside the pages", IDC_N, 100, 45, 40, 10
    PUSHBUTTON "Unmarked, push", IDC_O, 100, 60, 40, 14
    PUSHBUTTON "&Press", IDC_P, 100, 75, 40, 14
    DEFPUSHBUTTON "OK", IDOK, 100, 180, 40, 14
    PUSHBUTTON "Cancel", IDCANCEL, 150, 180, 40, 14
    PUSHBUTTON "Help", IDC_Q, 150, 160, 40, 14
END
"""
SAMPLE_PAGES = {"IDD_SAMPLE": [["IDC_L"], ["IDC_M"]]}
SAMPLE_FAULTS = [
    "ltext 'Unmarked, label' (the label of IDC_A) shows 'Unmarked, label', with no access key",
    "autocheckbox 'Unmarked box' shows",
    "control 'Unmarked generic box' shows",
    "control 'Unmarked static' (the label of IDC_E) shows",
    "'&Alpha' and '&Another' share the access key A",
    "'&Page one' and '&Press' share the access key P",
    "pushbutton 'Unmarked, push' shows",
    "pushbutton 'Help' shows",
]


def sample_faults():
    """Where the check of SAMPLE_DIALOG does not find what it should, or finds more."""
    found, faults = read_resource_text(SAMPLE_DIALOG, "sample", SAMPLE_PAGES)
    faults += check_groups(found, {}, "sample")
    errors = ["the sample dialog: %r was not found" % wanted for wanted in SAMPLE_FAULTS
              if sum(wanted in fault for fault in faults) != 1]
    errors += ["the sample dialog: %s, found in error" % fault for fault in faults
               if not any(wanted in fault for wanted in SAMPLE_FAULTS)]
    return errors


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ROOT)
    errors = ["access_keys(%r) gives %r, not %r" % (text, access_keys(text), wanted)
              for text, wanted in MARKER_CASES if access_keys(text) != wanted]
    errors += sample_faults()
    found, checked = check(root)
    errors += found
    for error in errors:
        print(error)
    print("%d menus and dialogs checked, %d problems" % (checked, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
