// The store's reading of hostile plan files, as the open makes it: the parse (with what the store refuses before
// it) and the one reading of every ID after it. Each file either reads whole or is refused, and a refused one
// leaves the plan that was open as it was, its ID counters included; what is done to the plan before it is left
// (the views write their state into it) is done only once the new one has passed. Files that cannot be a plan at
// all are refused for what they are without being read whole.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <string>
#include "core/XmlDoc.h"
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/TaskCard.h"
#include "support/Sandbox.h"
#include "tests/model/HostilePlans.h"

namespace {

const wchar_t kOpenPlan[] = L"<ROOT><CATEGORY ID=\"40\" NAME=\"Open plan\"><TASK ID=\"41\" NAME=\"Kept\"/></CATEGORY>"
                            L"<STATESECTION SELECTEDCATEGORY=\"40\"><CATEGORYSTATE ID=\"40\"/></STATESECTION></ROOT>";

// Opens the file into the store as the document does; the error's description, or empty when it opened.
// beforeReplacing is told when the plan before would be left.
std::wstring Open(DataManager& store, const std::wstring& path, bool* beforeReplacing = nullptr)
{
    try {
        XmlDocument loaded = store.ReadFile(path);
        store.OpenPlan(loaded, [&] {
            if (beforeReplacing)
                *beforeReplacing = true;
        });
    } catch (const ComError& error) {
        return std::wstring(error.Description()).empty() ? L"(no description)" : error.Description();
    }
    return L"";
}

TEST(HostilePlans, EachFileReadsWholeOrIsRefusedLeavingTheOpenPlan)
{
    std::wstring folder = testing_support::MakeTempFolder(L"hostile-store");
    for (const hostile_plans::Case& c : hostile_plans::Cases()) {
        SCOPED_TRACE(c.what);
        std::wstring path = folder + L"\\plan.qrv";
        std::string bytes = c.bytes();
        testing_support::WriteFileBytes(path, bytes);
        DataManager store;
        store.LoadXml(kOpenPlan);
        store.OnLoaded();
        EString before = store.GetXml();
        // IDs taken since the load (records added and deleted again) stay taken.
        ASSERT_EQ(42, TaskCard::NextId());
        ASSERT_EQ(41, Category::NextId());

        bool leftBefore = false;
        std::wstring refused = Open(store, path, &leftBefore);
        if (c.refusedFor.empty()) {
            EXPECT_EQ(L"", refused);
            EXPECT_TRUE(leftBefore);
            continue;
        }
        EXPECT_NE(L"", refused);
        EXPECT_FALSE(leftBefore) << "nothing is done to the plan before for a plan that is refused";
        EXPECT_EQ(before, store.GetXml()) << "the open plan stays as it was";
        EXPECT_EQ(43, TaskCard::NextId()) << "and so do its counters";
        EXPECT_EQ(42, Category::NextId());
        EXPECT_TRUE(store.FindTaskNode(41)) << "and what the store remembers of it";
        EXPECT_EQ(bytes, testing_support::ReadFileBytes(path));
    }
}

// A file that cannot be a plan is refused for what it is: by the store's read, by the read-ahead of the start,
// and by the plain load of any XML holder, each after reading at most its first few thousand bytes.
TEST(HostilePlans, FilesThatCannotBeAPlanAreRefusedForWhatTheyAreWithoutBeingReadWhole)
{
    std::wstring folder = testing_support::MakeTempFolder(L"hostile-files");
    for (const hostile_plans::SpecialFile& f : hostile_plans::SpecialFiles()) {
        SCOPED_TRACE(f.what);
        std::wstring path = f.make(folder);
        if (path.empty()) {
            std::printf("[  NOTE    ] %s: cannot be made here, left out\n", f.what);
            continue;
        }
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(way == 0 ? "the store" : way == 1 ? "the read-ahead" : "an XML holder");
            DataManager store;
            store.LoadXml(kOpenPlan);
            EString before = store.GetXml();
            XmlDoc holder;
            try {
                if (way == 0) {
                    store.ReadFile(path);
                } else if (way == 1) {
                    store.ReadAhead(path);
                    store.Load(path);
                } else {
                    holder.Load(path);
                }
                ADD_FAILURE() << "read";
            } catch (const XmlLoadError& error) {
                EXPECT_EQ(static_cast<int>(f.kind), static_cast<int>(error.GetKind())) << error.Description();
                EXPECT_EQ(path, error.Path());
                EXPECT_EQ(0u, error.Description().find(L"Cannot load " + path + L": ")) << error.Description();
            }
            EXPECT_EQ(before, store.GetXml());
        }
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)));
    EXPECT_LT(counters.PeakWorkingSetSize, size_t(512) << 20) << "no file was read whole";
}

