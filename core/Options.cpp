/*
 * Reads and writes settings as values under the current user's registry key, opening a scoped key
 * for each single access. Numbers pass through ReadDword and WriteDword, and texts through
 * GetString and SetString. Most named options are a pair of one-line wrappers built by macros over
 * these. Reads fall back to the caller's default on any failure; writes are dropped when the key
 * cannot be opened or created. A few options keep a special encoding: working hours as a scaled
 * integer, the load factor as the raw bits of a float, and web addresses that are checked on every
 * read.
 */
#include "core/Options.h"

#include "core/FileSystem.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The program's key below HKEY_CURRENT_USER; every sub-key path is joined onto it.
const wchar_t kAppKey[] = L"Software\\Quorvelant\\Quorvelant";
// Sub-key of the named options; only GetKeyDword and SetKeyDword reach other sub-keys.
const wchar_t kOptionsSubKey[] = L"Options";

// Closes a registry key when it goes out of scope.
class RegKey {
public:
    RegKey() = default;
    ~RegKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // Copying is deleted so that two objects never close the same handle.
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opens an existing key read-only; a missing key fails rather than being created, so reads
    // never add anything to the registry.
    bool OpenForReading(const EString& path)
    {
        return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &m_key) == ERROR_SUCCESS;
    }
    // Creates the key path when it is absent, or opens it, with access to read, create sub-keys
    // and set values.
    bool OpenForWriting(const EString& path)
    {
        return RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &m_key,
                               nullptr) == ERROR_SUCCESS;
    }
    HKEY Get() const { return m_key; }

private:
    // Null until an open succeeds; the destructor closes only a non-null handle.
    HKEY m_key = nullptr;
};

// A number is taken only from a REG_DWORD of exactly four bytes: a value of another type or size (a text, a
// binary blob) would otherwise hand back whatever bytes it happened to hold.
int ReadDword(const EString& path, const wchar_t* name, int defaultValue)
{
    RegKey key;
    if (!key.OpenForReading(path))
        return defaultValue;
    DWORD type = 0;
    DWORD data = 0;
    // size is in and out: the buffer's size going in, the value's byte count coming back, which
    // the type check below compares.
    DWORD size = sizeof(data);
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS)
        return defaultValue;
    if (type != REG_DWORD || size != sizeof(data))
        return defaultValue;
    // A stored 0xFFFFFFFF comes back as -1, the reverse of the cast in WriteDword.
    return static_cast<int>(data);
}

void WriteDword(const EString& path, const wchar_t* name, int value)
{
    RegKey key;
    if (!key.OpenForWriting(path))
        return;
    // Negative ints keep their two's complement bits, so -1 is stored as 0xFFFFFFFF.
    DWORD data = static_cast<DWORD>(value);
    // The result is not checked, so a failed write goes unreported.
    RegSetValueExW(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
}

// Shorthand for the numbers of the Options sub-key, used by the macro-built getters and the
// special encodings below.
int GetOption(const wchar_t* name, int defaultValue)
{
    return Options::GetDword(name, defaultValue);
}

} // namespace

// A pure virtual destructor still needs a definition; being pure, it keeps Options from being
// instantiated, and every other member is static.
Options::~Options() = default;

EString Options::GetKeyPath(const wchar_t* subKey)
{
    return FileSystem::JoinPath(kAppKey, subKey);
}

int Options::GetDword(const wchar_t* name, int defaultValue)
{
    return ReadDword(GetKeyPath(kOptionsSubKey), name, defaultValue);
}

void Options::SetDword(const wchar_t* name, int value)
{
    WriteDword(GetKeyPath(kOptionsSubKey), name, value);
}

int Options::GetKeyDword(const wchar_t* subKey, const wchar_t* name, int defaultValue)
{
    return ReadDword(GetKeyPath(subKey), name, defaultValue);
}

void Options::SetKeyDword(const wchar_t* subKey, const wchar_t* name, int value)
{
    WriteDword(GetKeyPath(subKey), name, value);
}

