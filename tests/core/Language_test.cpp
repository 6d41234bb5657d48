/*
 * Tests the key=value parser and the language loading built on it. TranslationTable and
 * ReportTextTable are global tables read by Resource::Translate and Text::Substitute, and
 * LoadLanguage fills them from the file chosen by the option or, without one, by the user's
 * language. Because the tables are shared, the fixtures clear them around each test so entries
 * cannot leak from one test to the next. Tests that write a language file into the program folder
 * delete it at their end.
 */
#include <gtest/gtest.h>
#include "core/FileSystem.h"
#include "core/IniParser.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "support/Locales.h"
#include "support/Sandbox.h"

namespace {

using testing_support::WriteFileBytes;

TEST(IniParser, LineRules)
{
    IniParser ini;
    // The lines show the rules. Key and value lose surrounding spaces, tabs and CR. The first '='
    // splits the line, so "a=b=c" gives "b=c". Lines with no '=', no key or an empty value are
    // dropped, which is why the count is 5. Keys are case-sensitive, and the later duplicate wins.
    // A backslash-t stays literal here.
    ini.Parse(L"Save = Speichern\r\n"
              L"a=b=c\n"
              L"=no key\n"
              L"no value=\n"
              L"blank value= \t \n"
              L"a comment line without the sign\n"
              L"\r\n\r\n\n"
              L"\tOpen\t=\t&\xD6" L"ffnen...\\tStrg+O \r"
              L"Dup=first\n"
              L"dup=lower case is another key\n"
              L"Dup=second");
    EXPECT_EQ(L"Speichern", ini.GetValue(L"Save"));
    EXPECT_EQ(L"b=c", ini.GetValue(L"a"));
    EXPECT_EQ(L"&\xD6" L"ffnen...\\tStrg+O", ini.GetValue(L"Open"));
    EXPECT_EQ(L"second", ini.GetValue(L"Dup"));
    EXPECT_EQ(L"lower case is another key", ini.GetValue(L"dup"));
    EXPECT_EQ(L"", ini.GetValue(L"no value"));
    EXPECT_EQ(L"", ini.GetValue(L"blank value"));
    EXPECT_EQ(L"", ini.GetValue(L""));
    EXPECT_EQ(L"", ini.GetValue(L"missing"));
    EXPECT_EQ(5u, ini.GetCount());

    std::vector<EString> keys;
    for (IniParser::Iterator i = ini.Begin(); i != ini.End(); ++i)
        keys.push_back(i->first);
    // Iteration runs in ordinal key order, so upper-case keys come before lower-case ones.
    EXPECT_EQ((std::vector<EString>{L"Dup", L"Open", L"Save", L"a", L"dup"}), keys);
}

TEST(IniParser, LoadReadsUtf8WithOrWithoutMarkAndAddsToTheMap)
{
    std::wstring folder = testing_support::MakeTempFolder(L"ini");
    EString withMark = FileSystem::JoinPath(folder, L"mark.txt");
    EString plain = FileSystem::JoinPath(folder, L"plain.txt");
    WriteFileBytes(withMark, "\xEF\xBB\xBF" "First=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nSecond=2\r\n");
    WriteFileBytes(plain, "Second=two\nThird=3");

    IniParser ini;
    // Load returns 1 after reading a file and adds to the map, overwriting keys it already has:
    // Second goes from 2 to "two", leaving 3 keys. A leading UTF-8 mark is skipped so the first
    // key matches.
    EXPECT_EQ(1, ini.Load(withMark));
    EXPECT_EQ(L"\x041F\x0440\x0438\x0432\x0435\x0442", ini.GetValue(L"First"));  // the first key lost its mark
    EXPECT_EQ(1, ini.Load(plain));
    EXPECT_EQ(L"two", ini.GetValue(L"Second"));
    EXPECT_EQ(L"3", ini.GetValue(L"Third"));
    EXPECT_EQ(3u, ini.GetCount());

    // A missing file or an empty path returns 0 and leaves the map as it was. A file holding only
    // the mark loads as a success with no entries.
    EXPECT_EQ(0, ini.Load(FileSystem::JoinPath(folder, L"missing.txt")));
    EXPECT_EQ(0, ini.Load(EString()));
    EXPECT_EQ(3u, ini.GetCount());

    IniParser empty;
    WriteFileBytes(plain, "\xEF\xBB\xBF");
    EXPECT_EQ(1, empty.Load(plain));
    EXPECT_EQ(0u, empty.GetCount());
}

class TranslationTables : public testing::Test {
protected:
    void SetUp() override
    {
        TranslationTable.Clear();
        ReportTextTable.Clear();
    }
    void TearDown() override
    {
        TranslationTable.Clear();
        ReportTextTable.Clear();
    }
};

TEST_F(TranslationTables, TranslateTurnsBackslashTIntoTab)
{
    // Translate turns a literal backslash-t into a tab. A missing or null key gives empty text.
    TranslationTable.Parse(L"Open=&Open...\\tCtrl+O\nPlain=Plain text\n");
    EXPECT_EQ(L"&Open...\tCtrl+O", Resource::Translate(L"Open"));
    EXPECT_EQ(L"Plain text", Resource::Translate(L"Plain"));
    EXPECT_EQ(L"", Resource::Translate(L"Missing"));
    EXPECT_EQ(L"", Resource::Translate(nullptr));
}

TEST_F(TranslationTables, SubstituteReplacesBracedKeysInKeyOrder)
{
    // A value holding a later key in braces is replaced again; one holding an earlier key is not.
    ReportTextTable.Parse(L"A_TITLE=Plan of {B_NAME}\nB_NAME=the week\nC_LOOP={A_TITLE}\nHours=Stunden\n");
    // Keys are applied in table order (A_TITLE, B_NAME, C_LOOP, Hours), each replacing every
    // "{key}" it finds. Unknown braces and the unbraced word "Hours" stay as they are.
    EXPECT_EQ(L"Plan of the week: 5 Stunden, Stunden {A_TITLE} {Unknown} Hours",
              Text::Substitute(L"{A_TITLE}: 5 {Hours}, {Hours} {C_LOOP} {Unknown} Hours"));
    ReportTextTable.Clear();
    EXPECT_EQ(L"{A_TITLE}", Text::Substitute(L"{A_TITLE}"));
}

TEST(Language, KnownLanguagesAndTheirFiles)
{
    const struct {
        WORD id;
        const wchar_t* name;
    } known[] = {{9, L"English"},  {25, L"Russian"}, {4, L"Chinese"},   {19, L"Dutch"},
                 {6, L"Danish"},   {10, L"Spanish"}, {12, L"French"},   {16, L"Italian"},
                 {11, L"Finnish"}, {8, L"Greek"},    {17, L"Japanese"}, {18, L"Korean"},
                 {20, L"Norwegian"}, {22, L"Portuguese"}, {29, L"Swedish"}, {7, L"German"}};
    for (const auto& k : known)
        EXPECT_EQ(k.name, Language(k.id).GetName()) << k.id;
    EXPECT_EQ(L"", Language(14).GetName());
    EXPECT_EQ(L"", Language(14).GetFilePath());
    EXPECT_EQ(FileSystem::JoinPath(testing_support::ExecutableFolder(), L"Language\\English.txt"),
              Language(LANG_ENGLISH).GetFilePath());

    // Resolve keeps an ID only when its file exists. It gives English for everything else,
    // including 0 and unknown IDs. GetAvailableLanguages lists only IDs whose file exists.
    EXPECT_TRUE(Language::IsAvailable(LANG_ENGLISH));
    EXPECT_FALSE(Language::IsAvailable(14));
    ASSERT_FALSE(Language::IsAvailable(LANG_RUSSIAN)) << "the test expects no Russian language file";
    EXPECT_EQ(LANG_ENGLISH, Language::Resolve(LANG_RUSSIAN));
    EXPECT_EQ(LANG_ENGLISH, Language::Resolve(14));
    EXPECT_EQ(LANG_ENGLISH, Language::Resolve(0));
    EXPECT_EQ(LANG_ENGLISH, Language::Resolve(LANG_ENGLISH));

    EString norwegian = Language(LANG_NORWEGIAN).GetFilePath();
    WriteFileBytes(norwegian, "Sun=S\xC3\xB8n\n");
    EXPECT_EQ(LANG_NORWEGIAN, Language::Resolve(LANG_NORWEGIAN));
    std::map<WORD, EString> available;
    Language::GetAvailableLanguages(available);
    EXPECT_EQ(L"English", available[LANG_ENGLISH]);
    EXPECT_EQ(L"Norwegian", available[LANG_NORWEGIAN]);
    EXPECT_EQ(0u, available.count(LANG_RUSSIAN));
    EXPECT_EQ(0u, available.count(14));
    DeleteFileW(norwegian.c_str());
}

// The language loaded at start: the option, else the user's language; English when that has no file.
class LoadLanguageAtStart : public TranslationTables {};

TEST_F(LoadLanguageAtStart, FallsBackToEnglishWhenTheFileIsMissing)
{
    ASSERT_FALSE(Language::IsAvailable(LANG_RUSSIAN));
    // The Russian option without a Russian file loads the English texts and English report texts.
    Options::SetUiLanguage(LANG_RUSSIAN);
    LoadLanguage();
    EXPECT_EQ(L"Sun", Resource::Translate(L"Sun"));
    EXPECT_EQ(L"March", Resource::Translate(L"March"));
    EXPECT_EQ(L"Total", Text::Substitute(L"{REP_TOTAL}"));  // the English report texts
}

TEST_F(LoadLanguageAtStart, LoadsTheChosenLanguageAndItsReportTexts)
{
    EString danish = Language(LANG_DANISH).GetFilePath();
    // The file carries a UTF-8 mark and CRLF line ends. Report texts come from
    // Reports\Language\Reports plus the language name. A key the chosen file lacks gives empty
    // text, not the English one.
    WriteFileBytes(danish, "\xEF\xBB\xBF" "Sun=S\xC3\xB8n\r\nSave=Gem\r\n");
    CreateDirectoryW(FileSystem::GetProgramPath(L"Reports").c_str(), nullptr);
    CreateDirectoryW(FileSystem::GetProgramPath(L"Reports\\Language").c_str(), nullptr);
    EString reports = FileSystem::GetProgramPath(L"Reports\\Language\\ReportsDanish.txt");
    WriteFileBytes(reports, "WEEK_PLAN=Ugeplan\n");

    Options::SetUiLanguage(LANG_DANISH);
    LoadLanguage();
    EXPECT_EQ(L"S\xF8n", Resource::Translate(L"Sun"));
    EXPECT_EQ(L"Gem", Resource::Translate(L"Save"));
    EXPECT_EQ(L"", Resource::Translate(L"March"));  // not in the Danish file
    EXPECT_EQ(L"Ugeplan", Text::Substitute(L"{WEEK_PLAN}"));
    DeleteFileW(danish.c_str());
    DeleteFileW(reports.c_str());
}

class LoadLanguage_deDE : public testing_support::GermanLocaleTest {
protected:
    void TearDown() override
    {
        TranslationTable.Clear();
        ReportTextTable.Clear();
    }
};

TEST_F(LoadLanguage_deDE, UsesTheUsersLanguageWithoutAnOption)
{
    TranslationTable.Clear();
    ASSERT_FALSE(Language::IsAvailable(LANG_GERMAN)) << "the test expects no German language file";
    // Option 0 means no choice, so the user's locale language is used, German under this fixture.
    // The table is cleared before the second load so that the result shows only what that load
    // read.
    Options::SetUiLanguage(0);
    LoadLanguage();
    EXPECT_EQ(L"Sun", Resource::Translate(L"Sun"));  // no German file: English

    TranslationTable.Clear();
    EString german = Language(LANG_GERMAN).GetFilePath();
    WriteFileBytes(german, "Sun=So\n");
    LoadLanguage();
    EXPECT_EQ(L"So", Resource::Translate(L"Sun"));
    DeleteFileW(german.c_str());
}

} // namespace