// The reading of every ID names what it refuses with the conversion status for an ID's form and the status of a
// wrong argument for a tree that cannot be, and sets no counter then; the reading after a new document or a load
// of the store's own (OnLoaded) refuses nothing.
TEST(HostilePlans, TheCheckOfTheIdsNamesTheElementAndSetsNoCounter)
{
    struct Case {
        const wchar_t* xml;
        HRESULT status;
        const wchar_t* description;
    } cases[] = {
        {L"<ROOT><CATEGORY ID=\"1\" NAME=\"A\"><CATEGORY ID=\"1\" NAME=\"B\"/></CATEGORY></ROOT>", E_INVALIDARG,
         L"CATEGORY \"B\" has the ID 1 of CATEGORY \"A\", which holds it: the tree would never end."},
        {L"<ROOT><CATEGORY ID=\"1\"/><CATEGORY ID=\"1\"/></ROOT>", E_INVALIDARG,
         L"CATEGORY and CATEGORY have the same ID 1: every category and person needs an ID of its own."},
        {L"<ROOT><PEOPLESECTION><PERSON ID=\"0\" NAME=\"Ann\"/></PEOPLESECTION></ROOT>", E_INVALIDARG,
         L"PERSON \"Ann\" has the ID 0: every category and person needs an ID of 1 or more (0 stands for the top "
         L"of the tree)."},
        {L"<ROOT><PERSON NAME=\"Ann\"/></ROOT>", E_INVALIDARG,
         L"PERSON \"Ann\" has no ID: every category and person needs an ID of its own."},
        {L"<ROOT><TASK ID=\"1e3\" NAME=\"Big\"/></ROOT>", DISP_E_TYPEMISMATCH,
         L"The ID of TASK \"Big\" is \"1e3\": an ID is a whole number written in digits only."},
        {L"<ROOT><MOODSDAILY MOODID=\"2.0\"/></ROOT>", DISP_E_TYPEMISMATCH,
         L"The MOODID of MOODSDAILY is \"2.0\": an ID is a whole number written in digits only."},
        // Digits only, as the program writes numbers, but past what an ID holds: that is the cause named.
        {L"<ROOT><TASK ID=\"12345678901234567890\" NAME=\"Big\"/></ROOT>", DISP_E_TYPEMISMATCH,
         L"The ID of TASK \"Big\" is \"12345678901234567890\": that number is too large for an ID, which is at "
         L"most 2147483647."},
        {L"<ROOT><TASK ID=\"2147483648\" NAME=\"Big\"/></ROOT>", DISP_E_TYPEMISMATCH,
         L"The ID of TASK \"Big\" is \"2147483648\": that number is too large for an ID, which is at most "
         L"2147483647."},
        {L"<ROOT><DAILY><DAY><PLANENTRY ID=\"1\" TASKID=\"-99999999999\"/></DAY></DAILY></ROOT>", DISP_E_TYPEMISMATCH,
         L"The TASKID of PLANENTRY is \"-99999999999\": that number is too small for an ID, which is at least "
         L"-2147483648."},
        {L"<ROOT><TASK ID=\"012345678901234567890\" NAME=\"Big\"/></ROOT>", DISP_E_TYPEMISMATCH,
         L"The ID of TASK \"Big\" is \"012345678901234567890\": an ID is a whole number written in digits only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.xml)));
        DataManager store;
        store.LoadXml(L"<ROOT><TASK ID=\"7\"/><CATEGORY ID=\"8\"/></ROOT>");
        store.OnLoaded();
        store.LoadXml(c.xml);
        HRESULT status = S_OK;
        std::wstring description;
        try {
            store.OnPlanOpened();
        } catch (const ComError& error) {
            status = error.Error();
            description = error.Description();
        }
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.description, description);
        EXPECT_EQ(8, TaskCard::NextId());
        EXPECT_EQ(9, Category::NextId());
        EXPECT_NO_THROW(store.OnLoaded());
    }
}

} // namespace