// A text is taken only from a REG_SZ; its data need not end with a terminating zero, and a value that grows
// between the length query and the read answers the default rather than a cut text.
EString Options::GetString(const wchar_t* name, const wchar_t* defaultValue)
{
    // A null default reads as empty, so every failure path still returns a text.
    EString fallback = defaultValue ? defaultValue : L"";
    RegKey key;
    if (!key.OpenForReading(GetKeyPath(kOptionsSubKey)))
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the type and the byte size; any type but
    // REG_SZ, REG_EXPAND_SZ included, gives the default.
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return fallback;
    // One character more than the reported size, zero-filled, so the text ends with a zero even
    // when the stored data does not; for example, 10 bytes give 6 characters.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    // On return, readSize holds the bytes actually written, which sets the length below.
    DWORD readSize = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &readSize) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return fallback;
    size_t length = readSize / sizeof(wchar_t);
    // Trailing zeros (the stored terminator and the padding) are dropped: "ab" stored as 6 bytes
    // gives length 3, then 2.
    while (length > 0 && buffer[length - 1] == L'\0')
        --length;
    return EString(buffer.data(), length);
}

void Options::SetString(const wchar_t* name, const wchar_t* text)
{
    RegKey key;
    if (!key.OpenForWriting(GetKeyPath(kOptionsSubKey)))
        return;
    const wchar_t* value = text ? text : L"";
    // The byte count includes the terminating zero, so "ab" is written as 6 bytes.
    DWORD size = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size);
}

EString Options::MakeIndexedName(const wchar_t* name, int index)
{
    EString result;
    // A null name gives only the number; ("SortDirection", 0) gives "SortDirection0".
    result.Format(L"%s%d", name ? name : L"", index);
    return result;
}

// Special encodings.

double Options::GetRegularHours()
{
    // The default of 8 hours stands as 8000; a stored 7500 reads back as 7.5.
    return GetOption(L"RegularHours", 8 * GetRegularHoursScale()) / static_cast<double>(GetRegularHoursScale());
}

// Truncated towards zero, but a product that falls a rounding error short of a whole number keeps it: 4.35 hours
// is 4349.9999999999991 times 1000 in binary and must still be stored as 4350.
void Options::SetRegularHours(double hours)
{
    double scaled = hours * GetRegularHoursScale();
    // The nudge goes away from zero on either side, so negative hours behave alike: -4.35 is
    // stored as -4350.
    scaled += scaled >= 0 ? 1e-6 : -1e-6;
    SetDword(L"RegularHours", static_cast<int>(std::trunc(scaled)));
}

