/*
 * Tests the XML document holder and the thin handles over the parser: loading from text and from
 * files, failures that keep or reset content, saving through a temporary file beside the target,
 * and the node helpers. Tests create files in fresh temporary folders, load or save them through
 * an XmlDoc, then read the raw bytes or the folder listing to see what reached the disk.
 * Subclasses override the flush and write steps of a save to act as a failing disk, and RuledDoc
 * applies the read rules a plan uses. Every failed load raises the not-found status; XmlLoadError
 * adds the kind, path, reason, line and count.
 */
#include <gtest/gtest.h>
#include "core/XmlDoc.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/MsxmlSetup.h"
#include "support/Sandbox.h"

#include <string>
#include <vector>

using testing_support::FileExists;
using testing_support::MakeTempFolder;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

// Every failed load raises this one status whatever the cause; XmlLoadError carries the kind of
// failure separately.
const HRESULT kLoadFailed = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// The names of the files in a folder, to show that a save leaves no temporary file behind.
std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    // Lists every entry except . and ..; a folder that cannot be listed gives an empty list.
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = fd.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

std::wstring Text(const Variant& value)
{
    // Returns text only when the variant holds a non-null string, and takes the length from the
    // BSTR so embedded nulls are kept.
    return value.vt == VT_BSTR && value.bstrVal ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal))
                                                : std::wstring();
}

// Names of the element children of a node, in order.
std::wstring ChildNames(const XmlNode& parent)
{
    std::wstring names;
    // Walks all children and joins their node names with commas; the documents in these tests hold
    // only elements.
    for (XmlNode child = parent.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (!names.empty())
            names += L",";
        names += child.GetNodeName();
    }
    return names;
}

// A holder with ROOT holding the children A, B, C and D.
class XmlDocNodes : public testing::Test {
protected:
    void SetUp() override
    {
        doc.LoadXml(L"<ROOT><A/><B/><C/><D/></ROOT>");
        // The holder's first child is ROOT, the document element, and every test here works below
        // it.
        root = doc.GetFirstChild();
        ASSERT_TRUE(root);
    }
    // The path is relative to ROOT, so it finds only a direct child with that name.
    XmlNode Child(const wchar_t* name) { return root.SelectSingleNode(name); }

    XmlDoc doc;
    XmlNode root;
};

TEST(XmlDoc, FreshHolderHasAnEmptyRootAndSavesNothing)
{
    XmlDoc doc;
    std::wstring folder = MakeTempFolder(L"fresh");
    // A fresh holder saves without raising but writes no file.
    EXPECT_NO_THROW(doc.Save(folder + L"\\never.xml"));
    EXPECT_FALSE(FileExists(folder + L"\\never.xml"));

    // Asking for the first child gives an empty ROOT on demand.
    XmlNode first = doc.GetFirstChild();
    ASSERT_TRUE(first);
    EXPECT_EQ(L"ROOT", first.GetNodeName());
    EXPECT_FALSE(first.GetFirstChild());
    EXPECT_FALSE(first.GetNextSibling());
    EXPECT_EQ(L"<ROOT/>", EString(doc.GetXml()).Trim(L"\r\n\t "));
}

TEST(XmlDoc, NewEmptiesTheDocumentAndRootComesBackOnDemand)
{
    XmlDoc doc;
    doc.LoadXml(L"<ROOT><TASK ID=\"1\"/></ROOT>");
    // New empties the underlying document, so GetDocument(false) shows no node, yet GetFirstChild
    // brings an empty ROOT back.
    doc.New();
    EXPECT_FALSE(doc.GetDocument(false).GetFirstChild());
    EXPECT_EQ(L"ROOT", doc.GetFirstChild().GetNodeName());
    EXPECT_FALSE(doc.GetFirstChild().GetFirstChild());
}

TEST(XmlDoc, MalformedTextLeavesAnEmptyDocumentWithoutRaising)
{
    XmlDoc doc;
    doc.LoadXml(L"<ROOT><TASK ID=\"1\"/></ROOT>");
    // Malformed text does not raise. The previous content is dropped and an empty ROOT remains,
    // unlike a failed file load further on, which keeps what was there.
    EXPECT_NO_THROW(doc.LoadXml(L"<ROOT><TASK></ROOT>"));
    EXPECT_FALSE(doc.GetDocument(false).GetFirstChild());
    EXPECT_EQ(L"<ROOT/>", EString(doc.GetXml()).Trim(L"\r\n\t "));
}

TEST(XmlDoc, FailedLoadKeepsThePreviousContentAndLogsTheReason)
{
    std::wstring folder = MakeTempFolder(L"badload");
    WriteFileBytes(folder + L"\\broken.xml", "<ROOT>\n<TASK ID=\"1\">\n</ROOT>");
    WriteFileBytes(folder + L"\\empty.xml", "");
    // These bytes begin with control and high bytes, followed by a zero and letters, so they do
    // not begin as markup.
    WriteFileBytes(folder + L"\\binary.xml", std::string("\x01\x02\xff\xfe\x00garbage", 12));
    const wchar_t* files[] = {L"missing.xml", L"broken.xml", L"empty.xml", L"binary.xml"};

    XmlDoc doc;
    doc.LoadXml(L"<ROOT><TASK ID=\"7\" NAME=\"keep me\"/></ROOT>");
    // Each failed load must leave exactly this serialization behind.
    std::wstring before = doc.GetXml();
    for (const wchar_t* name : files) {
        try {
            doc.Load(folder + L"\\" + name);
            ADD_FAILURE() << "no error for " << testing::PrintToString(std::wstring(name));
        } catch (const ComError& error) {
            EXPECT_EQ(kLoadFailed, error.Error()) << testing::PrintToString(std::wstring(name));
        }
        EXPECT_EQ(before, doc.GetXml()) << testing::PrintToString(std::wstring(name));
    }

    // The log tells a damaged file from a missing one.
    std::string log = ReadFileBytes(GetLogFilePath());
    EXPECT_NE(std::string::npos, log.find("broken.xml: not well-formed XML")) << log;
    EXPECT_NE(std::string::npos, log.find("binary.xml: it does not begin as XML does (its first bytes are 01 02 FF FE"))
        << log;
    // Cuts the log from the first mention of missing.xml to the end of that line.
    std::string missingLine = log.substr(log.find("missing.xml"));
    missingLine = missingLine.substr(0, missingLine.find('\n'));
    EXPECT_EQ(std::string::npos, missingLine.find("not well-formed")) << log;
}

