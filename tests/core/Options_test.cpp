/*
 * Checks the option store kept under one sub-key of the current user's registry hive. Each setter
 * must write a value of the expected name and type, and each getter must read it back. A missing
 * or unreadable value must give its default. The fixture deletes the whole tree above that sub-key
 * before and after every test, so each test starts from an empty store. WriteRaw plants values of
 * any type directly, and ReadRaw and ReadStoredDword inspect what Options left behind. Two tables
 * pair each number and text option with its value name, accessors and default.
 */
#include <gtest/gtest.h>
#include "core/Options.h"

#include <string>
#include <vector>

namespace {

// The sub-key that plain options live in; GetKeyPath builds sibling sub-keys under the same parent
// for per-window values.
const wchar_t kOptionsPath[] = L"Software\\Quorvelant\\Quorvelant\\Options";

class OptionsTest : public testing::Test {
protected:
    void SetUp() override { ClearKey(); }
    void TearDown() override { ClearKey(); }

    // RegDeleteTreeW removes the key with everything under it; its result is ignored because the
    // tree is absent when nothing was stored.
    static void ClearKey() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant"); }

    static void WriteRaw(const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        // An ASSERT inside a void helper returns only from the helper, so a failed create skips
        // the write while the calling test carries on.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kOptionsPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &key, nullptr));
        // The size is passed exactly as given, so a caller decides whether a text carries its
        // terminating zero or an odd length.
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    // The stored value as its type and raw bytes; type REG_NONE when it is missing.
    static std::pair<DWORD, std::vector<BYTE>> ReadRaw(const wchar_t* path, const wchar_t* name)
    {
        // A 1024-byte buffer holds every value read through here; RegGetValueW fails for anything
        // larger, and such a value would read as missing.
        std::vector<BYTE> data(1024);
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        // RRF_RT_ANY accepts any stored type, so the real type comes back for the caller to check
        // instead of causing a failure.
        if (RegGetValueW(HKEY_CURRENT_USER, path, name, RRF_RT_ANY, &type, data.data(), &size) != ERROR_SUCCESS)
            return {REG_NONE, {}};
        // On success the size holds the number of bytes actually stored, so the vector shrinks to
        // exactly the data.
        data.resize(size);
        return {type, data};
    }

    static DWORD ReadStoredDword(const wchar_t* name)
    {
        auto raw = ReadRaw(kOptionsPath, name);
        // A value stored under another type fails this check. The number is then 0 unless the data
        // happens to be exactly four bytes long.
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), raw.first) << testing::PrintToString(std::wstring(name));
        DWORD value = 0;
        if (raw.second.size() == sizeof(value))
            memcpy(&value, raw.second.data(), sizeof(value));
        return value;
    }
};

// One number option: its stored value name, getter, setter, and the value the getter gives on an
// empty store.
struct DwordOption {
    const wchar_t* name;
    int (*get)();
    void (*set)(int);
    int defaultValue;
};

