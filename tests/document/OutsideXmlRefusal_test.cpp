/*
 * Checks that the import and paste refusals turn each kind of XML load failure into one fixed
 * description: a heading for a plain import, a paste or a script-run import, then a blank line,
 * then the cause. A table pairs one XmlLoadError per case with the exact cause sentence all three
 * headings must end with. The test first checks that the table covers as many distinct kinds as
 * NotMarkup's value plus one. It then runs the whole table twice, once with the built-in texts and
 * once with the language file's, so both must give the same words.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "core/Resource.h"
#include "core/XmlDoc.h"
#include "document/OutsideXmlRefusal.h"
#include "support/Sandbox.h"

namespace {

// File > Import and Edit > Paste name every cause the reading of XML can give, each in their own words (which
// name neither a file nor a plan), as the open names each in its own; with the language file's texts and with
// the built-in English alike. None falls into the words of another cause.
TEST(OutsideXmlRefusal, ImportAndPasteNameEveryCauseInTheirOwnWords)
{
    using Kind = XmlLoadError::Kind;
    // One path shared by the cases and the plain import heading, so the expected text can be built
    // from it.
    const std::wstring path = L"C:\\data\\tasks.xml";
    const struct Case {
        XmlLoadError error;
        // Compared exactly. For example, the Unreadable detail "Access denied. " must come out as
        // "It cannot be read: Access denied." with the trailing space gone. An empty detail must
        // come out as "the system gave no reason."
        const wchar_t* cause;
    } cases[] = {
        {XmlLoadError(Kind::Missing, path, L"The system cannot find the file specified.", 0), L"It does not exist."},
        {XmlLoadError(Kind::Unreadable, path, L"Access denied. ", 0), L"It cannot be read: Access denied."},
        {XmlLoadError(Kind::Unreadable, path, L"", 0), L"It cannot be read: the system gave no reason."},
        {XmlLoadError(Kind::Empty, path, L"", 0), L"It is empty."},
        {XmlLoadError(Kind::NotWellFormed, path, L"", 0), L"It is not well-formed XML."},
        {XmlLoadError(Kind::NotWellFormed, path, L"Invalid at the top level of the document.", 0),
         L"It is not well-formed XML: Invalid at the top level of the document."},
        {XmlLoadError(Kind::NotWellFormed, path, L"Unexpected end of input.", 3),
         L"It is not well-formed XML (line 3): Unexpected end of input."},
        {XmlLoadError(Kind::DocumentType, path, L"", 2),
         L"It holds a document type declaration (<!DOCTYPE ...>), which the program's XML never has."},
        {XmlLoadError(Kind::TooManyAttributes, path, L"", 4, 100000),
         L"It is not the program's XML: an element on line 4 has 100000 attributes; a plan's elements have at most "
         L"1000."},
        {XmlLoadError(Kind::TooDeep, path, L"", 0, 258),
         L"Its elements are nested 258 levels deep, more than the XML reader can read."},
        {XmlLoadError(Kind::NameTooLong, path, L"", 0, 60000),
         L"It holds a name of 60000 characters, longer than the XML reader can read."},
        {XmlLoadError(Kind::ValueTooLong, path, L"", 0, 10000001),
         L"It holds an attribute value of 10000001 characters, longer than the XML reader can read."},
        {XmlLoadError(Kind::CommentTooLong, path, L"", 0, 11000000),
         L"It holds a comment of 11000000 characters, longer than the XML reader can read."},
        {XmlLoadError(Kind::InstructionTooLong, path, L"", 0, 10000001),
         L"It holds a processing instruction of 10000001 characters, longer than the XML reader can read."},
        {XmlLoadError(Kind::CDataTooLong, path, L"", 0, 10000001),
         L"It holds a CDATA section of 10000001 characters, longer than the XML reader can read."},
        {XmlLoadError(Kind::DeviceName, L"C:\\data\\CON.xml", L"CON.xml", 0),
         L"Its name \"CON.xml\" is reserved by Windows for a device: no file can be read by that name."},
        {XmlLoadError(Kind::Folder, path, L"", 0), L"It is a folder, not a file."},
        {XmlLoadError(Kind::Pipe, path, L"", 0), L"It is a pipe, not a file on a disk."},
        {XmlLoadError(Kind::Device, path, L"", 0), L"It is a device, not a file on a disk."},
        {XmlLoadError(Kind::TooLarge, path, L"", 0, 3221225472ull),
         L"It is too large: it holds 3,221,225,472 bytes, and the program reads at most 256 MB."},
        {XmlLoadError(Kind::NotMarkup, path, L"44 65 73 69 67 6E 2C 20", 0),
         L"It does not begin as XML does: XML begins with \"<\", and its first bytes are 44 65 73 69 67 6E 2C 20."},
    };
    // If two cases share a kind, the set holds fewer entries than the cases do, and the count
    // check below fails.
    std::set<int> kinds;
    for (const Case& c : cases)
        kinds.insert(static_cast<int>(c.error.GetKind()));
    EXPECT_EQ(kinds.size(), static_cast<size_t>(Kind::NotMarkup) + 1) << "every kind has its case";

    // False comes first, so the built-in texts are checked before Resource::Load is ever called in
    // this test.
    for (bool languageFile : {false, true}) {
        SCOPED_TRACE(languageFile ? "English.txt" : "the built-in English");
        if (languageFile) {
            ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) +
                                        L"\\Language\\English.txt"));
        }
        for (const Case& c : cases) {
            // The trace carries the expected cause, so a failed comparison names its case among
            // the twenty-one.
            SCOPED_TRACE(testing::Message() << c.cause);
            // An empty script argument means plain XML: the heading quotes the path, followed by
            // two CRLF pairs and the cause.
            EXPECT_EQ(ImportRefusal(path, L"", c.error).Description(),
                      L"Cannot import \"" + path + L"\".\r\n\r\n" + c.cause);
            // The paste heading names neither a file nor a plan, only the clipboard.
            EXPECT_EQ(PasteRefusal(c.error).Description(),
                      std::wstring(L"Cannot paste what the clipboard holds.\r\n\r\n") + c.cause);
            // With a script, the heading names both the CSV file and the script, because the XML
            // that failed is what the script wrote.
            EXPECT_EQ(ImportRefusal(L"C:\\data\\tasks.csv", L"C:\\scripts\\CSV_csv.js", c.error).Description(),
                      std::wstring(L"Cannot import \"C:\\data\\tasks.csv\": what the script "
                                   L"\"C:\\scripts\\CSV_csv.js\" wrote cannot be read.\r\n\r\n") +
                          c.cause);
        }
    }
}

} // namespace