TEST(XmlDoc, FailedLoadIntoAFreshHolderLeavesAnEmptyRoot)
{
    XmlDoc doc;
    // A failed load into a holder that was never used still leaves an empty ROOT.
    EXPECT_THROW(doc.Load(MakeTempFolder(L"fresh-load") + L"\\missing.xml"), ComError);
    EXPECT_EQ(L"ROOT", doc.GetFirstChild().GetNodeName());
}

// What the user is told of a file that did not load comes from the error: the file, what kind of failure it
// was, and the system's or the parser's reason. The status stays the one callers test for.
TEST(XmlDoc, AFailedLoadSaysWhyInItsError)
{
    using Kind = XmlLoadError::Kind;
    std::wstring folder = MakeTempFolder(L"whyload");
    WriteFileBytes(folder + L"\\broken.xml", "<ROOT>\n<TASK ID=\"1\">\n</ROOT>");
    WriteFileBytes(folder + L"\\empty.xml", "");
    WriteFileBytes(folder + L"\\binary.xml", std::string("\x01\x02\xff\xfe\x00garbage", 12));
    WriteFileBytes(folder + L"\\damaged.xml", std::string("<\x01\x02\xff\xfe\x00garbage", 13));
    WriteFileBytes(folder + L"\\held.xml", "<ROOT/>");
    // A folder whose name looks like a file's, so loading it is a Folder failure.
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\folder.xml").c_str(), nullptr));
    // Opening held.xml with no sharing keeps the load from reading it until CloseHandle at the
    // end.
    HANDLE held = CreateFileW((folder + L"\\held.xml").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    struct Case {
        const wchar_t* file;
        Kind kind;
    } cases[] = {
        {L"missing.xml", Kind::Missing},       {L"no folder\\plan.xml", Kind::Missing},
        {L"held.xml", Kind::Unreadable},       {L"folder.xml", Kind::Folder},
        {L"empty.xml", Kind::Empty},           {L"broken.xml", Kind::NotWellFormed},
        {L"binary.xml", Kind::NotMarkup},      {L"damaged.xml", Kind::NotWellFormed},
        {L"NUL.xml", Kind::DeviceName},        {L"sub\\..\\CON.xml", Kind::DeviceName},
    };
    // Each case gets a fresh holder. The caught error must keep the not-found status and give the
    // case's kind, the exact path, and a description that begins with Cannot load and the path.
    for (const Case& c : cases) {
        std::wstring path = folder + L"\\" + c.file;
        SCOPED_TRACE(testing::PrintToString(path));
        XmlDoc doc;
        try {
            doc.Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const XmlLoadError& error) {
            EXPECT_EQ(kLoadFailed, error.Error());
            EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(error.GetKind()));
            EXPECT_EQ(path, error.Path());
            // A find result of 0 means the description begins with this text.
            EXPECT_EQ(0u, error.Description().find(L"Cannot load " + path + L": ")) << error.Description();
            // The system's reason; the parser's line and reason where it names them (MSXML 4 does; the one the
            // tests run on answers only a bare failure, which is no reason).
            if (c.kind == Kind::Missing || c.kind == Kind::Unreadable) {
                EXPECT_FALSE(error.Reason().empty());
            }
            // A device's name is the name given, not the device the system makes of it.
            if (c.kind == Kind::DeviceName) {
                // For NUL.xml and sub\..\CON.xml, the reason is the file name as given, and the
                // description says that name is reserved.
                EXPECT_EQ(std::wstring(error.Reason()), FileSystem::GetFileName(path));
                EXPECT_NE(std::wstring::npos,
                          error.Description().find(L"the name " + error.Reason() + L" is reserved"));
            }
            if (c.kind == Kind::NotMarkup) {
                // The reason lists the file's first eight bytes in spaced hex.
                EXPECT_EQ(std::wstring(error.Reason()), L"01 02 FF FE 00 67 61 72");
            }
            // The line is checked only where a line number was reported.
            if (error.Line() > 0) {
                EXPECT_NE(std::wstring::npos, error.Description().find(L"(line "));
            }
        }
    }
    // Closed only after all cases, so held.xml stays locked for its case.
    CloseHandle(held);
}

// A holder that reads by the rules a plan is read by.
class RuledDoc : public XmlDoc {
public:
    // Refuses a document type and any tag with more than 1000 attributes.
    RuledDoc()
    {
        XmlReadRules rules;
        rules.refuseDocumentType = true;
        rules.maxAttributes = 1000;
        SetReadRules(rules);
    }
};

