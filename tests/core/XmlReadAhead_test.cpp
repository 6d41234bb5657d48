/*
 * Tests that XmlReadAhead parses a file ahead of use and hands the result over once. They also
 * test how XmlDoc's ReadAhead, ReadFile and Load use it: the read-ahead is used only for its own
 * path, and once taken the file is parsed again. A file changed afterwards is read as it is now,
 * and a failed load gives the same error as a plain read and leaves the holder's content alone.
 * The holder's parse and selection settings carry over. Each test writes its files under the
 * folder SetUp makes.
 */
#include <gtest/gtest.h>
#include "core/XmlReadAhead.h"

#include "core/XmlDoc.h"
#include "support/Sandbox.h"

#include <string>

using testing_support::MakeTempFolder;
using testing_support::WriteFileBytes;

namespace {

// One TASK, so NamesIn gives "Dishes;".
const char kPlan[] = "<ROOT><CATEGORY ID=\"1\" NAME=\"Home\"><TASK ID=\"2\" NAME=\"Dishes\"/></CATEGORY></ROOT>";

// Uses the BSTR's stored length; any other variant type or a null BSTR gives an empty string.
std::wstring Text(const Variant& value)
{
    return value.vt == VT_BSTR && value.bstrVal ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal))
                                                : std::wstring();
}

// Joins the NAME of every TASK in document order, each followed by ';'; two tasks named Changed
// and Too give "Changed;Too;", and no tasks give an empty string.
EString NamesIn(const XmlDocument& document)
{
    XmlNodeList tasks = document.SelectNodes(L"//TASK/@NAME");
    EString names;
    for (long i = 0; i < tasks.GetLength(); ++i)
        names += tasks.GetItem(i).GetText() + L";";
    return names;
}

class XmlReadAheadTest : public testing::Test {
protected:
    void SetUp() override { m_folder = MakeTempFolder(L"readahead"); }
    // Only builds the path and writes nothing, so cases without bytes name a file that is not
    // there.
    EString PathOf(const wchar_t* name) const { return EString((m_folder + L"\\" + name).c_str()); }
    EString Write(const wchar_t* name, const std::string& bytes) const
    {
        EString path = PathOf(name);
        WriteFileBytes(path.c_str(), bytes);
        return path;
    }

    std::wstring m_folder;
};

// Parsed on the other thread, read and changed on this one.
TEST_F(XmlReadAheadTest, HandsOverTheParsedDocumentOnce)
{
    EString path = Write(L"plan.qrv", kPlan);
    XmlReadAhead ahead(path);
    // The document is parsed on the read-ahead's thread but used and changed here.
    XmlDocument document = ahead.Take();
    ASSERT_TRUE(document);
    EXPECT_EQ(NamesIn(document), EString(L"Dishes;"));
    document.GetDocumentElement().SetAttribute(L"VERSION", Variant(L"2"));
    EXPECT_EQ(Text(document.GetDocumentElement().GetAttribute(L"VERSION")), L"2");
    // A second Take gives an empty document, so the parse is handed over once.
    EXPECT_FALSE(ahead.Take());
}

TEST_F(XmlReadAheadTest, HoldersReadTakesTheReadAheadOfItsPathOnly)
{
    EString path = Write(L"plan.qrv", kPlan);
    EString other = Write(L"other.qrv", "<ROOT><TASK ID=\"1\" NAME=\"Other\"/></ROOT>");
    {
        XmlDoc holder;
        holder.ReadAhead(path);
        // This first read takes the read-ahead; the next one parses the file itself and must give
        // the same names.
        EXPECT_EQ(NamesIn(holder.ReadFile(path)), EString(L"Dishes;"));
        // Taken once: the next read parses the file itself.
        EXPECT_EQ(NamesIn(holder.ReadFile(path)), EString(L"Dishes;"));
    }
    {
        XmlDoc holder;
        holder.ReadAhead(path);
        // A read of another path must not get the read-ahead's document.
        EXPECT_EQ(NamesIn(holder.ReadFile(other)), EString(L"Other;"));
        EXPECT_EQ(NamesIn(holder.ReadFile(path)), EString(L"Dishes;"));
    }
}

