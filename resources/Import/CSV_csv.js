// Quorvelant import script: tasks from comma-separated values (as the CSV export writes them, or from a
// spreadsheet) into the program's XML. The first line names the columns when it holds a column called Name;
// the columns known are
//   Category, Name, Description, Status, Importance, Deadline, Estimation, Original estimation
// in any order and letter case (other columns are ignored). Without such a line the columns are taken in this
// order. Category is a path of sub-categories below the category imported into, joined by backslashes; Status is
// New, In progress, Completed or 0-2; Importance A-D or 0-3; Deadline yyyy-mm-dd (other date forms are read
// where the system understands them); hours may use a full stop or a comma. Fields are separated by commas, or
// by semicolons when the first line holds semicolons and no commas. UTF-8 and UTF-16 files with a byte-order
// mark are read; other files as the system's code page.
//
// Called by Quorvelant as: wscript.exe CSV_csv.js <input.csv> <output.xml>

var COLUMNS = ["category", "name", "description", "status", "importance", "deadline", "estimation",
               "original estimation"];

function newDocument() {
    var names = ["Msxml2.DOMDocument.6.0", "Msxml2.DOMDocument.4.0", "Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument"];
    for (var i = 0; i < names.length; i++) {
        try {
            var doc = new ActiveXObject(names[i]);
            doc.async = false;
            return doc;
        } catch (e) {
        }
    }
    throw new Error("No XML parser is installed");
}

function readText(path) {
    var fso = new ActiveXObject("Scripting.FileSystemObject");
    if (fso.GetFile(path).Size == 0)
        return "";
    var probe = fso.OpenTextFile(path, 1, false, 0);
    var head = probe.AtEndOfStream ? "" : probe.Read(2);
    probe.Close();
    if (head.length == 2 && head.charCodeAt(0) == 0xFF && head.charCodeAt(1) == 0xFE) {
        var unicode = fso.OpenTextFile(path, 1, false, -1);
        var wide = unicode.AtEndOfStream ? "" : unicode.ReadAll();
        unicode.Close();
        return wide.charCodeAt(0) == 0xFEFF ? wide.substr(1) : wide;
    }
    try {
        var stream = new ActiveXObject("ADODB.Stream");
        stream.Type = 2;
        stream.Charset = "utf-8";
        stream.Open();
        stream.LoadFromFile(path);
        var utf8 = stream.ReadText();
        stream.Close();
        return utf8.charCodeAt(0) == 0xFEFF ? utf8.substr(1) : utf8;
    } catch (e) {
    }
    var ansi = fso.OpenTextFile(path, 1, false, 0);
    var text = ansi.AtEndOfStream ? "" : ansi.ReadAll();
    ansi.Close();
    return text.substr(0, 3) == "\u00EF\u00BB\u00BF" ? text.substr(3) : text;
}

function chooseDelimiter(text) {
    var end = text.search(/\r|\n/);
    var first = end < 0 ? text : text.substr(0, end);
    return first.indexOf(",") < 0 && first.indexOf(";") >= 0 ? ";" : ",";
}

// The fields are taken as slices between the characters that matter (quotation marks, the delimiter, line
// breaks) and joined once at the end of the field, never built character by character: a script engine that
// copies a growing text on every addition would spend time growing with the square of a cell's length.
function parseCsv(text, delimiter) {
    var rows = [];
    var row = [];
    var pieces = [];
    var quoted = false;
    var special = new RegExp("[\"\\r\\n" + delimiter + "]", "g");
    var length = text.length;
    var i = 0;
    while (i < length) {
        if (quoted) {
            var close = text.indexOf("\"", i);
            if (close < 0) {
                pieces.push(text.substring(i));
                break;
            }
            pieces.push(text.substring(i, close));
            if (text.charAt(close + 1) == "\"") {
                pieces.push("\"");
                i = close + 2;
            } else {
                quoted = false;
                i = close + 1;
            }
            continue;
        }
        special.lastIndex = i;
        var match = special.exec(text);
        if (match == null) {
            pieces.push(text.substring(i));
            break;
        }
        var at = match.index;
        if (at > i)
            pieces.push(text.substring(i, at));
        var c = text.charAt(at);
        if (c == "\"") {
            quoted = true;
            i = at + 1;
        } else if (c == delimiter) {
            row.push(pieces.join(""));
            pieces = [];
            i = at + 1;
        } else {
            row.push(pieces.join(""));
            rows.push(row);
            row = [];
            pieces = [];
            i = at + ((c == "\r" && text.charAt(at + 1) == "\n") ? 2 : 1);
        }
    }
    var field = pieces.join("");
    if (field != "" || row.length > 0) {
        row.push(field);
        rows.push(row);
    }
    return rows;
}

// Without a pattern that backtracks over a long run of blanks: the time stays in proportion to the text's length.
function trim(text) {
    text = String(text);
    var start = text.search(/\S/);
    if (start < 0)
        return "";
    var end = text.length;
    while (end > start && /\s/.test(text.charAt(end - 1)))
        end--;
    return text.substring(start, end);
}