// Text from outside (what the clipboard holds) is read as a file is: the same refusals with the same figures,
// named after the source, and the holder's content stays; what parses is the same document.
TEST(XmlDoc, TextIsReadAsAFileIs)
{
    using Kind = XmlLoadError::Kind;
    std::string wide = "<ROOT>\n\n<TASK";
    for (int i = 0; i < 1500; ++i)
        wide += " A" + std::to_string(i) + "=\"1\"";
    wide += "/></ROOT>";
    std::string open, close;
    // 300 levels of X inside ROOT give a nesting of 301 for the too-deep case.
    for (int i = 0; i < 300; ++i) {
        open += "<X>";
        close += "</X>";
    }
    // A kind of -1 means no error, the same value fileKind and textKind start with, so a case that
    // parses compares -1 with -1.
    const struct {
        const char* what;
        std::string text;
        Kind kind;
    } cases[] = {
        {"a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT [<!ENTITY a \"b\">]><ROOT>&a;</ROOT>",
         Kind::DocumentType},
        {"too many attributes", wide, Kind::TooManyAttributes},
        {"nested too deeply", "<ROOT>" + open + close + "</ROOT>", Kind::TooDeep},
        {"a name too long", "<ROOT><" + std::string(60000, 'N') + "/></ROOT>", Kind::NameTooLong},
        {"cut short", "<ROOT>\n<TASK NAME=\"x\">\n", Kind::NotWellFormed},
        {"no XML", "Design, Plan and Other", Kind::NotMarkup},
        {"a plan", "<ROOT>\n<TASK ID=\"1\" NAME=\"caf\xc3\xa9\"/></ROOT>", static_cast<Kind>(-1)},
    };
    std::wstring folder = MakeTempFolder(L"readtext");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same bytes are written as a file and decoded as UTF-8 into text, so both readers see
        // one content.
        std::wstring path = folder + L"\\text.xml";
        WriteFileBytes(path, c.text);
        // The first conversion call only measures the text and sizes the string; the second call
        // fills it.
        std::wstring text(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, c.text.data(),
                                                                   static_cast<int>(c.text.size()), nullptr, 0)),
                          L'\0');
        MultiByteToWideChar(CP_UTF8, 0, c.text.data(), static_cast<int>(c.text.size()), &text[0],
                            static_cast<int>(text.size()));
        // Two separate holders, so reading the file cannot change what the clipboard holder shows.
        RuledDoc file, clipboard;
        XmlDocument fromFile, fromText;
        Kind fileKind = static_cast<Kind>(-1), textKind = static_cast<Kind>(-1);
        long fileLine = -1, textLine = -1;
        size_t fileCount = 0, textCount = 0;
        try {
            fromFile = file.ReadFile(path);
        } catch (const XmlLoadError& error) {
            fileKind = error.GetKind();
            fileLine = error.Line();
            fileCount = error.Count();
        }
        // Taken before ReadText, so it can be compared with the holder's content afterwards
        // whether the read succeeds or fails.
        EString before = clipboard.GetXml();
        try {
            fromText = clipboard.ReadText(text, L"the clipboard");
        } catch (const XmlLoadError& error) {
            textKind = error.GetKind();
            textLine = error.Line();
            textCount = error.Count();
            EXPECT_EQ(L"the clipboard", error.Path());
            EXPECT_EQ(0u, error.Description().find(L"Cannot load the clipboard: ")) << error.Description();
        }
        EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(fileKind));
        EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(textKind));
        // Line and count must agree between the file and the text, as well as the kind.
        EXPECT_EQ(fileLine, textLine);
        EXPECT_EQ(fileCount, textCount);
        EXPECT_EQ(before, clipboard.GetXml()) << "the holder's content stays";
        // The documents are compared only when both reads parsed.
        if (fromFile && fromText)
            EXPECT_EQ(fromFile.GetXml(), fromText.GetXml());
    }
}

TEST(XmlDoc, SaveReplacesTheFileAndLoadReadsItBack)
{
    std::wstring folder = MakeTempFolder(L"save");
    std::wstring path = folder + L"\\plan.qrv";
    // The file already holds other content, which the save must replace.
    WriteFileBytes(path, "<ROOT><OLD/></ROOT>");

    XmlDoc doc;
    doc.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"Gr\u00fc\u00dfe \u65e5\u672c\"/></ROOT>");
    doc.Save(path);
    // Only plan.qrv remains after the save, so the temporary file has been moved or removed.
    EXPECT_EQ(std::vector<std::wstring>{L"plan.qrv"}, FilesIn(folder));
    std::string bytes = ReadFileBytes(path);
    // Nothing precedes ROOT in the saved bytes: no declaration and no byte order mark.
    EXPECT_EQ(0u, bytes.find("<ROOT>")) << "ROOT must be the file's first node: " << bytes;

    XmlDoc reloaded;
    reloaded.Load(path);
    XmlNode task = reloaded.GetFirstChild().GetFirstChild();
    ASSERT_TRUE(task);
    EXPECT_EQ(L"Gr\u00fc\u00dfe \u65e5\u672c", Text(reloaded.GetAttribute(task, L"NAME")));
    EXPECT_FALSE(reloaded.GetFirstChild().SelectSingleNode(L"OLD"));
    // The document a load produces still selects with XPath.
    EXPECT_EQ(L"XPath", Text(reloaded.GetDocument(false).GetProperty(L"SelectionLanguage")))
        << "a loaded document keeps the selection language";
}