// Value names must match the stored names letter for letter, including any odd spelling, or values
// saved earlier are no longer found. A changed default also fails the empty-store test.
const DwordOption kDwordOptions[] = {
    {L"AutoSave", Options::GetAutoSave, Options::SetAutoSave, 10},
    {L"AllowSimultaneous", Options::GetAllowSimultaneous, Options::SetAllowSimultaneous, 0},
    {L"AlignToGridMinutes", Options::GetAlignToGridMinutes, Options::SetAlignToGridMinutes, 1},
    {L"DateFilterOnCalendar", Options::GetDateFilterOnCalendar, Options::SetDateFilterOnCalendar, 1},
    {L"DayLayoutInterval", Options::GetDayLayoutInterval, Options::SetDayLayoutInterval, 0},
    {L"DeadlinePeriod", Options::GetDeadlinePeriod, Options::SetDeadlinePeriod, 2},
    {L"DeadlineFilterField", Options::GetDeadlineFilterField, Options::SetDeadlineFilterField, 0},
    {L"FilterField", Options::GetFilterField, Options::SetFilterField, 0},
    {L"ImportSchedules", Options::GetImportSchedules, Options::SetImportSchedules, 0},
    {L"IsAutoSatSun", Options::GetIsAutoSatSun, Options::SetIsAutoSatSun, 1},
    {L"IsLongDateFormat", Options::GetIsLongDateFormat, Options::SetIsLongDateFormat, 0},
    {L"LayoutDays", Options::GetLayoutDays, Options::SetLayoutDays, 5},
    {L"MinimizeToTrayIcon", Options::GetMinimizeToTrayIcon, Options::SetMinimizeToTrayIcon, 1},
    {L"OpenRecentOnStartup", Options::GetOpenRecentOnStartup, Options::SetOpenRecentOnStartup, 1},
    {L"PriorityFilterField", Options::GetPriorityFilterField, Options::SetPriorityFilterField, 0},
    {L"ProlongPrevious", Options::GetProlongPrevious, Options::SetProlongPrevious, 0},
    {L"PromptForCompletingCategory", Options::GetPromptForCompletingCategory,
     Options::SetPromptForCompletingCategory, 1},
    {L"RemindMinutes", Options::GetRemindMinutes, Options::SetRemindMinutes, 10},
    {L"ResetCookie", Options::GetResetCookie, Options::SetResetCookie, 0},
    {L"SaveOnFocusLost", Options::GetSaveOnFocusLost, Options::SetSaveOnFocusLost, 0},
    {L"ShowAsLayoutDays", Options::GetShowAsLayoutDays, Options::SetShowAsLayoutDays, 1},
    {L"ShowTipOnSturtup", Options::GetShowTipOnSturtup, Options::SetShowTipOnSturtup, 1},
    {L"ShowTrayNotifications", Options::GetShowTrayNotifications, Options::SetShowTrayNotifications, 1},
    {L"StartOfWeek", Options::GetStartOfWeek, Options::SetStartOfWeek, 0},
    {L"StatusFilterOnCalendar", Options::GetStatusFilterOnCalendar, Options::SetStatusFilterOnCalendar, 1},
    {L"TimeFormat", Options::GetTimeFormat, Options::SetTimeFormat, 0},
    {L"TipIndex", Options::GetTipIndex, Options::SetTipIndex, 0},
    {L"TrackingStayOnTop", Options::GetTrackingStayOnTop, Options::SetTrackingStayOnTop, 1},
    {L"TransparentCategories", Options::GetTransparentCategories, Options::SetTransparentCategories, 1},
    {L"UiLanguage", Options::GetUiLanguage, Options::SetUiLanguage, 0},
    {L"RecentExportType", Options::GetRecentExportType, Options::SetRecentExportType, 1},
    {L"RecentImportType", Options::GetRecentImportType, Options::SetRecentImportType, 1},
};

// The text counterpart of DwordOption, with a text default that an empty store must answer.
struct StringOption {
    const wchar_t* name;
    EString (*get)();
    void (*set)(const wchar_t*);
    const wchar_t* defaultValue;
};

const StringOption kStringOptions[] = {
    {L"CustomToolBarButtons", Options::GetCustomToolBarButtons, Options::SetCustomToolBarButtons, L""},
    {L"DayBegin", Options::GetDayBegin, Options::SetDayBegin, L"09:00"},
    {L"PlanSound", Options::GetPlanSound, Options::SetPlanSound, L""},
    {L"ReportEditor", Options::GetReportEditor, Options::SetReportEditor, L"notepad.exe"},
    {L"RestorePath", Options::GetRestorePath, Options::SetRestorePath, L""},
    {L"ScriptEditor", Options::GetScriptEditor, Options::SetScriptEditor, L"notepad.exe"},
    {L"UserName", Options::GetUserName, Options::SetUserName, L""},
    {L"ServiceAddress", Options::GetServiceAddress, Options::SetServiceAddress, L"https://www.quorvelant.example"},
    {L"LoginCheckText", Options::GetLoginCheckText, Options::SetLoginCheckText, L"Quorvelant online account check"},
};

TEST_F(OptionsTest, EmptyRegistryAnswersEveryDefault)
{
    for (const DwordOption& o : kDwordOptions)
        EXPECT_EQ(o.defaultValue, o.get()) << testing::PrintToString(std::wstring(o.name));
    for (const StringOption& o : kStringOptions)
        EXPECT_EQ(std::wstring(o.defaultValue), o.get()) << testing::PrintToString(std::wstring(o.name));
    // These options use their own storage or fixed answers, so they are checked apart from the two
    // tables.
    EXPECT_DOUBLE_EQ(8.0, Options::GetRegularHours());
    EXPECT_FLOAT_EQ(2.5f, Options::GetLoadFactor());
    EXPECT_EQ(1, Options::GetLowPriorityTasks());
    EXPECT_EQ(1, Options::GetSortDirection(0));
    EXPECT_EQ(1, Options::GetSortDirection(1));
    EXPECT_EQ(0, Options::GetSortField(0, 0));
    EXPECT_EQ(1, Options::GetSortField(1, 1));
    // GetRegularHoursScale is the factor between stored thousandths and hours;
    // RegularHoursAreStoredAsThousandths depends on it being 1000.
    EXPECT_EQ(10, Options::GetDefaultAutoSave());
    EXPECT_EQ(1000, Options::GetRegularHoursScale());
}