float Options::GetLoadFactor()
{
    // The default is given as raw float bits, not as a number of hours; the int from GetOption is
    // cast back to the same 32 bits.
    DWORD bits = static_cast<DWORD>(GetOption(L"LoadFactor", 0x40200000));
    float value;
    // memcpy moves the bits without an aliasing cast; any stored DWORD is returned as whatever
    // float its bits form, which may be NaN.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void Options::SetLoadFactor(float hours)
{
    DWORD bits;
    std::memcpy(&bits, &hours, sizeof(bits));
    // The bits travel through the int-typed SetDword, which writes the same four bytes.
    SetDword(L"LoadFactor", static_cast<int>(bits));
}

int Options::GetLowPriorityTasks()
{
    return 1;
}

void Options::SetLowPriorityTasks(int value)
{
    SetDword(L"LowPriorityTasks", value);
}

int Options::GetSortDirection(int index)
{
    // The direction defaults to 1 for every index.
    return GetOption(MakeIndexedName(L"SortDirection", index), 1);
}

void Options::SetSortDirection(int value, int index)
{
    SetDword(MakeIndexedName(L"SortDirection", index), value);
}

int Options::GetSortField(int index, int defaultValue)
{
    // Unlike the direction, the default here comes from the caller.
    return GetOption(MakeIndexedName(L"SortField", index), defaultValue);
}

void Options::SetSortField(int value, int index)
{
    SetDword(MakeIndexedName(L"SortField", index), value);
}

// Plain values: one getter and one setter each, by value name and default.

#define QUOR_DWORD_OPTION(Name, defaultValue)                                                                     \
    int Options::Get##Name() { return GetOption(L## #Name, defaultValue); }                                       \
    void Options::Set##Name(int value) { SetDword(L## #Name, value); }

// As in the number macro, L## #Name makes the option's name a wide string literal, so each
// registry value is named like its getter without "Get"; a null text is stored as empty.
#define QUOR_STRING_OPTION(Name, defaultValue)                                                                    \
    EString Options::Get##Name() { return GetString(L## #Name, defaultValue); }                                   \
    void Options::Set##Name(const wchar_t* text) { SetString(L## #Name, text); }

// The names below are the stored value names: renaming an entry renames its registry value, and
// what users saved under the old name is no longer read.
QUOR_DWORD_OPTION(AutoSave, GetDefaultAutoSave())
QUOR_DWORD_OPTION(AllowSimultaneous, 0)
QUOR_DWORD_OPTION(AlignToGridMinutes, 1)
QUOR_STRING_OPTION(CustomToolBarButtons, L"")
QUOR_DWORD_OPTION(DateFilterOnCalendar, 1)
QUOR_STRING_OPTION(DayBegin, L"09:00")
QUOR_DWORD_OPTION(DayLayoutInterval, 0)
QUOR_DWORD_OPTION(DeadlinePeriod, 2)
QUOR_DWORD_OPTION(DeadlineFilterField, 0)
QUOR_DWORD_OPTION(FilterField, 0)
QUOR_DWORD_OPTION(ImportSchedules, 0)
QUOR_DWORD_OPTION(IsAutoSatSun, 1)
QUOR_DWORD_OPTION(IsLongDateFormat, 0)
QUOR_DWORD_OPTION(LayoutDays, 5)
QUOR_DWORD_OPTION(MinimizeToTrayIcon, 1)
QUOR_DWORD_OPTION(OpenRecentOnStartup, 1)
QUOR_STRING_OPTION(PlanSound, L"")
QUOR_DWORD_OPTION(PriorityFilterField, 0)
QUOR_DWORD_OPTION(ProlongPrevious, 0)
QUOR_DWORD_OPTION(PromptForCompletingCategory, 1)
QUOR_DWORD_OPTION(RemindMinutes, 10)
QUOR_STRING_OPTION(ReportEditor, L"notepad.exe")
QUOR_DWORD_OPTION(ResetCookie, 0)
QUOR_STRING_OPTION(RestorePath, L"")
QUOR_DWORD_OPTION(SaveOnFocusLost, 0)
QUOR_STRING_OPTION(ScriptEditor, L"notepad.exe")
QUOR_DWORD_OPTION(ShowAsLayoutDays, 1)
QUOR_DWORD_OPTION(ShowTipOnSturtup, 1)
QUOR_DWORD_OPTION(ShowTrayNotifications, 1)
QUOR_DWORD_OPTION(StartOfWeek, 0)
QUOR_DWORD_OPTION(StatusFilterOnCalendar, 1)
QUOR_DWORD_OPTION(TimeFormat, 0)
QUOR_DWORD_OPTION(TipIndex, 0)
QUOR_DWORD_OPTION(TrackingStayOnTop, 1)
QUOR_DWORD_OPTION(TransparentCategories, 1)
QUOR_DWORD_OPTION(UiLanguage, 0)
QUOR_STRING_OPTION(UserName, L"")
QUOR_STRING_OPTION(ServiceAddress, L"https://www.quorvelant.example")
QUOR_STRING_OPTION(LoginCheckText, L"Quorvelant online account check")
QUOR_DWORD_OPTION(RecentExportType, 1)
QUOR_DWORD_OPTION(RecentImportType, 1)

// The web pages: a stored text that is no web address falls back to the built-in one.

bool Options::IsWebAddress(const EString& text)
{
    size_t schemeLength = 0;
    if (_wcsnicmp(text.c_str(), L"https://", 8) == 0)
        schemeLength = 8;
    else if (_wcsnicmp(text.c_str(), L"http://", 7) == 0)
        schemeLength = 7;
    if (schemeLength == 0 || text.size() <= schemeLength)
        return false;
    for (wchar_t c : text)
        if (c <= L' ' || c == 0x7F || c == L'"')
            return false;
    return true;
}

// The setter stores any text unchecked; the check runs on each read, so a rejected text stays in
// the registry and is simply not used.
#define QUOR_WEB_ADDRESS_OPTION(Name, defaultValue)                                                               \
    EString Options::Get##Name()                                                                                  \
    {                                                                                                             \
        EString address = GetString(L## #Name, defaultValue);                                                     \
        return IsWebAddress(address) ? address : EString(defaultValue);                                           \
    }                                                                                                             \
    void Options::Set##Name(const wchar_t* address) { SetString(L## #Name, address); }

QUOR_WEB_ADDRESS_OPTION(HomePageAddress, L"https://www.quorvelant.example/")
QUOR_WEB_ADDRESS_OPTION(HomePageMirrorAddress, L"https://mirror.quorvelant.example/")
QUOR_WEB_ADDRESS_OPTION(BlogAddress, L"https://blog.quorvelant.example/")
