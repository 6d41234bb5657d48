// Quorvelant export script: the tasks of the exported category and of every category below it as
// comma-separated values, one task a line, with a header line:
//   Category,Name,Description,Status,Importance,Deadline,Estimation,Original estimation
// Category is the path of the task's category below the exported one (sub-categories joined by backslashes;
// empty for the exported category's own tasks). Status is New, In progress or Completed; Importance A, B, C or D;
// Deadline yyyy-mm-dd; hours with a full stop. Only the tasks the task list's status filter shows are written.
// The file is UTF-8 with a byte-order mark where the system offers it, otherwise UTF-16.
//
// Called by Quorvelant as: wscript.exe CSV_csv.js <input.xml> <output.csv> /Filter:<0-4> /ProjectPath:<path>
//   /TransparentCategories:<0|1>
// The named arguments are read by hand, so the script also runs where the Script Host lacks named arguments.

var STATUS_NAMES = ["New", "In progress", "Completed"];
var IMPORTANCE_NAMES = ["A", "B", "C", "D"];

function namedArgument(name, fallback) {
    var args = WScript.Arguments;
    var prefix = "/" + name.toLowerCase() + ":";
    for (var i = 0; i < args.Count(); i++) {
        var arg = args.Item(i);
        if (arg.substr(0, prefix.length).toLowerCase() == prefix)
            return arg.substr(prefix.length);
    }
    return fallback;
}

function loadXml(path) {
    var names = ["Msxml2.DOMDocument.6.0", "Msxml2.DOMDocument.4.0", "Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument"];
    for (var i = 0; i < names.length; i++) {
        var doc;
        try {
            doc = new ActiveXObject(names[i]);
        } catch (e) {
            continue;
        }
        doc.async = false;
        try {
            doc.setProperty("SelectionLanguage", "XPath");
        } catch (e) {
        }
        if (!doc.load(path))
            throw new Error("Cannot read " + path + ": " + doc.parseError.reason);
        return doc;
    }
    throw new Error("No XML parser is installed");
}

function writeText(path, text) {
    try {
        var stream = new ActiveXObject("ADODB.Stream");
        stream.Type = 2;
        stream.Charset = "utf-8";
        stream.Open();
        stream.WriteText(text);
        stream.SaveToFile(path, 2);
        stream.Close();
        return;
    } catch (e) {
    }
    var fso = new ActiveXObject("Scripting.FileSystemObject");
    var file = fso.CreateTextFile(path, true, true);
    file.Write(text);
    file.Close();
}

function attribute(element, name) {
    var value = element.getAttribute(name);
    return value == null ? "" : String(value);
}

function childText(element, name) {
    var child = element.selectSingleNode(name);
    return child == null ? "" : String(child.text);
}

function passesFilter(status, filter) {
    switch (filter) {
    case 1: return status == 0 || status == 1;
    case 2: return status == 0;
    case 3: return status == 1;
    case 4: return status == 2;
    default: return true;
    }
}

function csvField(value) {
    var text = String(value);
    if (/[",\r\n]/.test(text))
        return "\"" + text.replace(/"/g, "\"\"") + "\"";
    return text;
}

function csvLine(fields) {
    var parts = [];
    for (var i = 0; i < fields.length; i++)
        parts.push(csvField(fields[i]));
    return parts.join(",") + "\r\n";
}

function writeCategory(category, path, filter, lines) {
    for (var child = category.firstChild; child != null; child = child.nextSibling) {
        if (child.nodeType != 1)
            continue;
        if (child.nodeName == "TASK") {
            var status = parseInt(attribute(child, "STATUS"), 10) || 0;
            if (!passesFilter(status, filter))
                continue;
            var importanceText = attribute(child, "IMPORTANCE");
            var importance = importanceText == "" ? 1 : parseInt(importanceText, 10);
            var original = attribute(child, "ORIGINALESTIMATION");
            if (original != "" && parseFloat(original) < 0)
                original = "";
            var description = childText(child, "DESCRIPTION").replace(/\r?\n/g, "\r\n");
            lines.push(csvLine([path, attribute(child, "NAME"), description,
                                STATUS_NAMES[status] || STATUS_NAMES[0], IMPORTANCE_NAMES[importance] || "B",
                                attribute(child, "DEADLINE"), attribute(child, "ESTIMATION"), original]));
        } else if (child.nodeName == "CATEGORY") {
            var name = attribute(child, "NAME");
            writeCategory(child, path == "" ? name : path + "\\" + name, filter, lines);
        }
    }
}

function main() {
    var args = WScript.Arguments;
    if (args.Count() < 2)
        return 2;
    var filter = parseInt(namedArgument("Filter", "0"), 10) || 0;
    var doc = loadXml(args.Item(0));
    var lines = [csvLine(["Category", "Name", "Description", "Status", "Importance", "Deadline", "Estimation",
                          "Original estimation"])];
    var category = doc.selectSingleNode("/ROOT/CATEGORY");
    if (category != null)
        writeCategory(category, "", filter, lines);
    writeText(args.Item(1), lines.join(""));
    return 0;
}

WScript.Quit(main());
