// The cost of one call of each node helper the store uses, on a document of 10,000 task elements (100
// categories of 100 tasks, each with the attributes of a task record), plus whole-document save and load.
#include <cstdio>
#include <vector>
#include "core/XmlDoc.h"
#include "support/Bench.h"

namespace {

const int kCategories = 100;
const int kTasksPerCategory = 100;
const int kRounds = 5;

// Fills the CATEGORIES element under the root with kCategories CATEGORY elements of
// kTasksPerCategory TASK elements each, and appends every task to tasks in creation order, so
// tasks[k] is the task whose ID is k + 1.
void Build(XmlDoc& doc, std::vector<XmlNode>& tasks)
{
    XmlNode root = doc.GetFirstChild();
    XmlNode categories = doc.GetOrCreateChild(root, L"CATEGORIES");
    wchar_t text[32];
    // Pre-incremented below, so task IDs run 1 to 10,000 with no gaps, the range the XPath
    // look-ups draw from.
    int id = 0;
    for (int c = 0; c < kCategories; ++c) {
        XmlNode category = categories.AppendChild(XmlNode(doc.GetDocument(true).CreateElement(L"CATEGORY")));
        doc.SetAttribute(category, L"ID", Variant(c + 1));
        doc.SetAttribute(category, L"NAME", Variant(L"Category"));
        for (int t = 0; t < kTasksPerCategory; ++t) {
            XmlNode task = category.AppendChild(XmlNode(doc.GetDocument(true).CreateElement(L"TASK")));
            doc.SetAttribute(task, L"ID", Variant(++id));
            // Holds up to 32 wide characters with the terminator, far more than "Task 10000"
            // needs.
            swprintf(text, 32, L"Task %d", id);
            doc.SetAttribute(task, L"NAME", Variant(text));
            doc.SetAttribute(task, L"STATUS", Variant(L"1"));
            doc.SetAttribute(task, L"PRIORITY", Variant(L"2"));
            doc.SetAttribute(task, L"ESTIMATION", Variant(L"4.5"));
            doc.SetAttribute(task, L"SPENT", Variant(L"1.0"));
            doc.SetAttribute(task, L"DEADLINE", Variant(L"2024-05-17"));
            tasks.push_back(task);
        }
    }
}

} // namespace