// Files are decoded as their byte-order mark or declaration says (templates and files from other programs
// carry them), and a failed load leaves the very nodes of the open content in place.
TEST(XmlDoc, LoadDecodesEachEncodingAndAFailedLoadKeepsTheNodes)
{
    std::wstring folder = MakeTempFolder(L"encodings");
    // UTF-16 little-endian with its mark, built by writing each wchar_t as its low byte and then
    // its high byte; every character of this text fits in one unit.
    std::string utf16 = "\xff\xfe";
    for (wchar_t c : std::wstring(L"<ROOT NAME=\"Gr\u00fc\u00dfe \u65e5\u672c\"/>")) {
        utf16 += static_cast<char>(c & 0xff);
        utf16 += static_cast<char>(c >> 8);
    }
    struct Case {
        const wchar_t* file;
        std::string bytes;
        const wchar_t* name;
    } cases[] = {
        {L"utf8.xml", "<ROOT NAME=\"Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac\"/>", L"Gr\u00fc\u00dfe \u65e5\u672c"},
        {L"utf8bom.xml", "\xef\xbb\xbf<ROOT NAME=\"Gr\xc3\xbc\xc3\x9f" "e\"/>", L"Gr\u00fc\u00dfe"},
        {L"utf16.xml", utf16, L"Gr\u00fc\u00dfe \u65e5\u672c"},
        {L"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ROOT NAME=\"Gr\xfc\xdf" "e\"/>",
         L"Gr\u00fc\u00dfe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        WriteFileBytes(folder + L"\\" + c.file, c.bytes);
        XmlDoc doc;
        doc.Load(folder + L"\\" + c.file);
        // The name is read from the document element directly, not through the holder's first
        // child.
        XmlElement root = doc.GetDocument(false).GetDocumentElement();
        ASSERT_TRUE(root);
        EXPECT_EQ(c.name, Text(doc.GetAttribute(XmlNode(root), L"NAME")));
    }

    XmlDoc doc;
    doc.Load(folder + L"\\utf8.xml");
    // ROOT is taken here, before the failed load. The attribute set through it afterwards shows
    // through GetFirstChild, so the very same node stays in the document.
    XmlNode root = doc.GetFirstChild();
    WriteFileBytes(folder + L"\\broken.xml", "<ROOT><TASK></ROOT>");
    EXPECT_THROW(doc.Load(folder + L"\\broken.xml"), ComError);
    doc.SetAttribute(root, L"NAME", Variant(L"changed through a node kept from before"));
    EXPECT_EQ(L"changed through a node kept from before", Text(doc.GetAttribute(doc.GetFirstChild(), L"NAME")));

    // What the holder set on its document before loading stays set.
    XmlDoc spaced;
    // preserveWhiteSpace, set before the load, survives it: the newline and blanks before A come
    // back as a text node.
    xml_detail::Check(spaced.GetDocument(false)->put_preserveWhiteSpace(VARIANT_TRUE));
    WriteFileBytes(folder + L"\\spaced.xml", "<ROOT>\n  <A/>\n</ROOT>");
    spaced.Load(folder + L"\\spaced.xml");
    EXPECT_EQ(NODE_TEXT, spaced.GetFirstChild().GetFirstChild().GetNodeType());
    EXPECT_EQ(L"XPath", Text(spaced.GetDocument(false).GetProperty(L"SelectionLanguage")));
}

TEST(XmlDoc, FailedSaveLeavesThePreviousFileAndNoTemporaryFile)
{
    std::wstring folder = MakeTempFolder(L"interrupted");
    std::wstring path = folder + L"\\plan.qrv";
    const std::string original = "<ROOT><TASK ID=\"1\" NAME=\"original\"/></ROOT>";
    WriteFileBytes(path, original);

    XmlDoc doc;
    doc.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"changed\"/></ROOT>");
    {
        // Another program holds the target: the new content is written, but cannot replace the target.
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        // The save raises while another handle holds the target with no sharing.
        EXPECT_THROW(doc.Save(path), ComError);
        CloseHandle(held);
    }
    EXPECT_EQ(original, ReadFileBytes(path));
    EXPECT_EQ(std::vector<std::wstring>{L"plan.qrv"}, FilesIn(folder));

    // A target the user marked read-only is kept, as Windows keeps it, wherever the program runs.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // A read-only target makes the save raise, and the original bytes and the lone file remain.
    EXPECT_THROW(doc.Save(path), ComError);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(original, ReadFileBytes(path));
    EXPECT_EQ(std::vector<std::wstring>{L"plan.qrv"}, FilesIn(folder));

    // A target whose folder is missing fails while writing and creates nothing.
    std::wstring nowhere = folder + L"\\missing\\plan.qrv";
    // The missing folder makes the first write fail, and no file appears at that path.
    EXPECT_THROW(doc.Save(nowhere), ComError);
    EXPECT_FALSE(FileExists(nowhere));

    // Once the file is free the same holder saves normally.
    doc.Save(path);
    // With the handle closed and read-only cleared, the same holder saves the changed content.
    EXPECT_NE(std::string::npos, ReadFileBytes(path).find("changed"));
    EXPECT_EQ(std::vector<std::wstring>{L"plan.qrv"}, FilesIn(folder));
}

