// Quorvelant import script: plain XML as the "Plain XML" export writes it, into the program's XML.
//   <export>
//     <category name="..." status="open|completed" deadline="yyyy-mm-dd">
//       <description>...</description>
//       <task name="..." status="new|in progress|completed" importance="A|B|C|D" deadline="yyyy-mm-dd"
//             estimation="2.0" originalEstimation="1.5">
//         <description>...</description>
//         <planEntry date="yyyy-mm-dd" start="hh:mm" end="hh:mm" fixed="0|1">description</planEntry>
//       </task>
//       <category ...> (sub-categories, the same way)
//     </category>
//     <task ...> (tasks may also stand directly in the document element)
//   </export>
// Categories keep their nesting below the category imported into. Plan entries come along when the import is
// asked to take them over.
//
// Called by Quorvelant as: wscript.exe "Plain XML_xml.js" <input.xml> <output.xml>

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

function attribute(element, name) {
    var value = element.getAttribute(name);
    return value == null ? "" : String(value);
}

function childText(element, name) {
    var child = element.selectSingleNode(name);
    return child == null ? "" : String(child.text);
}

// Names are one line: a run of blanks holding a line break becomes one blank, and the blanks at both ends go.
// Each run of blanks is looked at once; a pattern that backtracks over a long run would take time growing with
// the square of its length.
function oneLine(text) {
    text = String(text).replace(/\s+/g, function (run) {
        return /[\r\n]/.test(run) ? " " : run;
    });
    var start = text.search(/\S/);
    if (start < 0)
        return "";
    var end = text.length;
    while (end > start && /\s/.test(text.charAt(end - 1)))
        end--;
    return text.substring(start, end);
}

function statusValue(text) {
    var value = String(text).toLowerCase();
    if (value == "1" || value == "in progress")
        return "1";
    if (value == "2" || value == "completed")
        return "2";
    return "0";
}

function importanceValue(text) {
    var value = String(text).toUpperCase();
    var letters = "ABCD";
    if (value.length == 1 && letters.indexOf(value) >= 0)
        return String(letters.indexOf(value));
    if (value == "0" || value == "1" || value == "2" || value == "3")
        return value;
    return "1";
}

function isDate(text) {
    return /^\d{4}-\d{2}-\d{2}$/.test(text);
}

function isTime(text) {
    return /^\d{1,2}:\d{2}$/.test(text);
}

function hours(text) {
    var value = parseFloat(String(text).replace(",", "."));
    return isNaN(value) ? "" : value.toFixed(1);
}

var nextId = 1;
var days = {};
var dayOrder = [];

function addDescription(doc, element, text) {
    var description = doc.createElement("DESCRIPTION");
    description.text = text;
    element.appendChild(description);
}

function convertTask(doc, parent, task) {
    var element = doc.createElement("TASK");
    var id = String(nextId++);
    element.setAttribute("ID", id);
    element.setAttribute("NAME", oneLine(attribute(task, "name")));
    element.setAttribute("STATUS", statusValue(attribute(task, "status")));
    element.setAttribute("IMPORTANCE", importanceValue(attribute(task, "importance")));
    if (isDate(attribute(task, "deadline")))
        element.setAttribute("DEADLINE", attribute(task, "deadline"));
    var estimation = hours(attribute(task, "estimation"));
    element.setAttribute("ESTIMATION", estimation == "" ? "0.0" : estimation);
    var original = hours(attribute(task, "originalEstimation"));
    if (original != "")
        element.setAttribute("ORIGINALESTIMATION", original);
    addDescription(doc, element, childText(task, "description"));
    parent.appendChild(element);

    var entries = task.selectNodes("planEntry");
    for (var i = 0; i < entries.length; i++) {
        var entry = entries.item(i);
        var date = attribute(entry, "date");
        var start = attribute(entry, "start");
        var end = attribute(entry, "end");
        if (!isDate(date) || !isTime(start))
            continue;
        var planEntry = doc.createElement("PLANENTRY");
        planEntry.setAttribute("ID", String(nextId++));
        planEntry.setAttribute("TASKID", id);
        planEntry.setAttribute("STARTTIME", start);
        planEntry.setAttribute("ENDTIME", isTime(end) ? end : start);
        planEntry.setAttribute("FIXEDTIME", attribute(entry, "fixed") == "1" ? "1" : "0");
        addDescription(doc, planEntry, String(entry.text));
        if (!days[date]) {
            days[date] = [];
            dayOrder.push(date);
        }
        days[date].push(planEntry);
    }
}

function convertChildren(doc, parent, source) {
    for (var child = source.firstChild; child != null; child = child.nextSibling) {
        if (child.nodeType != 1)
            continue;
        if (child.nodeName == "task") {
            convertTask(doc, parent, child);
        } else if (child.nodeName == "category") {
            var category = doc.createElement("CATEGORY");
            category.setAttribute("ID", String(nextId++));
            category.setAttribute("NAME", oneLine(attribute(child, "name")));
            category.setAttribute("STATUS", attribute(child, "status") == "completed" ? "1" : "0");
            if (isDate(attribute(child, "deadline")))
                category.setAttribute("DEADLINE", attribute(child, "deadline"));
            addDescription(doc, category, childText(child, "description"));
            parent.appendChild(category);
            convertChildren(doc, category, child);
        }
    }
}

function main() {
    var args = WScript.Arguments;
    if (args.Count() < 2)
        return 2;
    var source = newDocument();
    if (!source.load(args.Item(0)))
        throw new Error("Cannot read " + args.Item(0) + ": " + source.parseError.reason);
    var doc = newDocument();
    var root = doc.createElement("ROOT");
    doc.appendChild(root);
    if (source.documentElement != null)
        convertChildren(doc, root, source.documentElement);
    if (dayOrder.length > 0) {
        dayOrder.sort();
        var daily = doc.createElement("DAILY");
        root.appendChild(daily);
        for (var d = 0; d < dayOrder.length; d++) {
            var day = doc.createElement("DAY");
            day.setAttribute("DATE", dayOrder[d]);
            var list = days[dayOrder[d]];
            for (var e = 0; e < list.length; e++)
                day.appendChild(list[e]);
            daily.appendChild(day);
        }
    }
    doc.save(args.Item(1));
    return 0;
}

WScript.Quit(main());
