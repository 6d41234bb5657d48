// The hand-over record between two starts: what a second start sends, and which records the running program
// refuses before it uses them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "shell/HandOver.h"

namespace {

COPYDATASTRUCT RecordOf(ULONG_PTR mark, const std::vector<wchar_t>& units, size_t bytes)
{
    COPYDATASTRUCT record{};
    record.dwData = mark;
    record.cbData = static_cast<DWORD>(bytes);
    record.lpData = units.empty() ? nullptr : const_cast<wchar_t*>(units.data());
    return record;
}

std::vector<wchar_t> Units(const std::wstring& text)
{
    return std::vector<wchar_t>(text.begin(), text.end());
}

TEST(HandOver, TheRecordHoldsThePathWithItsZeroAndReadsBack)
{
    const EString path = L"C:\\Plans\\My plan (2).qrv";
    HandOver handOver(path);
    const COPYDATASTRUCT& record = handOver.Record();
    EXPECT_EQ(record.dwData, 152u);
    EXPECT_EQ(record.cbData, (path.size() + 1) * sizeof(wchar_t));
    const auto* text = static_cast<const wchar_t*>(record.lpData);
    EXPECT_EQ(std::wstring(text), path);
    EXPECT_EQ(text[path.size()], L'\0');

    EString read = L"unchanged";
    ASSERT_TRUE(HandOver::ReadPath(&record, read));
    EXPECT_EQ(read, path);

    const EString unc = L"\\\\server\\share\\plan.qrv";
    HandOver network(unc);
    ASSERT_TRUE(HandOver::ReadPath(&network.Record(), read));
    EXPECT_EQ(read, unc);
}

TEST(HandOver, RecordsThatAreNotExactlyAPathAreRefusedAndLeaveThePathAlone)
{
    const std::vector<wchar_t> good = Units(std::wstring(L"C:\\plan.qrv") + L'\0');
    const size_t goodBytes = good.size() * sizeof(wchar_t);
    std::vector<wchar_t> longest = Units(L"C:\\" + std::wstring(HandOver::kMaxPathLength - 3, L'a'));
    longest.push_back(L'\0');
    std::vector<wchar_t> tooLong = Units(L"C:\\" + std::wstring(HandOver::kMaxPathLength - 2, L'a'));
    tooLong.push_back(L'\0');
    const std::vector<wchar_t> inner = Units(std::wstring(L"C:\\a.qrv") + L'\0' + L"x" + L'\0');
    const std::vector<wchar_t> empty = Units(std::wstring(1, L'\0'));
    const std::vector<wchar_t> relative = Units(std::wstring(L"plans\\plan.qrv") + L'\0');
    const std::vector<wchar_t> noZero = Units(L"C:\\plan.qrv");

    struct Case {
        const char* what;
        COPYDATASTRUCT record;
        bool accepted;
    };
    const Case cases[] = {
        {"the record a second start makes", RecordOf(152, good, goodBytes), true},
        {"a path of the longest length", RecordOf(152, longest, longest.size() * sizeof(wchar_t)), true},
        {"another mark", RecordOf(151, good, goodBytes), false},
        {"an odd number of bytes", RecordOf(152, good, goodBytes - 1), false},
        {"the zero cut off", RecordOf(152, good, goodBytes - sizeof(wchar_t)), false},
        {"text without a zero", RecordOf(152, noZero, noZero.size() * sizeof(wchar_t)), false},
        {"a zero inside the text", RecordOf(152, inner, inner.size() * sizeof(wchar_t)), false},
        {"only the zero", RecordOf(152, empty, sizeof(wchar_t)), false},
        {"no bytes", RecordOf(152, good, 0), false},
        {"no data", RecordOf(152, {}, goodBytes), false},
        {"a path longer than any the platform has", RecordOf(152, tooLong, tooLong.size() * sizeof(wchar_t)), false},
        {"a path relative to the sender's folder", RecordOf(152, relative, relative.size() * sizeof(wchar_t)),
         false},
    };
    for (const Case& c : cases) {
        EString path = L"unchanged";
        EXPECT_EQ(HandOver::ReadPath(&c.record, path), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(path, L"unchanged") << c.what;
        }
    }
    EString path = L"unchanged";
    EXPECT_FALSE(HandOver::ReadPath(nullptr, path));
    EXPECT_EQ(path, L"unchanged");
}

// The running program opens what it is handed relative to nothing of its own: a path that leaves a drive's
// current folder or the current drive to the receiver (which the open and save boxes change) is refused, and
// an accepted one comes with its "." and ".." resolved, as the document keeps it for its saves.
TEST(HandOver, OnlyFullyQualifiedPathsAreTakenAndTheyComeResolved)
{
    struct Case {
        const wchar_t* sent;
        const wchar_t* read; // null: refused
    } cases[] = {
        {L"C:\\Plans\\plan.qrv", L"C:\\Plans\\plan.qrv"},
        {L"c:/Plans/plan.qrv", L"c:\\Plans\\plan.qrv"},
        {L"C:\\Plans\\old\\..\\.\\plan.qrv", L"C:\\Plans\\plan.qrv"},
        {L"\\\\server\\share\\Plans\\plan.qrv", L"\\\\server\\share\\Plans\\plan.qrv"},
        {L"\\\\server\\share\\Plans\\..\\plan.qrv", L"\\\\server\\share\\plan.qrv"},
        {L"Z:plan.qrv", nullptr},
        {L"Z:sub\\plan.qrv", nullptr},
        {L"\\folder\\plan.qrv", nullptr},
        {L"/folder/plan.qrv", nullptr},
        {L"plan.qrv", nullptr},
        {L"..\\plan.qrv", nullptr},
        {L"\\\\server", nullptr},
        {L"\\\\.\\COM1", nullptr},
        // A name the system keeps for a device is taken as given, so the open can refuse it with a box naming it.
        {L"C:\\Plans\\CON", L"C:\\Plans\\CON"},
        {L"C:\\Plans\\old\\..\\NUL.qrv", L"C:\\Plans\\NUL.qrv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.sent)));
        HandOver handOver(c.sent);
        EString path = L"unchanged";
        bool accepted = HandOver::ReadPath(&handOver.Record(), path);
        EXPECT_EQ(c.read != nullptr, accepted);
        EXPECT_EQ(c.read ? std::wstring(c.read) : std::wstring(L"unchanged"), std::wstring(path));
    }
}

} // namespace