// A holder whose flush to the disk is scripted: it records what the temporary file and the target hold at
// that moment, and can fail as a full or failing disk would.
class FlushWatchingDoc : public XmlDoc {
public:
    // When nonzero, the flush returns this code instead of flushing.
    DWORD failWith = 0;
    std::vector<std::wstring> flushed;
    // What the temporary file and the target held at the moment of the flush.
    std::string tempAtFlush, targetAtFlush;
    // The target's path, read at flush time; it must be set before Save.
    std::wstring target;

protected:
    DWORD FlushToDisk(const EString& tempPath) override
    {
        flushed.push_back(tempPath);
        tempAtFlush = ReadFileBytes(tempPath);
        targetAtFlush = ReadFileBytes(target);
        // Without a failure code the real flush runs, so a successful save still reaches the disk.
        return failWith ? failWith : XmlDoc::FlushToDisk(tempPath);
    }
};

TEST(XmlDoc, SaveFlushesBeforeItReplacesAndAFailedFlushKeepsTheOldFile)
{
    std::wstring folder = MakeTempFolder(L"flush");
    std::wstring path = folder + L"\\plan.qrv";
    const std::string original = "<ROOT><TASK ID=\"1\" NAME=\"original\"/></ROOT>";
    WriteFileBytes(path, original);

    FlushWatchingDoc doc;
    doc.target = path;
    doc.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"changed\"/></ROOT>");
    doc.Save(path);
    ASSERT_EQ(1u, doc.flushed.size());
    // The temporary path begins with the target's folder and a backslash, so it lies in that same
    // folder.
    EXPECT_EQ(folder + L"\\", doc.flushed[0].substr(0, folder.size() + 1)) << "the temporary file is beside it";
    EXPECT_NE(std::string::npos, doc.tempAtFlush.find("changed")) << "flushed once it was complete";
    // The target still held the old content when the flush came, so the flush happens before the
    // replace.
    EXPECT_EQ(original, doc.targetAtFlush) << "flushed before it replaced the plan";
    EXPECT_NE(std::string::npos, ReadFileBytes(path).find("changed"));

    WriteFileBytes(path, original);
    // A flush reporting a full disk fails the save with that code, names the path in the
    // description, and keeps the old file.
    doc.failWith = ERROR_DISK_FULL;
    try {
        doc.Save(path);
        ADD_FAILURE() << "a save whose flush failed was reported as done";
    } catch (const ComError& error) {
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DISK_FULL), error.Error());
        EXPECT_NE(std::wstring::npos, error.Description().find(path)) << error.Description();
    }
    EXPECT_EQ(original, ReadFileBytes(path));
    EXPECT_EQ(std::vector<std::wstring>{L"plan.qrv"}, FilesIn(folder));
}

// A holder whose writes to the disk fail, as a full disk's do, once the given number of blocks went through.
class FullDiskDoc : public XmlDoc {
public:
    // How many writes succeed before each further write reports a full disk; 0 fails the very
    // first one.
    int blocksBeforeFull = 0;
    int writes = 0;

protected:
    DWORD WriteToDisk(HANDLE file, const void* bytes, DWORD count) override
    {
        // The counter rises on every call, failing ones included, so a failure after n good blocks
        // leaves writes at n + 1.
        if (writes++ >= blocksBeforeFull)
            return ERROR_DISK_FULL;
        return XmlDoc::WriteToDisk(file, bytes, count);
    }
};

// The bytes of a save are the parser's own, written in blocks: a document larger than one block, with text
// outside ASCII, comes out as the parser's save to a file writes it.
TEST(XmlDoc, SaveWritesWhatTheParserWritesToAFile)
{
    std::wstring folder = MakeTempFolder(L"save-bytes");
    XmlDoc doc;
    std::wstring text = L"<ROOT>";
    // 3000 tasks with non-ASCII names and an escaped ampersand make a document large enough for
    // several blocks.
    for (int i = 0; i < 3000; ++i)
        text += L"<TASK ID=\"" + std::to_wstring(i) + L"\" NAME=\"Gr\u00fc\u00dfe \u65e5\u672c &amp; more\"/>";
    text += L"</ROOT>";
    doc.LoadXml(text);
    doc.Save(folder + L"\\ours.qrv");
    // The parser's own save to a file gives the bytes the holder's save must equal.
    doc.GetDocument(false).Save((folder + L"\\parser.qrv").c_str());
    std::string ours = ReadFileBytes(folder + L"\\ours.qrv");
    // More than 131072 bytes, so at least three blocks were written.
    EXPECT_GT(ours.size(), 2u * 65536u) << "more than two of the blocks the stream writes";
    EXPECT_EQ(ours, ReadFileBytes(folder + L"\\parser.qrv"));
}

