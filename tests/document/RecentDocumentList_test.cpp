/*
 * Tests the recent-document list against a scratch registry tree under the current user. The tests
 * cover ordering and the cap on entries, path length limits, the clamped maximum, the registry
 * form with its count and numbered string values, and the menu the list fills. The helpers read
 * and write the list's subkey directly with the Win32 registry calls. This lets a test plant
 * values before ReadFromRegistry or check what WriteToRegistry left behind. Menu ids are
 * ID_FILE_MRU_FIRST plus the zero-based position, and position 0 is always the newest entry.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "resources/resource.h"
#include "document/RecentDocumentList.h"

namespace {

// This is the base key handed to the list. The list keeps its values in the subkey kListKey, which
// the helpers below open directly.
const wchar_t kKey[] = L"Software\\QuorTest\\Recent";
const wchar_t kListKey[] = L"Software\\QuorTest\\Recent\\Recent Document List";

// Copies the entries into a vector of std::wstring, so EXPECT_EQ can compare and print whole lists
// in one step.
std::vector<std::wstring> Entries(const RecentDocumentList& list)
{
    return std::vector<std::wstring>(list.GetEntries().begin(), list.GetEntries().end());
}

bool ReadString(const wchar_t* name, std::wstring& value)
{
    // 300 wide characters hold the longest path the list accepts, 260 characters, plus the
    // terminator.
    wchar_t text[300] = {};
    // RegGetValueW takes the buffer size in bytes, so this is 600, not 300.
    DWORD size = sizeof(text);
    // RRF_RT_REG_SZ limits the read to string values, so a value of another type fails here just
    // like a missing one.
    if (RegGetValueW(HKEY_CURRENT_USER, kListKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return false;
    value = text;
    return true;
}

DWORD ReadCount()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A missing or non-DWORD count gives 0xFFFFFFFF, so it cannot pass by chance as the expected
    // count of a written list.
    if (RegGetValueW(HKEY_CURRENT_USER, kListKey, L"DocumentCount", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return 0xFFFFFFFF;
    return value;
}

// Writes a value of any registry type, which lets tests plant entries of the wrong type. The key
// is created if it does not exist yet.
void WriteRaw(const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // ASSERT_EQ in a void helper returns only from this helper on failure, not from the calling
    // test.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kListKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void WriteString(const wchar_t* name, const std::wstring& text)
{
    // The size counts the terminating null, in bytes: a 9-character path gives (9 + 1) * 2 = 20.
    WriteRaw(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void WriteCount(DWORD count)
{
    WriteRaw(L"DocumentCount", REG_DWORD, &count, sizeof(count));
}

class RecentList : public ::testing::Test {
protected:
    // The whole test tree is deleted both before and after each test, so values left by an aborted
    // earlier run cannot reach this one.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QuorTest"); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QuorTest"); }
};

// Five adds into a list with the default maximum leave four, so C:\1.qrv, the oldest, falls off.
TEST_F(RecentList, KeepsTheNewestFourNewestFirstAndMovesAReopenedOneToTheTop)
{
    RecentDocumentList list;
    for (const wchar_t* path : {L"C:\\1.qrv", L"C:\\2.qrv", L"C:\\3.qrv", L"C:\\4.qrv", L"C:\\5.qrv"})
        list.AddToList(path);
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"C:\\5.qrv", L"C:\\4.qrv", L"C:\\3.qrv", L"C:\\2.qrv"}));

    list.AddToList(L"c:\\3.QRV"); // the same file, written differently
    // Matching ignores case. The reopened file moves to the top under its new spelling instead of
    // being added a second time.
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"c:\\3.QRV", L"C:\\5.qrv", L"C:\\4.qrv", L"C:\\2.qrv"}));

    // +2 is the third entry, C:\4.qrv, and it moves to the front.
    EXPECT_TRUE(list.MoveToTop(ID_FILE_MRU_FIRST + 2));
    EXPECT_EQ(Entries(list).front(), L"C:\\4.qrv");
    // Removes the first entry, which is now 4, and leaves the other three in their order.
    EXPECT_TRUE(list.RemoveFromList(ID_FILE_MRU_FIRST));
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"c:\\3.QRV", L"C:\\5.qrv", L"C:\\2.qrv"}));

    EString path;
    EXPECT_TRUE(list.GetFromList(ID_FILE_MRU_FIRST + 1, path));
    EXPECT_EQ(path, L"C:\\5.qrv");
    // +3 points past the three remaining entries, so both the read and the removal report failure.
    EXPECT_FALSE(list.GetFromList(ID_FILE_MRU_FIRST + 3, path));
    EXPECT_FALSE(list.RemoveFromList(ID_FILE_MRU_FIRST + 3));
}

TEST_F(RecentList, RejectsEmptyAndOverlongPaths)
{
    RecentDocumentList list;
    EXPECT_FALSE(list.AddToList(L""));
    // The limit is 260 characters: 261 is refused and exactly 260 is accepted.
    EXPECT_FALSE(list.AddToList(EString(261, L'a')));
    EXPECT_TRUE(list.AddToList(EString(260, L'a')));
    EXPECT_EQ(list.GetEntries().size(), 1u);
}

TEST_F(RecentList, MaximumIsHeldBetweenTwoAndSixteen)
{
    // Each stored DocumentCount becomes the maximum, clamped to 2..16. 0xFFFFFFFF is treated as
    // too large and becomes 16, not a negative value.
    struct Case {
        DWORD stored;
        int expected;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {5, 5}, {16, 16}, {20, 16}, {0xFFFFFFFF, 16}};
    for (const Case& c : cases) {
        WriteCount(c.stored);
        RecentDocumentList list;
        // Reading succeeds when the count exists, even with no DocumentN values at all.
        EXPECT_TRUE(list.ReadFromRegistry(kKey));
        EXPECT_EQ(list.GetMaxEntries(), c.expected) << c.stored;
    }
}

TEST_F(RecentList, RegistryFormRoundTripsAndDropsStaleValues)
{
    RecentDocumentList list;
    list.SetMaxEntries(6);
    for (const wchar_t* path : {L"C:\\a.qrv", L"C:\\b.qrv", L"C:\\c.qrv"})
        list.AddToList(path);
    ASSERT_TRUE(list.WriteToRegistry(kKey));
    // The stored count is the maximum, 6, not the number of entries, 3.
    EXPECT_EQ(ReadCount(), 6u);
    std::wstring value;
    // Document1 holds the newest path, c, and Document3 the oldest, a. Numbering stops at the
    // entry count.
    ASSERT_TRUE(ReadString(L"Document1", value));
    EXPECT_EQ(value, L"C:\\c.qrv");
    ASSERT_TRUE(ReadString(L"Document3", value));
    EXPECT_EQ(value, L"C:\\a.qrv");
    EXPECT_FALSE(ReadString(L"Document4", value));

    RecentDocumentList read;
    ASSERT_TRUE(read.ReadFromRegistry(kKey));
    EXPECT_EQ(read.GetMaxEntries(), 6);
    EXPECT_EQ(Entries(read), Entries(list));

    // A shorter list leaves no value of the longer one behind, even past the fifteenth.
    WriteString(L"Document16", L"C:\\old16.qrv");
    read.RemoveFromList(ID_FILE_MRU_FIRST);
    read.RemoveFromList(ID_FILE_MRU_FIRST);
    // Writing a one-entry list must delete Document2, Document3 and the planted Document16 alike.
    ASSERT_TRUE(read.WriteToRegistry(kKey));
    EXPECT_TRUE(ReadString(L"Document1", value));
    EXPECT_FALSE(ReadString(L"Document2", value));
    EXPECT_FALSE(ReadString(L"Document3", value));
    EXPECT_FALSE(ReadString(L"Document16", value));
}

TEST_F(RecentList, ReadingSkipsGapsAndDuplicatesAndNeedsTheCount)
{
    RecentDocumentList list;
    list.AddToList(L"C:\\kept.qrv");
    // Without "DocumentCount" nothing is read and the list stays as it was.
    WriteString(L"Document1", L"C:\\x.qrv");
    EXPECT_FALSE(list.ReadFromRegistry(kKey));
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"C:\\kept.qrv"}));

    WriteCount(4);
    WriteString(L"Document3", L"C:\\z.qrv");
    WriteString(L"Document4", L"C:\\X.QRV");
    DWORD number = 7;
    // Document2 is a DWORD, so it is skipped. Document4 matches Document1 apart from case, so it
    // is dropped as a duplicate.
    WriteRaw(L"Document2", REG_DWORD, &number, sizeof(number));
    ASSERT_TRUE(list.ReadFromRegistry(kKey));
    // A successful read replaces the entries: kept.qrv is gone, and the file order, x then z, is
    // kept.
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"C:\\x.qrv", L"C:\\z.qrv"}));
}

// Reads every item's text by position, popup items included.
std::vector<std::wstring> MenuTexts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[300] = {};
        GetMenuStringW(menu, i, text, 300, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

TEST_F(RecentList, MenuShowsNumberedEntriesOrADisabledEmptyMarker)
{
    // The list is given only the bar. The recent popup starts with one placeholder item whose id
    // is ID_FILE_MRU_FIRST.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, ID_FILE_OPEN, L"Open");
    HMENU recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, ID_FILE_MRU_FIRST, L"Recent");
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"Recent documents");
    AppendMenuW(file, MF_STRING, ID_APP_EXIT, L"Exit");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");

    RecentDocumentList list;
    list.SetMenuHandle(bar);
    // With no entries, the popup shows a single grayed "(empty)" item.
    EXPECT_EQ(MenuTexts(recent), (std::vector<std::wstring>{L"(empty)"}));
    EXPECT_TRUE(GetMenuState(recent, 0, MF_BYPOSITION) & MF_GRAYED);

    list.AddToList(L"C:\\Plans\\R&D.qrv");
    list.AddToList(L"C:\\Plans\\home.qrv");
    // Entries are numbered from &1, newest first. An & inside a path is doubled, so the menu shows
    // it instead of taking it as an access key.
    EXPECT_EQ(MenuTexts(recent), (std::vector<std::wstring>{L"&1 C:\\Plans\\home.qrv", L"&2 C:\\Plans\\R&&D.qrv"}));
    EXPECT_EQ(GetMenuItemID(recent, 1), static_cast<UINT>(ID_FILE_MRU_FIRST + 1));
    EXPECT_FALSE(GetMenuState(recent, 0, MF_BYPOSITION) & MF_GRAYED);
    // The File menu still has its three items: only the popup's contents change.
    EXPECT_EQ(MenuTexts(file).size(), 3u);

    list.RemoveFromList(ID_FILE_MRU_FIRST);
    list.RemoveFromList(ID_FILE_MRU_FIRST);
    EXPECT_EQ(MenuTexts(recent), (std::vector<std::wstring>{L"(empty)"}));
    DestroyMenu(bar);
}

// The number before each entry is its access key: from the tenth on, no entry may take a key an earlier one has
// ("&10" would answer to 1, as "&1" does).
TEST_F(RecentList, EveryEntryOfAFullListHasItsOwnAccessKeyOrNone)
{
    // From 10 on, the digit keys are taken, so 10 gets 0 through "1&0" and 11 to 16 get no access
    // key at all.
    const struct {
        int number;
        const wchar_t* start;
    } cases[] = {{1, L"&1 "}, {9, L"&9 "}, {10, L"1&0 "}, {11, L"11 "}, {16, L"16 "}};
    for (const auto& c : cases)
        EXPECT_EQ(RecentDocumentList::MakeMenuText(c.number, L"C:\\a.qrv"), EString(c.start) + L"C:\\a.qrv")
            << c.number;

    // For numbers without a key, the first & found is the doubled one from "x&&y", so it is
    // skipped. That leaves ten keys, 0 to 9, each used once.
    std::vector<wchar_t> keys;
    for (int number = 1; number <= RecentDocumentList::kMaxMaxEntries; ++number) {
        EString text = RecentDocumentList::MakeMenuText(number, L"C:\\x&y.qrv");
        size_t mark = text.find(L'&');
        if (mark != EString::npos && text[mark + 1] != L'&')
            keys.push_back(text[mark + 1]);
    }
    std::vector<wchar_t> distinct(keys);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), keys.size());
    EXPECT_EQ(keys.size(), 10u);
}

TEST_F(RecentList, LongPathsAreShortenedInTheMenuOnly)
{
    EString path = L"C:\\Users\\someone\\Documents\\Plans\\Customers\\Northern region\\2024\\big plan.qrv";
    EString text = RecentDocumentList::MakeMenuText(3, path);
    EXPECT_EQ(text.Left(3), L"&3 ");
    // The menu text, including its "&3 " prefix, is at most 63 characters and still ends with the
    // file name.
    EXPECT_LE(text.GetLength(), 63);
    EXPECT_NE(text.find(L"big plan.qrv"), std::wstring::npos);
    RecentDocumentList list;
    list.AddToList(path);
    // Only the menu text is shortened: the stored entry keeps the full path.
    EXPECT_EQ(list.GetEntries().front(), path);
}

} // namespace