int RunBenchmark(int, char**)
{
    XmlDoc doc;
    std::vector<XmlNode> tasks;
    double start = bench::Now();
    Build(doc, tasks);
    bench::Report("build 10,000 tasks (8 helper calls each)", static_cast<long>(tasks.size()), bench::Now() - start);
    // With 10,000 tasks, calls is 50,000; measures that run calls times index tasks[i % n], so
    // each task is visited kRounds times.
    const long n = static_cast<long>(tasks.size());
    const long calls = n * kRounds;
    // Volatile, so the compiler has to keep the results the measures fold into it, together with
    // the calls that produce them.
    volatile long sink = 0;

    bench::Measure("GetAttribute, present", calls, [&](long i) {
        Variant v = doc.GetAttribute(tasks[i % n], L"ESTIMATION");
        sink = sink + v.vt;
    });
    bench::Measure("GetAttribute, missing", calls, [&](long i) {
        Variant v = doc.GetAttribute(tasks[i % n], L"ORIGINAL");
        sink = sink + v.vt;
    });
    bench::Measure("  platform getAttribute, for comparison", calls, [&](long i) {
        ComPtr<IXMLDOMElement> element = tasks[i % n].As<IXMLDOMElement>(IID_IXMLDOMElement);
        Variant v;
        element->getAttribute(Bstr(L"ESTIMATION").Get(), v.Receive());
        sink = sink + v.vt;
    });
    // The text written is the same every time, so every call replaces an attribute that already
    // exists.
    bench::Measure("SetAttribute, text over an existing value", calls,
                   [&](long i) { doc.SetAttribute(tasks[i % n], L"SPENT", Variant(L"2.5")); });
    bench::Measure("SetAttribute, number over an existing value", calls,
                   [&](long i) { doc.SetAttribute(tasks[i % n], L"STATUS", Variant(2)); });
    // Runs once per task, because a second pass would find PLANNED already present and time an
    // overwrite instead.
    bench::Measure("SetAttribute, new attribute", n,
                   [&](long i) { doc.SetAttribute(tasks[i], L"PLANNED", Variant(L"0.0")); });
    // One call per task creates DESCRIPTION; the next measure then times only the finding of it.
    bench::Measure("GetOrCreateChild, creating", n,
                   [&](long i) { doc.GetOrCreateChild(tasks[i], L"DESCRIPTION"); });
    bench::Measure("GetOrCreateChild, existing", calls,
                   [&](long i) { doc.GetOrCreateChild(tasks[i % n], L"DESCRIPTION"); });
    bench::Measure("SetText of a description", n,
                   [&](long i) { doc.SetText(doc.GetDescriptionNode(tasks[i]), L"first line\r\nsecond line"); });
    bench::Measure("GetText of a description (node at hand)", calls, [&](long i) {
        // Takes the first child as the description, which relies on DESCRIPTION being the only
        // child the measures above give a task.
        XmlNode description = tasks[i % n].GetFirstChild();
        sink = sink + doc.GetText(description).GetLength();
    });
    // The last task of each category has no next sibling, so one call in 100 counts 0.
    bench::Measure("GetNextSibling", calls, [&](long i) { sink = sink + (doc.GetNextSibling(tasks[i % n]) ? 1 : 0); });

    // The CATEGORIES element Build created, reached as the root's first child.
    XmlNode categories = doc.GetFirstChild().GetFirstChild();
    wchar_t xpath[64];
    bench::Measure("XPath look-up of a task by ID", 200, [&](long i) {
        // (i * 37) % n + 1 spreads the 200 look-ups over IDs 1, 38, 75 and onward; i = 199 gives
        // ID 7364. The relative path searches only below CATEGORIES.
        swprintf(xpath, 64, L"CATEGORY/TASK[@ID='%ld']", (i * 37) % n + 1);
        sink = sink + (categories.SelectSingleNode(xpath) ? 1 : 0);
    });

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EString path = EString(temp) + L"quor-xml-bench.xml";
    bench::Measure("  same, from the document root", 200, [&](long i) {
        // The same IDs, found through a descendant search that starts at the document, to compare
        // with the relative path above.
        swprintf(xpath, 64, L"//TASK[@ID='%ld']", (i * 37) % n + 1);
        sink = sink + (doc.GetDocument(true).SelectSingleNode(xpath) ? 1 : 0);
    });

    // Each of the three calls overwrites the same temporary file.
    bench::Measure("Save of the whole document", 3, [&](long) { doc.Save(path); });
    bench::Measure("Load into a fresh holder", 3, [&](long) {
        XmlDoc fresh;
        fresh.Load(path);
    });
    // Loaded once before the measure, so every timed Load replaces a document that already holds
    // 10,000 tasks.
    XmlDoc loaded;
    loaded.Load(path);
    bench::Measure("Load over an earlier 10,000-task document", 3, [&](long) { loaded.Load(path); });
    bench::Measure("  platform load alone, for comparison", 3, [&](long) {
        XmlDocument raw = CreateXmlDocument(false);
        // Synchronous loading makes Load return only after parsing ends, so the timing covers the
        // whole parse.
        raw.SetAsync(false);
        raw.Load(path);
    });
    bench::Measure("GetXml of the whole document (kept by Load)", 3, [&](long) { sink = sink + loaded.GetXml().GetLength(); });
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Only the low 32 bits of the file size are printed.
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        std::printf("document size: %lu bytes\n", static_cast<unsigned long>(data.nFileSizeLow));
    DeleteFileW(path.c_str());
    // Reading sink here keeps its accumulated value observable; the program returns 0 unless the
    // sum happens to equal -1.
    return sink == -1 ? 1 : 0;
}