// A save that fails raises the system's error of the step that failed, with the file and the system's reason
// in its description: the folder is gone, the file is read-only, the disk is full (at the first block or a
// later one). The previous file stays and no temporary file is left.
TEST(XmlDoc, AFailedSaveRaisesTheSystemsErrorAndReason)
{
    std::wstring folder = MakeTempFolder(L"save-errors");
    std::wstring path = folder + L"\\plan.qrv";
    const std::string original = "<ROOT><TASK ID=\"1\" NAME=\"original\"/></ROOT>";
    std::wstring big = L"<ROOT>";
    for (int i = 0; i < 3000; ++i)
        big += L"<TASK ID=\"" + std::to_wstring(i) + L"\" NAME=\"a task with a name of some length\"/>";
    big += L"</ROOT>";
    struct Case {
        const char* what;
        std::wstring target;
        bool readOnly;
        int blocksBeforeFull; // -1: the disk does not fill
        DWORD error;
    } cases[] = {
        {"the folder is gone", folder + L"\\gone\\plan.qrv", false, -1, ERROR_PATH_NOT_FOUND},
        {"the file is read-only", path, true, -1, ERROR_ACCESS_DENIED},
        {"the disk is full at once", path, false, 0, ERROR_DISK_FULL},
        {"the disk fills on the way", path, false, 1, ERROR_DISK_FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, original);
        if (c.readOnly)
            ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        FullDiskDoc doc;
        // -1 becomes a count that no save of this size reaches.
        doc.blocksBeforeFull = c.blocksBeforeFull < 0 ? 1000000 : c.blocksBeforeFull;
        doc.LoadXml(big);
        try {
            doc.Save(c.target);
            ADD_FAILURE() << "the save was reported as done";
        } catch (const ComError& error) {
            // The code is the system error of the failing step, and the description holds both the
            // target and the system's message for that code.
            EXPECT_EQ(error.Error(), HRESULT_FROM_WIN32(c.error));
            EXPECT_NE(error.Description().find(c.target), std::wstring::npos) << error.Description();
            std::wstring reason = ComError::SystemMessage(HRESULT_FROM_WIN32(c.error));
            ASSERT_FALSE(reason.empty());
            EXPECT_NE(error.Description().find(reason), std::wstring::npos) << error.Description();
        }
        // With one block allowed, the failure comes on a later write, so more than one write was
        // made.
        if (c.blocksBeforeFull > 0)
            EXPECT_GT(doc.writes, 1) << "it failed after a block had been written";
        // Read-only is cleared before the bytes are checked, so the next case can rewrite the
        // file.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(original, ReadFileBytes(path));
        EXPECT_EQ(std::vector<std::wstring>{L"plan.qrv"}, FilesIn(folder));
    }
}

// A save killed after it wrote its temporary file leaves it beside the plan; the next open or save of that plan
// removes it once its process is gone. Files of running processes and of other names stay.
TEST(XmlDoc, OpenAndSaveRemoveTheStaleTemporaryFilesOfThePlan)
{
    std::wstring folder = MakeTempFolder(L"stale-plan");
    std::wstring path = folder + L"\\plan.qrv";
    WriteFileBytes(path, "<ROOT><TASK ID=\"1\" NAME=\"saved\"/></ROOT>");
    // Counts down from 0x7FFFFFFC in steps of 4 until OpenProcess fails, giving an ID with no
    // process to open, which stands for a process that is gone.
    DWORD gone = 0x7FFFFFFC;
    for (HANDLE h; (h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, gone)) != nullptr; gone -= 4)
        CloseHandle(h);
    // A temporary name carries the process ID in hex between fixed parts, so the name tells which
    // process wrote the file.
    auto tempName = [](DWORD process) {
        wchar_t name[64];
        swprintf(name, 64, L"plan~%lx-5e1f-1.tmp", process);
        return std::wstring(name);
    };
    const std::wstring stale = tempName(gone);
    const std::wstring running = tempName(GetCurrentProcessId());
    // A name without that pattern, and the file of this running process, must both be left alone.
    const std::vector<std::wstring> others = {L"notes.txt", L"plan.bak", L"plan~copy.tmp", running};

    for (const wchar_t* step : {L"open", L"save"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(step)));
        // Recreated for each step, because the previous step removed it.
        WriteFileBytes(folder + L"\\" + stale, std::string(4096, '<'));
        for (const std::wstring& name : others)
            WriteFileBytes(folder + L"\\" + name, "keep");
        XmlDoc doc;
        if (std::wstring(step) == L"open")
            doc.Load(path);
        else {
            doc.LoadXml(L"<ROOT/>");
            doc.Save(path);
        }
        EXPECT_FALSE(FileExists(folder + L"\\" + stale));
        for (const std::wstring& name : others)
            EXPECT_EQ("keep", ReadFileBytes(folder + L"\\" + name)) << testing::PrintToString(name);
    }
}

TEST(XmlDoc, MultiLineTextSurvivesRepeatedSaveAndLoad)
{
    // stored is what is written and shown is what a reload gives: a lone LF comes back as CR LF, a
    // lone CR survives, and white space at both ends is dropped.
    struct Case {
        const wchar_t* stored;
        const wchar_t* shown;
    } cases[] = {
        {L"one\r\ntwo\r\n\r\nfour", L"one\r\ntwo\r\n\r\nfour"},
        {L"one\ntwo", L"one\r\ntwo"},
        {L"one\rtwo\r\nthree", L"one\rtwo\r\nthree"},
        // White space at the ends is the parser's to drop; what remains is stable.
        {L"  one\ntwo\n", L"one\r\ntwo"},
        {L"single line", L"single line"},
        {L"tab\there & <there>", L"tab\there & <there>"},
    };
    std::wstring folder = MakeTempFolder(L"multiline");
    for (const Case& c : cases) {
        std::wstring path = folder + L"\\text.xml";
        XmlDoc doc;
        XmlNode task = doc.GetOrCreateChild(doc.GetFirstChild(), L"TASK");
        doc.SetText(doc.GetDescriptionNode(task), c.stored);
        // Three save and load cycles, each writing back what was shown, so the text must stay
        // stable and never gain extra CRs.
        for (int cycle = 0; cycle < 3; ++cycle) {
            doc.Save(path);
            XmlDoc reloaded;
            reloaded.Load(path);
            XmlNode description = reloaded.GetDescriptionNode(reloaded.GetFirstChild().SelectSingleNode(L"TASK"));
            EString shown = reloaded.GetText(description);
            EXPECT_EQ(std::wstring(c.shown), shown) << "cycle " << cycle << " of "
                                                    << testing::PrintToString(std::wstring(c.stored));
            // The user edits nothing and the program writes back what the edit control shows.
            reloaded.SetText(description, shown);
            reloaded.Save(path);
            // doc reloads the file, so the next cycle saves what reloaded wrote.
            doc.Load(path);
        }
    }
}

