// The XSL processor over MSXML 4: inputs from text and files, includes found beside the stylesheet, numbers
// that reach a stylesheet comparing numerically whether the processor takes them as numbers or as text, and the
// errors of bad input.
#include <gtest/gtest.h>
#include "core/CTFile.h"
#include "core/FileSystem.h"
#include "core/XSLProcessor.h"
#include "support/Sandbox.h"

namespace {

// Turns each parameter into one field of a pipe-separated line. Count and Hours pass through
// number(), so they compute whether they arrive as numbers or as text, and the ITEM count compares
// N against Count as numbers.
const wchar_t kNumbersXsl[] =
    L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    L"<xsl:output method=\"text\"/>"
    L"<xsl:param name=\"Count\"/><xsl:param name=\"Hours\"/><xsl:param name=\"Name\"/>"
    L"<xsl:template match=\"/\">"
    L"<xsl:value-of select=\"number($Count) + 1\"/>|"
    L"<xsl:value-of select=\"number($Hours) * 2\"/>|"
    L"<xsl:value-of select=\"count(//ITEM[number(@N) &gt; number($Count)])\"/>|"
    L"<xsl:value-of select=\"$Name\"/>"
    L"</xsl:template></xsl:stylesheet>";

// The N values 2, 10 and 11 order differently as text and as numbers, and the count in kNumbersXsl
// relies on that difference.
const wchar_t kItems[] = L"<ROOT><ITEM N=\"2\"/><ITEM N=\"10\"/><ITEM N=\"11\"/></ROOT>";

} // namespace

TEST(XSLProcessor, NumbersReachTheStylesheetAsNumbersOrInvariantText)
{
    XSLProcessor processor;
    processor.SetXml(kItems);
    processor.SetXsl(kNumbersXsl);
    processor.AddIntParameter(L"Count", 9);
    processor.AddDoubleParameter(L"Hours", 7.5);
    // The name holds a non-ASCII letter, quotes and angle brackets; the expected line shows it
    // arrives unchanged, because the output method is text.
    processor.AddStringParameter(L"Name", L"Caf\u00e9 \"<x>\"");
    // 9 + 1; 7.5 * 2; items above 9 compared as numbers (a text comparison would count "2" as well).
    EXPECT_EQ(L"10|15|2|Caf\u00e9 \"<x>\"", processor.Transform());
}

TEST(XSLProcessor, InvariantNumberText)
{
    struct Case {
        double value;
        const wchar_t* text;
    } cases[] = {{8.0, L"8"}, {7.5, L"7.5"}, {-3.0, L"-3"}, {45292.0, L"45292"}, {0.1, L"0.1"}, {0.0, L"0"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, XSLProcessor::FormatInvariant(c.value)) << c.value;
}

// Writes an included stylesheet into a subfolder and loads the main stylesheet from its file. The
// relative href then resolves against Main.xsl's folder, so each TASK calls Greet and the output
// is Hello A;Hello B;.
TEST(XSLProcessor, StylesheetFileFindsItsIncludesBesideIt)
{
    std::wstring folder = testing_support::MakeTempFolder(L"xslinclude");
    FileSystem::CreateFolder(FileSystem::JoinPath(folder, L"parts"));
    CTFile::WriteUtf8File(FileSystem::JoinPath(folder, L"parts\\Common.xsl"),
                          L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          L"<xsl:template name=\"Greet\">Hello <xsl:value-of select=\"@NAME\"/></xsl:template>"
                          L"</xsl:stylesheet>",
                          false);
    EString main = FileSystem::JoinPath(folder, L"Main.xsl");
    CTFile::WriteUtf8File(main,
                          L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          L"<xsl:include href=\"parts/Common.xsl\"/><xsl:output method=\"text\"/>"
                          L"<xsl:template match=\"/ROOT\"><xsl:for-each select=\"TASK\">"
                          L"<xsl:call-template name=\"Greet\"/>;</xsl:for-each></xsl:template>"
                          L"</xsl:stylesheet>",
                          false);
    EString plan = FileSystem::JoinPath(folder, L"plan.qrv");
    CTFile::WriteUtf8File(plan, L"<ROOT><TASK NAME=\"A\"/><TASK NAME=\"B\"/></ROOT>", false);

    XSLProcessor processor;
    processor.LoadXml(plan);
    // The stylesheet is loaded by path, so its include is looked up beside that file.
    processor.LoadXsl(main);
    EXPECT_EQ(L"Hello A;Hello B;", processor.Transform());
}

TEST(XSLProcessor, BadInputIsRefused)
{
    // Each case runs one step on a fresh processor and must raise a ComError with the expected
    // code and a non-empty description.
    struct Case {
        const char* what;
        void (*step)(XSLProcessor&);
        HRESULT expected;
    } cases[] = {
        {"malformed xml", [](XSLProcessor& p) { p.SetXml(L"<ROOT><A></ROOT>"); }, E_INVALIDARG},
        {"malformed xsl", [](XSLProcessor& p) { p.SetXsl(L"<xsl:stylesheet"); }, E_INVALIDARG},
        {"empty xsl", [](XSLProcessor& p) { p.SetXsl(L""); }, E_INVALIDARG},
        {"missing file", [](XSLProcessor& p) { p.LoadXml(L"C:\\no\\such\\plan.qrv"); }, E_INVALIDARG},
        {"no stylesheet",
         [](XSLProcessor& p) {
             p.SetXml(kItems);
             // Transforming without a stylesheet raises the same code as malformed input.
             p.Transform();
         },
         E_INVALIDARG},
    };
    for (const Case& c : cases) {
        XSLProcessor processor;
        try {
            c.step(processor);
            // This is reached only if the step returned without raising.
            ADD_FAILURE() << c.what << ": nothing raised";
        } catch (const ComError& error) {
            EXPECT_EQ(c.expected, error.Error()) << c.what;
            EXPECT_FALSE(error.Description().empty()) << c.what;
        }
    }
}

// Blank-only text inside xsl:text is kept, and so are the newline and indent after c, because that
// text node also holds a letter. The character reference comes out as the dash in the expected
// string.
TEST(XSLProcessor, BlanksOfXslTextAreKept)
{
    XSLProcessor processor;
    processor.SetXml(kItems);
    processor.SetXsl(L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                     L"<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                     L"<xsl:text>a</xsl:text><xsl:text> &#8211; </xsl:text><xsl:text>b</xsl:text>"
                     L"<xsl:text> </xsl:text>c\n  <xsl:value-of select=\"count(//ITEM)\"/>"
                     L"</xsl:template></xsl:stylesheet>");
    EXPECT_EQ(L"a \u2013 b c\n  3", processor.Transform());
}
