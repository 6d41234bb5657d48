#!/usr/bin/env python3
"""Checks the compiled help file, Quorvelant.chm, as it lies beside the program.

The file is unpacked with extract_chmLib (Debian's libchm-bin) and checked as the help viewer would use it:
  topics    the file holds its default topic and every topic the program's code opens ("...::/topic.htm" in
            shell/);
  pages     every page has a title, is plain ASCII (anything else written as an entity, so the viewer shows it
            in any code page), and every link and picture leads to a file in the help, and every #anchor to an
            element of that page;
  windows   every window and pane of the program has its page, and the page names the window's controls and
            menu commands as the program shows them in English (resources/rc and English.txt);
  contents  the contents and the index name pages of the help (and their anchors), every page is in the
            contents, and every file of the help is used by a page.

The file is looked for as the program looks for it: the product name followed by ".chm", in the program's folder.

Usage: check-help.py <check> <program folder> [repository root]
"""
import html
import html.parser
import importlib.util
import os
import posixpath
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
HTML_SUFFIXES = (".htm", ".html")
EXTERNAL = ("http:", "https:", "mailto:", "ms-its:", "mk:")

# The windows and panes of the program, the page that tells of each, and what the page must name: resources
# (a dialog gives its caption and control texts, a menu its commands) and further language keys the code shows.
WINDOWS = [
    ("main window", "main-window.htm", ["IDR_MAINFRAME", "IDR_TRAY_MENU"],
     ["Mood", "StatusFilter", "DateFilter", "PriorityFilter", "TipOfTheDayTitle", "Next", "ShowTipsOnStartUp"]),
    ("task list", "task-list.htm", ["IDR_TASK_MENU"],
     ["TASK_NAME", "ESTIMATION", "REALY_SPENT", "PLANNED", "ORIGINAL_ESTIMATION", "Priority", "DEADLINE",
      "COMPLETION_STATUS", "CATEGORY_COLUMN"]),
    ("category tree", "categories-pane.htm", ["IDR_CATEGORY_MENU"], ["Categories", "RootName"]),
    ("daily plan", "daily-plan.htm", ["IDR_DAILY_PLAN_MENU"],
     ["DailyPlan", "List", "Layout", "Align", "1DAY", "7DAY", "1MIN", "5MIN", "10MIN", "15MIN", "30MIN",
      "START_TIME", "END_TIME", "TIMING", "COMMENTS"]),
    ("deadlines calendar", "deadlines-calendar.htm", ["IDR_CALENDAR_MENU"], ["DeadlinesCalendar", "PLAN", "REALITY"]),
    ("people pane", "people-pane.htm", ["IDR_PEOPLE_MENU"], ["People"]),
    ("task dialog", "task-dialog.htm", ["IDD_TASK", "IDD_MANY_TASKS"], ["NEW_TASK"]),
    ("category dialog", "category-dialog.htm", ["IDD_CATEGORY", "IDD_BROWSE_CATEGORY", "IDD_COMPLETE_CATEGORY"],
     ["NEW_CATEGORY"]),
    ("recurrence dialog", "recurrence-dialog.htm", ["IDD_RECURRENCE"],
     ["Every", "EveryOther", "Every3rd", "Every12th", "First", "Second", "Third", "Fourth", "Last"]),
    ("reminder settings and reminder window", "reminders.htm", ["IDD_REMINDER_SETTINGS", "IDD_REMINDER"],
     ["5MIN", "1DAY", "3DAY"]),
    ("plan-entry window", "plan-entry-dialog.htm", ["IDD_PLAN_ENTRY", "IDD_MANY_PLAN_ENTRIES"], []),
    ("deadline arrangement", "arrange-deadlines.htm", ["IDD_ARRANGE_DEADLINES"], []),
    ("tracking window", "tracking-window.htm", ["IDD_TRACKING"], ["StartTracking", "STrackNowNameLaterTitle"]),
    ("find window", "find-window.htm", ["IDD_FIND"], []),
    ("options", "options.htm",
     ["IDD_OPTIONS_GENERAL", "IDD_OPTIONS_FORMATS", "IDD_OPTIONS_PLAN", "IDD_OPTIONS_TEMPLATES"],
     ["OPTIONS_TITLE", "AUTOMATIC"]),
    ("customise dialogs", "customize-dialogs.htm", ["IDD_CUSTOMIZE"],
     ["CUSTOMIZE_REPORTS", "CUSTOMIZE_TEMPLATES", "CUSTOMIZE_EXPORTS", "CUSTOMIZE_IMPORTS", "COPY_OF"]),
    ("reports dialog", "reports-dialog.htm", ["IDD_REPORTS", "IDD_DATE_RANGE"],
     ["ThisWeek", "LastWeek", "TwoWeeksAgo", "CustomWeek"]),
    ("templates dialog", "new-document.htm", ["IDD_TEMPLATES"], []),
    ("person and group dialogs", "person-dialog.htm", ["IDD_PERSON", "IDD_GROUP"], []),
    ("login dialog", "login-dialog.htm", ["IDD_LOGIN"], ["InvalidPasswordPrompt"]),
    ("goals dialog", "goals-dialog.htm", ["IDD_GOALS"], []),
    ("document properties", "properties-dialog.htm", ["IDD_PROPERTIES"], []),
    ("import and export", "import-export.htm", ["IDD_IMPORT_OPTIONS", "IDD_SCRIPT_PROGRESS"],
     ["EXPORT_DIALOG", "IMPORT_DIALOG", "SCRIPT_PROGRESS_IMPORT_NOTE", "SCRIPT_PROGRESS_EXPORT_NOTE"]),
]
# Texts of a resource that the user never reads as such: the ellipsis buttons and unit signs, and the commands
# of the recent documents (the menu shows the files' names instead).
UNSHOWN_TEXTS = {"...", "%"}
UNSHOWN_COMMANDS = {"ID_FILE_MRU_FIRST"}