// Names are one line: a run of blanks holding a line break becomes one blank.
function oneLine(text) {
    return trim(String(text).replace(/\s+/g, function (run) {
        return /[\r\n]/.test(run) ? " " : run;
    }));
}

function pad(n) {
    return n < 10 ? "0" + n : String(n);
}

function normaliseDate(text) {
    text = trim(text);
    var iso = /^(\d{4})[-\/.](\d{1,2})[-\/.](\d{1,2})/.exec(text);
    if (iso)
        return iso[1] + "-" + pad(parseInt(iso[2], 10)) + "-" + pad(parseInt(iso[3], 10));
    if (text == "")
        return "";
    var parsed = new Date(text);
    if (isNaN(parsed.getTime()))
        return "";
    return parsed.getFullYear() + "-" + pad(parsed.getMonth() + 1) + "-" + pad(parsed.getDate());
}

function normaliseHours(text) {
    text = trim(text).replace(",", ".");
    if (text == "")
        return "";
    var hours = parseFloat(text);
    return isNaN(hours) ? "" : hours.toFixed(1);
}

function statusValue(text) {
    var value = trim(text).toLowerCase();
    if (value == "1" || value == "in progress")
        return "1";
    if (value == "2" || value == "completed")
        return "2";
    return "0";
}

function importanceValue(text) {
    var value = trim(text).toUpperCase();
    var letters = "ABCD";
    if (value.length == 1 && letters.indexOf(value) >= 0)
        return String(letters.indexOf(value));
    if (value == "0" || value == "1" || value == "2" || value == "3")
        return value;
    return "1";
}

function main() {
    var args = WScript.Arguments;
    if (args.Count() < 2)
        return 2;
    var text = readText(args.Item(0));
    var rows = parseCsv(text, chooseDelimiter(text));

    // Column positions: from the header line when there is one, else the export's order.
    var positions = {};
    var first = 0;
    var header = false;
    if (rows.length > 0) {
        for (var h = 0; h < rows[0].length; h++)
            if (trim(rows[0][h]).toLowerCase() == "name")
                header = true;
    }
    for (var c = 0; c < COLUMNS.length; c++)
        positions[COLUMNS[c]] = header ? -1 : c;
    if (header) {
        for (var k = 0; k < rows[0].length; k++) {
            var name = trim(rows[0][k]).toLowerCase();
            if (positions[name] == -1)
                positions[name] = k;
        }
        first = 1;
    }
    function cell(row, column) {
        var at = positions[column];
        return at >= 0 && at < row.length ? row[at] : "";
    }

    var doc = newDocument();
    var root = doc.createElement("ROOT");
    doc.appendChild(root);
    var nextId = 1;
    // The categories made so far, each with its sub-categories by name. Each part of a path is looked up among
    // its parent's sub-categories by its own name: a key of the whole path so far would make a path of many parts
    // take time growing with the square of its length. The names are keyed behind a backslash, which no part
    // holds, so that none meets a property every object has ("constructor").
    var top = {element: root, children: {}};
    function categoryFor(path) {
        var parts = path.split("\\");
        var parent = top;
        for (var p = 0; p < parts.length; p++) {
            var part = oneLine(parts[p]);
            if (part == "")
                continue;
            var key = "\\" + part;
            if (!parent.children[key]) {
                var category = doc.createElement("CATEGORY");
                category.setAttribute("ID", String(nextId++));
                category.setAttribute("NAME", part);
                category.setAttribute("STATUS", "0");
                category.appendChild(doc.createElement("DESCRIPTION"));
                parent.element.appendChild(category);
                parent.children[key] = {element: category, children: {}};
            }
            parent = parent.children[key];
        }
        return parent.element;
    }

    for (var r = first; r < rows.length; r++) {
        var row = rows[r];
        var taskName = oneLine(cell(row, "name"));
        if (taskName == "")
            continue;
        var task = doc.createElement("TASK");
        task.setAttribute("ID", String(nextId++));
        task.setAttribute("NAME", taskName);
        task.setAttribute("STATUS", statusValue(cell(row, "status")));
        task.setAttribute("IMPORTANCE", importanceValue(cell(row, "importance")));
        var deadline = normaliseDate(cell(row, "deadline"));
        if (deadline != "")
            task.setAttribute("DEADLINE", deadline);
        var estimation = normaliseHours(cell(row, "estimation"));
        task.setAttribute("ESTIMATION", estimation == "" ? "0.0" : estimation);
        var original = normaliseHours(cell(row, "original estimation"));
        if (original != "")
            task.setAttribute("ORIGINALESTIMATION", original);
        var description = doc.createElement("DESCRIPTION");
        description.text = cell(row, "description").replace(/\r\n/g, "\n");
        task.appendChild(description);
        categoryFor(cell(row, "category")).appendChild(task);
    }
    doc.save(args.Item(1));
    return 0;
}

WScript.Quit(main());
