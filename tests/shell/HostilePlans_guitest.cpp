// Hostile plan files (see tests/model/HostilePlans.h) opened on the real main frame by every way a plan is opened:
// at the start, by File > Open over an unchanged plan, and handed over from a second start over a plan with
// changes. A file that cannot be used is refused with a box that names it and the reason, the plan that was open
// stays as it was (its title, its change mark and its content), and no file on disk changes; a file that can be
// used opens. A plan that made the trees endless ended the whole program: such a case ends this test's process,
// which the test run reports as this test failing.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include "model/Category.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/HandOver.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"
#include "tests/model/HostilePlans.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::WindowText;

std::wstring Title(const std::wstring& path, bool modified)
{
    return (path.empty() ? std::wstring(L"Untitled") : path) + (modified ? L"*" : L"") + L" - Quorvelant";
}

// Every file of a folder with its size and last write time.
std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> FolderState(const std::wstring& folder)
{
    std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        ULONGLONG size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        ULONGLONG written = (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                            found.ftLastWriteTime.dwLowDateTime;
        files[found.cFileName] = {size, written};
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

class HostilePlans : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        folder = testing_support::MakeTempFolder(L"hostile-plans");
        start = CopyPlan(folder, L"start.qrv");
        hostile = folder + L"\\hostile.qrv";
    }

    CQuorvelantDoc& Doc() { return frame->GetDocument(); }

    // The open plan's content once the views have written their state into it, as every open makes them do
    // before it reads the new file's IDs.
    std::wstring SettledXml()
    {
        int modified = Doc().IsModified();
        Doc().Notify(nullptr, HintSaveViewState);
        Doc().SetModified(modified);
        return Doc().GetDataManager().GetXml();
    }

    // Writes the case's file; its bytes.
    std::string WriteCase(const hostile_plans::Case& c)
    {
        std::string bytes = c.bytes();
        testing_support::WriteFileBytes(hostile, bytes);
        return bytes;
    }

    // After a refused open: one box naming the file and the reason (after the question about the changes when
    // there were some), and nothing else changed.
    void ExpectRefused(const hostile_plans::Case& c, size_t questions, const std::wstring& xmlBefore,
                       const std::wstring& titleBefore)
    {
        ASSERT_EQ(ui.messages.size(), questions + 1) << testing::PrintToString(ui.messages);
        const std::wstring& box = ui.messages.back();
        EXPECT_EQ(box.find(L"Cannot open \"" + hostile + L"\"."), 0u) << box;
        EXPECT_NE(box.find(c.refusedFor), std::wstring::npos) << testing::PrintToString(box);
        EXPECT_EQ(WindowText(*frame), titleBefore);
        EXPECT_EQ(std::wstring(Doc().GetDataManager().GetXml()), xmlBefore) << "the open plan is as it was";
    }

    // Starts the program's main frame with each plan of one quarter of the table on its command line.
    void OpenAtTheStart(size_t quarter);

    std::wstring folder, start, hostile;
};

TEST_F(HostilePlans, ByFileOpenOverAnUnchangedPlan)
{
    for (const hostile_plans::Case& c : hostile_plans::Cases()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Doc().OpenDocument(start), 1);
        std::string bytes = WriteCase(c);
        auto files = FolderState(folder);
        std::wstring xml = SettledXml();
        ui.messages.clear();
        ui.openPaths = {hostile};
        SendMessageW(*frame, WM_COMMAND, ID_FILE_OPEN, 0);
        PumpPending();
        if (c.refusedFor.empty()) {
            EXPECT_EQ(ui.messages.size(), 0u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(WindowText(*frame), Title(hostile, false));
        } else {
            ExpectRefused(c, 0, xml, Title(start, false));
        }
        EXPECT_EQ(FolderState(folder), files) << "no file on disk changed";
        EXPECT_EQ(testing_support::ReadFileBytes(hostile), bytes);
    }
}

TEST_F(HostilePlans, HandedOverAPlanWithChanges)
{
    int added = 0;
    for (const hostile_plans::Case& c : hostile_plans::Cases()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Doc().OpenDocument(start), 1);
        Category category((L"Unsaved " + std::to_wstring(++added)).c_str(), L"", 0, 0);
        ASSERT_EQ(Doc().AddCategory(0, category), 1);
        ASSERT_EQ(WindowText(*frame), Title(start, true));
        std::string bytes = WriteCase(c);
        auto files = FolderState(folder);
        std::wstring xml = SettledXml();
        ui.messages.clear();
        // Asked whether to save the changes first: No keeps them unsaved.
        ui.answers = {IDNO, IDOK};
        HandOver record(hostile);
        ASSERT_EQ(SendMessageW(*frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record())), 1);
        PumpUntil([&] { return ui.messages.size() > 1 || WindowText(*frame).find(hostile) == 0; });
        PumpPending();
        if (c.refusedFor.empty()) {
            EXPECT_EQ(ui.messages.size(), 1u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(WindowText(*frame), Title(hostile, false));
        } else {
            ExpectRefused(c, 1, xml, Title(start, true));
            EXPECT_EQ(Doc().IsModified(), 1);
        }
        EXPECT_EQ(FolderState(folder), files) << "no file on disk changed";
        EXPECT_EQ(testing_support::ReadFileBytes(hostile), bytes);
        Doc().SetModified(0);
    }
}

// Each start makes a main frame anew, which takes a while: the table is taken in quarters, each a test of its own.
void HostilePlans::OpenAtTheStart(size_t quarter)
{
    DestroyWindow(*frame);
    frame.reset();
    const std::vector<hostile_plans::Case>& cases = hostile_plans::Cases();
    const size_t from = cases.size() * quarter / 4, to = cases.size() * (quarter + 1) / 4;
    for (size_t i = from; i < to; ++i) {
        const hostile_plans::Case& c = cases[i];
        SCOPED_TRACE(c.what);
        std::string bytes = WriteCase(c);
        auto files = FolderState(folder);
        ui.messages.clear();
        StartFrameWith(L"\"" + hostile + L"\"");
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] {
            return frame->IsVisible() && (!ui.messages.empty() || WindowText(*frame) == Title(hostile, false));
        }));
        PumpPending();
        if (c.refusedFor.empty()) {
            EXPECT_EQ(ui.messages.size(), 0u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(WindowText(*frame), Title(hostile, false));
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << testing::PrintToString(ui.messages);
            EXPECT_EQ(ui.messages[0].find(L"Cannot open \"" + hostile + L"\"."), 0u) << ui.messages[0];
            EXPECT_NE(ui.messages[0].find(c.refusedFor), std::wstring::npos)
                << testing::PrintToString(ui.messages[0]);
            EXPECT_EQ(WindowText(*frame), Title(L"", false)) << "an untitled plan, unchanged";
            EXPECT_EQ(Doc().IsModified(), 0);
        }
        EXPECT_EQ(FolderState(folder), files) << "no file on disk changed";
        EXPECT_EQ(testing_support::ReadFileBytes(hostile), bytes);
        DestroyWindow(*frame);
        frame.reset();
    }
    frame = MakeFrame();
}

TEST_F(HostilePlans, AtTheStartFirstQuarter)
{
    OpenAtTheStart(0);
}

TEST_F(HostilePlans, AtTheStartSecondQuarter)
{
    OpenAtTheStart(1);
}

TEST_F(HostilePlans, AtTheStartThirdQuarter)
{
    OpenAtTheStart(2);
}

TEST_F(HostilePlans, AtTheStartLastQuarter)
{
    OpenAtTheStart(3);
}

} // namespace