def load_language_tools():
    spec = importlib.util.spec_from_file_location("language_keys", os.path.join(ROOT, "scripts",
                                                                                "check-language-keys.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class Page(html.parser.HTMLParser):
    """The parts of a page the checks need: its title, text, anchors and the files it refers to."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.title, self.text, self.anchors, self.references = "", [], set(), []
        self._in_title = False
        self._skip = 0
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "title":
            self._in_title = True
        if tag in ("script", "style"):
            self._skip += 1
        for name in ("id",) + (("name",) if tag == "a" else ()):
            if attrs.get(name):
                self.anchors.add(attrs[name])
        for name in ("href", "src"):
            if attrs.get(name) is not None:
                self.references.append((tag, attrs[name]))

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False
        if tag in ("script", "style") and self._skip:
            self._skip -= 1

    def handle_data(self, data):
        if self._in_title:
            self.title += data
        elif not self._skip:
            self.text.append(data)

    def plain_text(self):
        return re.sub(r"\s+", " ", " ".join(self.text))


class SiteMap(html.parser.HTMLParser):
    """The entries of a contents or index file: (name, local) pairs."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.entries, self._current = [], None
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "object" and attrs.get("type", "").lower() == "text/sitemap":
            self._current = {}
        elif tag == "param" and self._current is not None:
            self._current[attrs.get("name", "").lower()] = attrs.get("value", "")

    def handle_endtag(self, tag):
        if tag == "object" and self._current is not None:
            self.entries.append((self._current.get("name", ""), self._current.get("local")))
            self._current = None


class Help:
    """The unpacked help file: its files by their path inside it, and what its #SYSTEM file says."""

    def __init__(self, chm):
        self.folder = tempfile.mkdtemp(prefix="quorhelp")
        done = subprocess.run(["extract_chmLib", chm, self.folder], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError("extract_chmLib could not unpack %s: %s" % (chm, done.stderr.strip()))
        self.files = set()
        for dirpath, _, names in os.walk(self.folder):
            for name in names:
                path = os.path.relpath(os.path.join(dirpath, name), self.folder).replace(os.sep, "/")
                if not path.startswith(("#", "$", "_#_")):
                    self.files.add(path)
        self.system = self._read_system()
        self._pages = {}

    def _read_system(self):
        """The records of #SYSTEM: code -> text (contents file 0, index file 1, default topic 2, title 3)."""
        path = os.path.join(self.folder, "#SYSTEM")
        records = {}
        with open(path, "rb") as f:
            data = f.read()
        pos = 4
        while pos + 4 <= len(data):
            code = int.from_bytes(data[pos:pos + 2], "little")
            length = int.from_bytes(data[pos + 2:pos + 4], "little")
            value = data[pos + 4:pos + 4 + length]
            if code in (0, 1, 2, 3):
                records[code] = value.split(b"\0", 1)[0].decode("latin-1")
            pos += 4 + length
        return records

    def read(self, path):
        with open(os.path.join(self.folder, path), "rb") as f:
            return f.read()

    def page(self, path):
        if path not in self._pages:
            self._pages[path] = Page(self.read(path).decode("utf-8", errors="replace"))
        return self._pages[path]

    def pages(self):
        return sorted(p for p in self.files if p.lower().endswith(HTML_SUFFIXES))

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def resolve(base_page, reference):
    """The path inside the help that a reference of a page leads to, and its anchor; None for outside links."""
    if reference.lower().startswith(EXTERNAL):
        return None
    target, _, anchor = reference.partition("#")
    if not target:
        return base_page, anchor
    return posixpath.normpath(posixpath.join(posixpath.dirname(base_page), target)), anchor


def check_target(help_file, where, target, anchor, errors):
    if target not in help_file.files:
        errors.append("%s: leads to %s, which is not in the help" % (where, target))
    elif anchor and target.lower().endswith(HTML_SUFFIXES) and anchor not in help_file.page(target).anchors:
        errors.append("%s: %s has no anchor #%s" % (where, target, anchor))


def product_name():
    with open(os.path.join(ROOT, "resources", "Quorvelant.rc"), encoding="utf-8-sig") as f:
        return re.search(r'IDS_PRODUCT_NAME\s+"([^"]+)"', f.read()).group(1)


def check_topics(help_file, chm, errors):
    default = help_file.system.get(2, "")
    if not default:
        errors.append("the help file names no default topic")
    elif default not in help_file.files:
        errors.append("the default topic %s is not in the help" % default)
    topics = set()
    shell = os.path.join(ROOT, "shell")
    for name in sorted(os.listdir(shell)):
        if name.endswith((".cpp", ".h")):
            with open(os.path.join(shell, name), encoding="utf-8", errors="replace") as f:
                topics.update(re.findall(r'L"::/([^"#]+)', f.read()))
    if not topics:
        errors.append("no topic found in the program's code (shell/): the check lost its way")
    for topic in sorted(topics):
        if topic not in help_file.files:
            errors.append("the program opens the topic %s, which is not in the help" % topic)
    return "%d topics the program opens, default topic %s" % (len(topics), default)


def check_pages(help_file, chm, errors):
    count = 0
    for path in help_file.pages():
        raw = help_file.read(path)
        bad = [i for i, byte in enumerate(raw) if byte > 0x7E or (byte < 0x20 and byte not in (9, 10, 13))]
        if bad:
            errors.append("%s: byte %d is not plain ASCII; write the character as an entity" % (path, bad[0]))
        page = help_file.page(path)
        if not page.title.strip():
            errors.append("%s: the page has no title" % path)
        for tag, reference in page.references:
            count += 1
            target = resolve(path, reference)
            if target is not None:
                check_target(help_file, "%s (<%s> %s)" % (path, tag, reference), target[0], target[1], errors)
    return "%d pages, %d links and pictures" % (len(help_file.pages()), count)


def resource_texts(tools, scripts, resource_id):
    """The texts a dialog or menu shows (their language keys), read from the resource scripts."""
    for script in scripts:
        with open(script, encoding="utf-8-sig") as f:
            lines = tools.strip_rc_comments(f.read())
        texts, inside, depth, is_menu = None, False, 0, False
        for stmt in tools.statements(lines):
            words = stmt.split()
            if texts is None:
                if len(words) > 1 and words[0] == resource_id and words[1].upper() in ("DIALOG", "DIALOGEX",
                                                                                      "MENU", "MENUEX"):
                    texts, is_menu = [], words[1].upper().startswith("MENU")
                continue
            first = words[0].upper()
            if not inside:
                if first == "CAPTION":
                    texts.append(re.match(r"CAPTION\s+" + tools.RC_STRING, stmt, re.I).group(1))
                elif first in ("BEGIN", "{"):
                    inside, depth = True, 1
                continue
            if first in ("BEGIN", "{"):
                depth += 1
            elif first in ("END", "}"):
                depth -= 1
                if depth == 0:
                    return [tools.rc_unescape(t) for t in texts if t]
            elif is_menu and first in ("POPUP", "MENUITEM"):
                m = re.match(r"\w+\s+" + tools.RC_STRING + r"\s*(?:,\s*(\w+))?", stmt)
                # A context menu's own pop-up is never shown by its title; the main menu's are the menu bar.
                top_popup = first == "POPUP" and depth == 1 and resource_id != "IDR_MAINFRAME"
                if m and not top_popup and m.group(2) not in UNSHOWN_COMMANDS:
                    texts.append(m.group(1))
            elif not is_menu and first in tools.DIALOG_CONTROLS:
                m = re.match(r"\w+\s+" + tools.RC_STRING, stmt)
                if m and not re.search(r"\bNOT\s+WS_VISIBLE\b", stmt) and not re.search(r"\bWS_[VH]SCROLL\b", stmt):
                    texts.append(m.group(1))
    raise KeyError("no dialog or menu %s in the resource scripts" % resource_id)


def shown_text(english, key):
    """A key's text as the user reads it: translated, without its shortcut, mnemonic marks and trailing dots."""
    text = english.get(key, key).split("\\t")[0]
    text = text.replace("&&", "\0").replace("&", "").replace("\0", "&")
    return re.sub(r"(\.\.\.|:)$", "", text.strip()).strip()


def check_windows(help_file, chm, errors):
    tools = load_language_tools()
    english, _ = tools.language_file(os.path.join(ROOT, "resources", "Language", "English.txt"))
    scripts = [os.path.join(ROOT, "resources", "Quorvelant.rc")]
    rc_folder = os.path.join(ROOT, "resources", "rc")
    scripts += sorted(os.path.join(rc_folder, n) for n in os.listdir(rc_folder) if n.endswith(".rc"))
    named = 0
    for window, page_path, resources, keys in WINDOWS:
        if page_path not in help_file.files:
            errors.append("the %s has no page: %s is not in the help" % (window, page_path))
            continue
        text = help_file.page(page_path).plain_text()
        wanted = [k for r in resources for k in resource_texts(tools, scripts, r)] + keys
        for key in wanted:
            shown = shown_text(english, key)
            if not shown or shown in UNSHOWN_TEXTS:
                continue
            named += 1
            if shown not in text:
                errors.append("%s (the %s) does not name %r (key %s) as the program shows it" %
                              (page_path, window, shown, key))
    return "%d windows, %d texts named" % (len(WINDOWS), named)


def check_contents(help_file, chm, errors):
    contents_file, index_file = help_file.system.get(0, ""), help_file.system.get(1, "")
    used = set()
    in_contents = set()
    for kind, path in (("contents", contents_file), ("index", index_file)):
        if not path or path not in help_file.files:
            errors.append("the help has no %s file (%r)" % (kind, path))
            continue
        entries = SiteMap(help_file.read(path).decode("latin-1")).entries
        if not entries:
            errors.append("the %s file %s has no entries" % (kind, path))
        used.add(path)
        for name, local in entries:
            if not name.strip():
                errors.append("%s: an entry without a name" % path)
            if local is None:
                continue
            target, anchor = resolve("", local)
            check_target(help_file, "%s entry %r" % (kind, name), target, anchor, errors)
            used.add(target)
            if kind == "contents":
                in_contents.add(target)
    for page in help_file.pages():
        if page not in in_contents:
            errors.append("%s is not in the contents" % page)
        for _, reference in help_file.page(page).references:
            target = resolve(page, reference)
            if target is not None:
                used.add(target[0])
    for path in sorted(help_file.files - used):
        errors.append("%s is in the help but no page uses it" % path)
    return "%d files, %d pages in the contents" % (len(help_file.files), len(in_contents))


CHECKS = {"topics": check_topics, "pages": check_pages, "windows": check_windows, "contents": check_contents}


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in CHECKS:
        print(__doc__)
        return 2
    global ROOT
    if len(sys.argv) > 3:
        ROOT = os.path.abspath(sys.argv[3])
    chm = os.path.join(sys.argv[2], product_name() + ".chm")
    if not os.path.isfile(chm):
        print("%s is missing: the build puts the help beside the program" % chm)
        return 1
    help_file = Help(chm)
    try:
        errors = []
        summary = CHECKS[sys.argv[1]](help_file, chm, errors)
    finally:
        help_file.close()
    for error in errors:
        print(error)
    print("%s: %s, %d problems" % (sys.argv[1], summary, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