// A file that fails to load fails exactly as it does without the read-ahead: the same error, and the holder's
// content as it was.
TEST_F(XmlReadAheadTest, AFileThatDoesNotLoadFailsAsWithoutTheReadAhead)
{
    struct Case {
        const wchar_t* name;
        const char* bytes; // null: no file
        XmlLoadError::Kind kind;
    };
    const Case cases[] = {
        {L"missing.qrv", nullptr, XmlLoadError::Kind::Missing},
        {L"empty.qrv", "", XmlLoadError::Kind::Empty},
        {L"broken.qrv", "<ROOT><TASK ID=\"1\"></ROOT>", XmlLoadError::Kind::NotWellFormed},
        {L"text.qrv", "no plan, no XML", XmlLoadError::Kind::NotMarkup},
        {L"CON.qrv", nullptr, XmlLoadError::Kind::DeviceName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // Without bytes no file is written, so missing.qrv does not exist and CON.qrv names a
        // device.
        EString path = c.bytes ? Write(c.name, c.bytes) : PathOf(c.name);
        // Filled from a holder with no read-ahead, so the expected text is the plain read's own
        // error.
        EString expected;
        {
            XmlDoc plain;
            try {
                plain.ReadFile(path);
                ADD_FAILURE() << "no error without the read-ahead";
            } catch (const XmlLoadError& error) {
                expected = error.Description();
            }
        }
        XmlDoc holder;
        // Content loaded first, so the check after the failure shows the holder kept it.
        holder.LoadXml(L"<ROOT><TASK ID=\"7\" NAME=\"Kept\"/></ROOT>");
        holder.ReadAhead(path);
        try {
            holder.Load(path);
            ADD_FAILURE() << "no error with the read-ahead";
        } catch (const XmlLoadError& error) {
            EXPECT_EQ(error.GetKind(), c.kind);
            EXPECT_EQ(error.Description(), expected);
        }
        // "Kept;" means the failed Load left the earlier document in place.
        EXPECT_EQ(NamesIn(holder.GetDocument(false)), EString(L"Kept;"));
    }
}

// What was read before the file changed is never handed over.
TEST_F(XmlReadAheadTest, AFileChangedAfterTheReadAheadIsReadAsItIsNow)
{
    EString path = Write(L"plan.qrv", kPlan);
    XmlDoc holder;
    holder.ReadAhead(path);
    // The file is overwritten after the read-ahead began; ReadFile must return the new two tasks,
    // not the parsed old one.
    WriteFileBytes(path.c_str(), "<ROOT><TASK ID=\"1\" NAME=\"Changed\"/><TASK ID=\"2\" NAME=\"Too\"/></ROOT>");
    EXPECT_EQ(NamesIn(holder.ReadFile(path)), EString(L"Changed;Too;"));
}

// The holder's document set up to parse otherwise (keeping white space) is not given what a new document's
// settings parsed; its selection settings come along with what is taken.
TEST_F(XmlReadAheadTest, TheDocumentParsesAndSelectsAsTheHoldersWould)
{
    EString path = Write(L"plan.qrv", "<ROOT>\n  <TASK ID=\"1\" NAME=\"Spaced\"/>\n</ROOT>");
    {
        XmlDoc holder;
        // With white space kept, the newline and spaces before TASK become a text node, the first
        // child checked below.
        xml_detail::Check(holder.GetDocument(true)->put_preserveWhiteSpace(VARIANT_TRUE));
        holder.ReadAhead(path);
        XmlDocument read = holder.ReadFile(path);
        VARIANT_BOOL preserved = VARIANT_FALSE;
        read->get_preserveWhiteSpace(&preserved);
        EXPECT_EQ(preserved, VARIANT_TRUE);
        EXPECT_EQ(XmlNode(read.GetDocumentElement()).GetFirstChild().GetNodeType(), NODE_TEXT);
    }
    {
        XmlDoc holder;
        // White space is dropped here, so TASK is the first child, and the namespaces set before
        // the read-ahead must come back unchanged.
        holder.GetDocument(true).SetProperty(L"SelectionNamespaces", Variant(L"xmlns:q='urn:q'"));
        holder.ReadAhead(path);
        XmlDocument read = holder.ReadFile(path);
        EXPECT_EQ(XmlNode(read.GetDocumentElement()).GetFirstChild().GetNodeName(), EString(L"TASK"));
        Variant namespaces = read.GetProperty(L"SelectionNamespaces");
        ASSERT_EQ(namespaces.vt, VT_BSTR);
        EXPECT_EQ(EString(namespaces.bstrVal), EString(L"xmlns:q='urn:q'"));
    }
}

} // namespace
