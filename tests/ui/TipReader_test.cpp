// The tips file: how its lines become tips whatever their line ends and mark, what a missing file gives, and
// how "TipIndex" walks through the tips and starts again at the first.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "core/Options.h"
#include "ui/TipReader.h"
#include "support/Sandbox.h"

namespace {

using testing_support::MakeTempFolder;
using testing_support::WriteFileBytes;

std::vector<std::wstring> Plain(const std::vector<EString>& tips)
{
    return std::vector<std::wstring>(tips.begin(), tips.end());
}

TEST(TipReader, LinesBecomeTipsWhateverTheirEndsAndMark)
{
    // "Café ✓" in UTF-8: the text is read as UTF-8, not as the ANSI code page.
    const std::string cafe = "Caf\xC3\xA9 \xE2\x9C\x93";
    const std::wstring cafeWide = L"Caf\u00E9 \u2713";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::wstring> tips;
    } cases[] = {
        {"LF", "One\nTwo\nThree\n", {L"One", L"Two", L"Three"}},
        {"CR", "One\rTwo\rThree\r", {L"One", L"Two", L"Three"}},
        {"CR LF", "One\r\nTwo\r\nThree\r\n", {L"One", L"Two", L"Three"}},
        {"blank lines between and around", "\r\n\nOne\n\n\r\nTwo\r\r\n\nThree\n\n", {L"One", L"Two", L"Three"}},
        {"last line without a break", "One\r\nTwo", {L"One", L"Two"}},
        {"only a last line", "Alone", {L"Alone"}},
        {"blanks inside a line are kept", "  Indented tip  \n", {L"  Indented tip  "}},
        {"UTF-8 without the mark", cafe + "\r\nNext", {cafeWide, L"Next"}},
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + cafe + "\nNext\n", {cafeWide, L"Next"}},
        {"empty file", "", {}},
        {"only line ends", "\r\n\r\n\n\r", {}},
    };
    std::wstring folder = MakeTempFolder(L"tips");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring path = folder + L"\\Tips.txt";
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(Plain(TipReader(path).tips), c.tips);
    }
}

TEST(TipReader, AMissingFileGivesNoTipsAndLeavesTheIndex)
{
    Options::SetTipIndex(5);
    TipReader reader(MakeTempFolder(L"no-tips") + L"\\TipsKlingon.txt");
    EXPECT_TRUE(reader.tips.empty());
    EXPECT_EQ(reader.GetNextTip(), L"");
    EXPECT_EQ(Options::GetTipIndex(), 5) << "no tip shown, so none is counted";
}

TEST(TipReader, TheIndexWalksThroughTheTipsAndStartsAgainAtTheFirst)
{
    std::wstring path = MakeTempFolder(L"three-tips") + L"\\Tips.txt";
    WriteFileBytes(path, "First\nSecond\nThird\n");
    struct Step {
        int indexBefore;
        const wchar_t* tip;
        int indexAfter;
    } steps[] = {
        {0, L"First", 1},  {1, L"Second", 2}, {2, L"Third", 3}, // the last tip
        {3, L"First", 1},                                       // past the end: the first again
        {7, L"First", 1},  {-1, L"First", 1},                   // indexes a damaged setting may hold
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.indexBefore);
        Options::SetTipIndex(s.indexBefore);
        EXPECT_EQ(TipReader(path).GetNextTip(), s.tip);
        EXPECT_EQ(Options::GetTipIndex(), s.indexAfter);
    }

    // One reader goes on from where the option says: the third, then the first.
    Options::SetTipIndex(2);
    TipReader reader(path);
    EXPECT_EQ(reader.GetNextTip(), L"Third");
    EXPECT_EQ(reader.GetNextTip(), L"First");
    EXPECT_EQ(Options::GetTipIndex(), 1);
}

TEST(TipReader, TheProgramsTipsAreBesideItInTheUserInterfaceLanguage)
{
    EString path = TipReader::GetTipsFilePath();
    const std::wstring ending = L"\\Tips\\TipsEnglish.txt";
    ASSERT_GE(path.size(), ending.size());
    EXPECT_EQ(path.substr(path.size() - ending.size()), ending);
    EXPECT_EQ(path.substr(0, path.size() - ending.size()), testing_support::ExecutableFolder());

    // About twenty one-line tips, each a whole sentence.
    std::vector<EString> tips = TipReader().tips;
    EXPECT_GE(tips.size(), 15u);
    EXPECT_LE(tips.size(), 30u);
    for (const EString& tip : tips) {
        SCOPED_TRACE(std::string(tip.begin(), tip.end()));
        EXPECT_GT(tip.size(), 20u);
        EXPECT_LT(tip.size(), 200u) << "fits the tip panel";
        EXPECT_EQ(tip.back(), L'.');
    }
}

} // namespace
