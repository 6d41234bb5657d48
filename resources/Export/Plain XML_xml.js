// Quorvelant export script: the exported category as plain XML that other programs can read easily.
//   <export project="Projects\Client A">
//     <category name="..." status="open|completed" deadline="yyyy-mm-dd">
//       <description>...</description>
//       <task name="..." status="new|in progress|completed" importance="A|B|C|D" deadline="yyyy-mm-dd"
//             estimation="2.0" originalEstimation="1.5">
//         <description>...</description>
//         <planEntry date="yyyy-mm-dd" start="hh:mm" end="hh:mm" fixed="0|1">description</planEntry>
//       </task>
//       <category ...> (sub-categories, the same way)
//     </category>
//   </export>
// project is the path of the exported category's parents. Only the tasks the task list's status filter shows are
// written (with their plan entries); every category is. The file is UTF-8.
//
// Called by Quorvelant as: wscript.exe "Plain XML_xml.js" <input.xml> <output.xml> /Filter:<0-4>
//   /ProjectPath:<path> /TransparentCategories:<0|1>
// The named arguments are read by hand, so the script also runs where the Script Host lacks named arguments.

var STATUS_NAMES = ["new", "in progress", "completed"];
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

function newDocument() {
    var names = ["Msxml2.DOMDocument.6.0", "Msxml2.DOMDocument.4.0", "Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument"];
    for (var i = 0; i < names.length; i++) {
        try {
            var doc = new ActiveXObject(names[i]);
            doc.async = false;
            try {
                doc.setProperty("SelectionLanguage", "XPath");
            } catch (e) {
            }
            return doc;
        } catch (e) {
        }
    }
    throw new Error("No XML parser is installed");
}

function loadXml(path) {
    var doc = newDocument();
    if (!doc.load(path))
        throw new Error("Cannot read " + path + ": " + doc.parseError.reason);
    return doc;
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

function addText(doc, parent, name, text) {
    var element = doc.createElement(name);
    element.text = text;
    parent.appendChild(element);
    return element;
}

// Plan entries by task ID: [{date, entry element}] in document order.
function collectPlanEntries(source) {
    var entries = {};
    var days = source.selectNodes("/ROOT/DAILY/DAY");
    for (var i = 0; i < days.length; i++) {
        var day = days.item(i);
        var date = attribute(day, "DATE");
        for (var entry = day.firstChild; entry != null; entry = entry.nextSibling) {
            if (entry.nodeType != 1 || entry.nodeName != "PLANENTRY")
                continue;
            var taskId = attribute(entry, "TASKID");
            if (!entries[taskId])
                entries[taskId] = [];
            entries[taskId].push({date: date, element: entry});
        }
    }
    return entries;
}

function writeTask(doc, parent, task, entries) {
    var element = doc.createElement("task");
    parent.appendChild(element);
    element.setAttribute("name", attribute(task, "NAME"));
    var status = parseInt(attribute(task, "STATUS"), 10) || 0;
    element.setAttribute("status", STATUS_NAMES[status] || STATUS_NAMES[0]);
    var importanceText = attribute(task, "IMPORTANCE");
    var importance = importanceText == "" ? 1 : parseInt(importanceText, 10);
    element.setAttribute("importance", IMPORTANCE_NAMES[importance] || "B");
    element.setAttribute("deadline", attribute(task, "DEADLINE"));
    element.setAttribute("estimation", attribute(task, "ESTIMATION"));
    var original = attribute(task, "ORIGINALESTIMATION");
    if (original != "" && parseFloat(original) >= 0)
        element.setAttribute("originalEstimation", original);
    addText(doc, element, "description", childText(task, "DESCRIPTION"));
    var list = entries[attribute(task, "ID")] || [];
    for (var i = 0; i < list.length; i++) {
        var entry = list[i].element;
        var planEntry = addText(doc, element, "planEntry", childText(entry, "DESCRIPTION"));
        planEntry.setAttribute("date", list[i].date);
        planEntry.setAttribute("start", attribute(entry, "STARTTIME"));
        planEntry.setAttribute("end", attribute(entry, "ENDTIME"));
        planEntry.setAttribute("fixed", attribute(entry, "FIXEDTIME") == "1" ? "1" : "0");
    }
}

function writeCategory(doc, parent, category, entries, filter) {
    var element = doc.createElement("category");
    parent.appendChild(element);
    element.setAttribute("name", attribute(category, "NAME"));
    element.setAttribute("status", attribute(category, "STATUS") == "1" ? "completed" : "open");
    element.setAttribute("deadline", attribute(category, "DEADLINE"));
    addText(doc, element, "description", childText(category, "DESCRIPTION"));
    for (var child = category.firstChild; child != null; child = child.nextSibling) {
        if (child.nodeType != 1)
            continue;
        if (child.nodeName == "TASK") {
            if (passesFilter(parseInt(attribute(child, "STATUS"), 10) || 0, filter))
                writeTask(doc, element, child, entries);
        } else if (child.nodeName == "CATEGORY") {
            writeCategory(doc, element, child, entries, filter);
        }
    }
}

function main() {
    var args = WScript.Arguments;
    if (args.Count() < 2)
        return 2;
    var filter = parseInt(namedArgument("Filter", "0"), 10) || 0;
    var source = loadXml(args.Item(0));
    var doc = newDocument();
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    var root = doc.createElement("export");
    doc.appendChild(root);
    root.setAttribute("project", namedArgument("ProjectPath", ""));
    var category = source.selectSingleNode("/ROOT/CATEGORY");
    if (category != null)
        writeCategory(doc, root, category, collectPlanEntries(source), filter);
    doc.save(args.Item(1));
    return 0;
}

WScript.Quit(main());