TEST_F(XmlDocNodes, AttributeMissingIsEmptyAndSetToEmptyIsText)
{
    XmlNode a = Child(L"A");
    // A missing attribute comes back as VT_EMPTY, while an attribute set to empty comes back as a
    // VT_BSTR with empty text.
    Variant missing = doc.GetAttribute(a, L"NAME");
    EXPECT_EQ(VT_EMPTY, missing.vt);

    doc.SetAttribute(a, L"NAME", Variant(L""));
    Variant empty = doc.GetAttribute(a, L"NAME");
    EXPECT_EQ(VT_BSTR, empty.vt);
    EXPECT_EQ(L"", Text(empty));

    doc.SetAttribute(a, L"NAME", Variant(L"first"));
    doc.SetAttribute(a, L"NAME", Variant(L"second"));
    EXPECT_EQ(L"second", Text(doc.GetAttribute(a, L"NAME")));
    // A second set updates the existing attribute, so the map still holds one.
    EXPECT_EQ(1, a.GetAttributes().GetLength()) << "set twice, created once";

    doc.SetAttribute(a, L"ID", Variant(42));
    // An ID set as a number comes back from GetId as text.
    Variant id = doc.GetId(a);
    EXPECT_EQ(VT_BSTR, id.vt);
    EXPECT_EQ(L"42", Text(id));
}

TEST_F(XmlDocNodes, AttributeOfANodeWithoutAttributesRaises)
{
    // An attribute node has no attribute map: the failure is raised, never answered as "no such attribute".
    XmlNode attribute = doc.GetDocument(true).CreateAttribute(L"Y");
    EXPECT_THROW(doc.GetAttribute(attribute, L"Z"), ComError);
    // A null node raises as well.
    EXPECT_THROW(doc.GetAttribute(XmlNode(), L"Z"), ComError);
}

TEST_F(XmlDocNodes, GetOrCreateChildCreatesOnce)
{
    XmlNode a = Child(L"A");
    XmlNode first = doc.GetOrCreateChild(a, L"DESCRIPTION");
    doc.SetText(first, L"text");
    // GetDescriptionNode finds the DESCRIPTION made just above rather than adding a second, which
    // ChildNames confirms.
    XmlNode second = doc.GetDescriptionNode(a);
    EXPECT_EQ(L"text", doc.GetText(second));
    EXPECT_EQ(L"DESCRIPTION", ChildNames(a));

    // An existing child is found wherever it is; a new one goes last.
    EXPECT_EQ(L"C", doc.GetOrCreateChild(root, L"C").GetNodeName());
    doc.GetOrCreateChild(root, L"E");
    EXPECT_EQ(L"A,B,C,D,E", ChildNames(root));
}

TEST_F(XmlDocNodes, MoveAfter)
{
    struct Case {
        const wchar_t* node;
        const wchar_t* reference;
        const wchar_t* expected;
    } cases[] = {
        {L"A", L"D", L"B,C,D,A"}, // after the last: becomes the last
        {L"A", L"B", L"B,A,C,D"},
        {L"D", L"A", L"A,D,B,C"},
        {L"B", L"A", L"A,B,C,D"}, // already there
        {L"B", L"B", L"A,B,C,D"}, // after itself: stays
        {L"D", L"D", L"A,B,C,D"},
    };
    for (const Case& c : cases) {
        // Calling SetUp again reloads A, B, C and D, so each case starts from the same order.
        SetUp();
        doc.MoveAfter(Child(c.node), Child(c.reference));
        EXPECT_EQ(std::wstring(c.expected), ChildNames(root)) << testing::PrintToString(std::wstring(c.node))
                                                               << " after "
                                                               << testing::PrintToString(std::wstring(c.reference));
    }
}

TEST_F(XmlDocNodes, SiblingsEndInNullNodes)
{
    // A null node gives null siblings rather than raising, and the ends of the row give null too.
    EXPECT_FALSE(doc.GetNextSibling(XmlNode()));
    EXPECT_FALSE(doc.GetPreviousSibling(XmlNode()));
    EXPECT_FALSE(doc.GetPreviousSibling(Child(L"A")));
    EXPECT_FALSE(doc.GetNextSibling(Child(L"D")));
    EXPECT_EQ(L"C", doc.GetNextSibling(Child(L"B")).GetNodeName());
    EXPECT_EQ(L"A", doc.GetPreviousSibling(Child(L"B")).GetNodeName());
}