TEST_F(OptionsTest, EverySetterWritesItsValueNameAndTheGetterReadsItBack)
{
    // Each option gets a different value starting at 40, so a setter that writes under another
    // option's name shows up as a wrong read-back.
    int value = 40;
    for (const DwordOption& o : kDwordOptions) {
        o.set(value);
        EXPECT_EQ(static_cast<DWORD>(value), ReadStoredDword(o.name));
        EXPECT_EQ(value, o.get()) << testing::PrintToString(std::wstring(o.name));
        ++value;
    }
    for (const StringOption& o : kStringOptions) {
        // A path with non-ASCII letters checks that texts are stored as REG_SZ and come back
        // unchanged; appending the name keeps each value distinct.
        std::wstring text = std::wstring(L"C:\\Gr\u00fc\u00dfe\\") + o.name;
        o.set(text.c_str());
        auto raw = ReadRaw(kOptionsPath, o.name);
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.first);
        EXPECT_EQ(text, o.get());
    }
    // A negative number passes through the unsigned DWORD and must come back as the same signed
    // value.
    Options::SetAutoSave(-5);
    EXPECT_EQ(-5, Options::GetAutoSave()) << "numbers are signed";
    // The stored empty text must win over the non-empty default.
    Options::SetDayBegin(L"");
    EXPECT_EQ(L"", Options::GetDayBegin()) << "an empty text is a value, not a missing one";
}

// Hours are stored multiplied by 1000 without rounding up. So 7.9999 stores 7999 rather than 8000
// and reads back as 7.999, while values with at most three decimals come back exactly.
TEST_F(OptionsTest, RegularHoursAreStoredAsThousandths)
{
    struct Case {
        double hours;
        DWORD stored;
        double readBack;
    } cases[] = {{7.5, 7500, 7.5}, {7.9999, 7999, 7.999}, {8.0, 8000, 8.0}, {4.35, 4350, 4.35}, {0.1, 100, 0.1}};
    for (const Case& c : cases) {
        Options::SetRegularHours(c.hours);
        EXPECT_EQ(c.stored, ReadStoredDword(L"RegularHours")) << c.hours;
        EXPECT_DOUBLE_EQ(c.readBack, Options::GetRegularHours()) << c.hours;
    }
}

TEST_F(OptionsTest, LoadFactorIsStoredAsFloatBits)
{
    Options::SetLoadFactor(3.0f);
    // The float's bit pattern is stored as the DWORD. Planting a raw pattern shows the getter
    // reinterprets those bits instead of converting an integer.
    EXPECT_EQ(0x40400000u, ReadStoredDword(L"LoadFactor"));
    EXPECT_FLOAT_EQ(3.0f, Options::GetLoadFactor());
    DWORD bits = 0x40200000;
    WriteRaw(L"LoadFactor", REG_DWORD, &bits, sizeof(bits));
    EXPECT_FLOAT_EQ(2.5f, Options::GetLoadFactor());
}

TEST_F(OptionsTest, LowPriorityTasksIsAlwaysOne)
{
    // The setter still writes what it is given, but the getter answers 1 whatever is stored.
    Options::SetLowPriorityTasks(0);
    EXPECT_EQ(0u, ReadStoredDword(L"LowPriorityTasks"));
    EXPECT_EQ(1, Options::GetLowPriorityTasks());
}

TEST_F(OptionsTest, SortValuesAreIndexedByList)
{
    // Sort values are kept per list by appending the list number to the value name, so list 1 uses
    // SortField1 and SortDirection1.
    EXPECT_EQ(L"SortField1", Options::MakeIndexedName(L"SortField", 1));
    Options::SetSortField(4, 1);
    Options::SetSortDirection(0, 1);
    EXPECT_EQ(4u, ReadStoredDword(L"SortField1"));
    EXPECT_EQ(0u, ReadStoredDword(L"SortDirection1"));
    EXPECT_EQ(4, Options::GetSortField(1, 1));
    EXPECT_EQ(0, Options::GetSortDirection(1));
    // Values stored for list 1 leave list 0's answers at their defaults.
    EXPECT_EQ(0, Options::GetSortField(0, 0)) << "the task list's values are separate";
    EXPECT_EQ(1, Options::GetSortDirection(0));
}

