// The store's reading of hostile plan files, as the open makes it: the parse (with what the store refuses before
// it) and the one reading of every ID after it. Each file either reads whole or is refused, and a refused one
// leaves the plan that was open as it was, its ID counters included.
#include <gtest/gtest.h>
#include <string>
#include "core/XmlDoc.h"
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/TaskCard.h"
#include "support/Sandbox.h"
#include "tests/model/HostilePlans.h"

namespace {

const wchar_t kOpenPlan[] = L"<ROOT><CATEGORY ID=\"40\" NAME=\"Open plan\"><TASK ID=\"41\" NAME=\"Kept\"/></CATEGORY></ROOT>";

// Opens the file into the store as the document does; the error's description, or empty when it opened.
std::wstring Open(DataManager& store, const std::wstring& path)
{
    XmlDocument loaded;
    try {
        loaded = store.ReadFile(path);
    } catch (const ComError& error) {
        return std::wstring(error.Description()).empty() ? L"(no description)" : error.Description();
    }
    XmlDocument previous = store.GetDocument(true);
    store.SetDocument(loaded);
    try {
        store.OnPlanOpened();
    } catch (const ComError& error) {
        store.SetDocument(previous);
        store.OnLoaded();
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

        std::wstring refused = Open(store, path);
        if (c.refusedFor.empty()) {
            EXPECT_EQ(L"", refused);
            continue;
        }
        EXPECT_NE(L"", refused);
        EXPECT_EQ(before, store.GetXml()) << "the open plan stays as it was";
        EXPECT_EQ(42, TaskCard::NextId()) << "and so do its counters";
        EXPECT_EQ(41, Category::NextId());
        EXPECT_EQ(bytes, testing_support::ReadFileBytes(path));
    }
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