TEST(XmlFiles, TextFileHelpers)
{
    std::wstring folder = MakeTempFolder(L"files");
    std::wstring path = folder + L"\\export.xml";
    // Writes the text as given, so the file begins with CATEGORY and carries no declaration.
    SaveXmlTextToFile(path, L"<CATEGORY NAME=\"Work\"><TASK ID=\"3\"/></CATEGORY>");
    EXPECT_EQ(0u, ReadFileBytes(path).find("<CATEGORY"));

    XmlDoc check;
    check.LoadXml(LoadXmlFileText(path));
    XmlNode category = check.GetFirstChild();
    EXPECT_EQ(L"CATEGORY", category.GetNodeName());
    EXPECT_EQ(L"Work", Text(check.GetAttribute(category, L"NAME")));
    EXPECT_EQ(L"3", Text(check.GetId(category.GetFirstChild())));

    try {
        // Malformed text raises E_INVALIDARG and leaves the earlier file untouched.
        SaveXmlTextToFile(path, L"<CATEGORY><TASK></CATEGORY>");
        ADD_FAILURE() << "no error";
    } catch (const ComError& error) {
        EXPECT_EQ(E_INVALIDARG, error.Error());
    }
    EXPECT_EQ(0u, ReadFileBytes(path).find("<CATEGORY NAME=\"Work\">")) << "malformed text writes nothing";

    try {
        LoadXmlFileText(folder + L"\\missing.xml");
        ADD_FAILURE() << "no error";
    } catch (const ComError& error) {
        // A missing file raises the same not-found status that a failed load raises.
        EXPECT_EQ(kLoadFailed, error.Error());
    }
}

TEST(XmlHandles, FailuresAndNullHandlesRaiseComErrors)
{
    XmlNode none;
    try {
        // Calling a method on a null handle raises E_POINTER.
        none.GetNodeName();
        ADD_FAILURE() << "no error";
    } catch (const ComError& error) {
        EXPECT_EQ(E_POINTER, error.Error());
    }
    // An empty list handle raises as well.
    EXPECT_THROW(XmlNodeList().GetLength(), ComError);

    XmlDoc doc;
    XmlNode root = doc.GetFirstChild();
    try {
        // An unfinished XPath expression raises a failing code with a description.
        root.SelectNodes(L"TASK[");
        ADD_FAILURE() << "no error";
    } catch (const ComError& error) {
        EXPECT_TRUE(FAILED(error.Error()));
        EXPECT_FALSE(error.Description().empty());
    }
    XmlNode stranger = doc.GetDocument(true).CreateElement(L"STRANGER");
    // Removing a node that is not a child of this one raises.
    EXPECT_THROW(root.RemoveChild(stranger), ComError) << "not a child of the node";
}

TEST(XmlHandles, ConversionsBetweenHandles)
{
    XmlDocument document = CreateXmlDocument(false);
    // A document handle converts to a node of type NODE_DOCUMENT.
    XmlNode asNode(document);
    ASSERT_TRUE(asNode);
    EXPECT_EQ(NODE_DOCUMENT, asNode.GetNodeType());
    XmlElement element = document.CreateElement(L"ROOT");
    XmlNode elementNode(element);
    EXPECT_EQ(NODE_ELEMENT, elementNode.GetNodeType());
    document.AppendChild(elementNode);
    EXPECT_EQ(L"ROOT", document.GetDocumentElement().GetTagName());
    EXPECT_TRUE(elementNode.AsElement());
    // AsElement on a node that is not an element gives a null handle, and so does a node built
    // from a null element pointer.
    EXPECT_FALSE(XmlNode(document).AsElement());
    EXPECT_FALSE(XmlNode(ComPtr<IXMLDOMElement>()));

    XmlNodeList list = document.SelectNodes(L"/ROOT");
    EXPECT_EQ(1, list.GetLength());
    EXPECT_TRUE(list.GetItem(0));
    // An index past the end gives a null item rather than raising.
    EXPECT_FALSE(list.GetItem(1));
    EXPECT_TRUE(elementNode.GetOwnerDocument());
}

TEST(XmlHandles, DocumentsAreMsxml4WithXPathSelection)
{
    EXPECT_TRUE(IsMsxmlInstalled());
    // Both apartment-threaded and free-threaded documents select with XPath.
    for (bool freeThreaded : {false, true}) {
        XmlDocument document = CreateXmlDocument(freeThreaded);
        ASSERT_TRUE(document);
        EXPECT_EQ(L"XPath", Text(document.GetProperty(L"SelectionLanguage")));
        // XPath 1.0 functions work only in the XPath language.
        ASSERT_TRUE(document.LoadXml(L"<ROOT><T N=\"b\"/><T N=\"ab\"/></ROOT>"));
        // starts-with works only under XPath, so one match shows that XPath is the active
        // language.
        EXPECT_EQ(1, document.SelectNodes(L"/ROOT/T[starts-with(@N, 'a')]").GetLength());
    }
}

TEST(XmlHandles, RegisteringMsxmlKeepsItUsable)
{
    // Registering answers S_OK and leaves the parser installed for EnsureMsxml.
    EXPECT_EQ(S_OK, RegisterMsxml());
    EnsureMsxml();
    EXPECT_TRUE(IsMsxmlInstalled());
}

TEST(XmlHandles, UnknownVariant)
{
    // A null pointer gives a VT_NULL variant.
    Variant none = MakeUnknownVariant(nullptr);
    EXPECT_EQ(VT_NULL, none.vt);
    XmlDocument document = CreateXmlDocument(false);
    Variant held = MakeUnknownVariant(document.Get());
    EXPECT_EQ(VT_UNKNOWN, held.vt);
    EXPECT_EQ(static_cast<IUnknown*>(document.Get()), held.punkVal);
    // Dropping the document's handle here; the query below must still succeed through the
    // variant's pointer.
    document = XmlDocument();
    // The variant keeps its own reference.
    ComPtr<IXMLDOMNode> node;
    EXPECT_EQ(S_OK, held.punkVal->QueryInterface(IID_IXMLDOMNode, node.ReceiveVoid()));
}

} // namespace