// A value of the wrong type or size under an option's name counts as missing, so the getter
// answers the default instead of the raw bytes.
TEST_F(OptionsTest, UnreadableValuesAnswerTheDefault)
{
    // A text under a number's name, of every length: never its bytes.
    const wchar_t* texts[] = {L"", L"a", L"abcdef"};
    for (const wchar_t* text : texts) {
        // The size includes the terminating zero: the empty text is 2 bytes and "a" is 4, a
        // DWORD's size, so even a text of a number's length must be refused.
        WriteRaw(L"RemindMinutes", REG_SZ, text, static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
        EXPECT_EQ(10, Options::GetRemindMinutes()) << testing::PrintToString(std::wstring(text));
    }
    BYTE blob[2] = {1, 2};
    // Two REG_BINARY bytes have neither a number's type nor its size.
    WriteRaw(L"LayoutDays", REG_BINARY, blob, sizeof(blob));
    EXPECT_EQ(5, Options::GetLayoutDays());
    DWORD number = 7;
    WriteRaw(L"ReportEditor", REG_DWORD, &number, sizeof(number));
    EXPECT_EQ(L"notepad.exe", Options::GetReportEditor()) << "a number under a text's name";
    // Text data without its terminating zero is still read whole and nothing beyond it.
    WriteRaw(L"DayBegin", REG_SZ, L"08:30", 5 * sizeof(wchar_t));
    EXPECT_EQ(L"08:30", Options::GetDayBegin());
    // 5000 characters go beyond any small fixed buffer, so the getter must size its read from the
    // stored value to return the whole text.
    std::wstring longText(5000, L'x');
    Options::SetPlanSound(longText.c_str());
    EXPECT_EQ(longText, Options::GetPlanSound());
}

TEST_F(OptionsTest, KeyValuesLiveUnderTheirOwnSubKey)
{
    // GetKeyPath appends a sub-key name to the parent key and accepts the name with or without a
    // leading backslash.
    EXPECT_EQ(L"Software\\Quorvelant\\Quorvelant\\WindowPlacement", Options::GetKeyPath(L"WindowPlacement"));
    EXPECT_EQ(L"Software\\Quorvelant\\Quorvelant\\Columns", Options::GetKeyPath(L"\\Columns"));
    // GetKeyDword answers the caller's default when the value is missing and reads a signed number
    // when it is present.
    EXPECT_EQ(-3, Options::GetKeyDword(L"TaskList", L"Width0", -3));
    Options::SetKeyDword(L"TaskList", L"Width0", 120);
    EXPECT_EQ(120, Options::GetKeyDword(L"TaskList", L"Width0", -3));
    auto raw = ReadRaw(L"Software\\Quorvelant\\Quorvelant\\TaskList", L"Width0");
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), raw.first);
    // GetDword reads from the Options sub-key, so the same value name stored under TaskList is not
    // seen there.
    EXPECT_EQ(-3, Options::GetDword(L"Width0", -3)) << "not mixed up with the Options sub-key";
}

// An address is taken only when IsWebAddress accepts it: http or https in any letter case,
// followed by more than the scheme. It is refused for other schemes, paths, file names, blanks,
// quotes, a leading blank or an empty text.
TEST_F(OptionsTest, WebPagesTakeOnlyHttpAndHttpsAddresses)
{
    struct Page {
        const wchar_t* name;
        EString (*get)();
        void (*set)(const wchar_t*);
    };
    const Page pages[] = {
        {L"HomePageAddress", Options::GetHomePageAddress, Options::SetHomePageAddress},
        {L"HomePageMirrorAddress", Options::GetHomePageMirrorAddress, Options::SetHomePageMirrorAddress},
        {L"BlogAddress", Options::GetBlogAddress, Options::SetBlogAddress},
    };
    struct Case {
        const wchar_t* stored;
        bool taken;
    };
    const Case cases[] = {
        {L"https://plans.example.org/home", true},
        {L"HTTP://plans.example.org/?page=1&x=2", true},
        {L"https://", false},                           // a scheme and nothing else
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"notepad.exe", false},
        {L"javascript:alert(1)", false},
        {L"ftp://plans.example.org/", false},
        {L"https://plans.example.org/a b", false},      // would reach the shell as two arguments
        {L"https://plans.example.org/\"x", false},
        {L" https://plans.example.org/", false},
        {L"", false},
    };
    for (const Page& page : pages) {
        // The built-in address is read on the empty store before any set, and it must pass the
        // same check it applies to stored addresses.
        EString builtIn = page.get();
        EXPECT_TRUE(Options::IsWebAddress(builtIn)) << testing::PrintToString(std::wstring(page.name));
        for (const Case& c : cases) {
            page.set(c.stored);
            // A refused address makes the getter answer the built-in one, even when an accepted
            // address was stored just before; it never keeps the earlier accepted value.
            EXPECT_EQ(std::wstring(c.taken ? EString(c.stored) : builtIn), std::wstring(page.get()))
                << testing::PrintToString(std::wstring(page.name)) << " "
                << testing::PrintToString(std::wstring(c.stored));
            EXPECT_EQ(c.taken, Options::IsWebAddress(c.stored)) << testing::PrintToString(std::wstring(c.stored));
        }
    }
    // The last case stored an empty text, so both getters now answer their built-in addresses, and
    // those must differ.
    EXPECT_NE(Options::GetHomePageAddress(), Options::GetBlogAddress());
}

} // namespace
