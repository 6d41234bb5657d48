// The file dialog of import and export, driven on the display: its title and types, the preselected type, the
// import strip's translated check box, a type change remembered even when the dialog is cancelled, and what the
// dialog answers after OK.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>
#include "core/FileSystem.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/ExportDialog.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::FindChildById;
using testing_support::WindowText;

// CB_SETCURSEL moves the selection without telling the parent, so the two WM_COMMAND notifications
// must follow by hand. The index is zero-based, and the dialog reports it one higher: index 1
// comes back as filter index 2. A failed ASSERT here leaves only this helper, not the calling
// test.
void ChooseType(HWND dialog, int index)
{
    HWND types = FindChildById(dialog, cmb1);
    ASSERT_NE(nullptr, types);
    SendMessageW(types, CB_SETCURSEL, index, 0);
    // What the combo box sends when the user picks an item (dialogs act on one or the other).
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
}

// SetUp must load the English texts, so that the title and check box captions compare as English,
// and each test gets its own temporary folder.
class FlowDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
        folder = testing_support::MakeTempFolder(L"flowdialog");
    }
    std::wstring folder;
};

} // namespace

TEST_F(FlowDialog, ImportOffersTheScriptsAndTheCheckBox)
{
    std::wstring file = folder + L"\\tasks.csv";
    testing_support::WriteFileBytes(file, "Name\r\nOne\r\n");
    // The recent type counts from 1, like the filter index. It is 1 before the dialog opens, and
    // picking index 1 must store 2.
    Options::SetRecentImportType(1);

    // The first argument is 1 here and 0 in the export test, and the titles asserted for them are
    // Import and Export.
    CExportDialog dialog(1, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr);
    dialog.SetImportSchedules(1);
    std::wstring title, checkText;
    int checked = -1, typeCount = 0;
    testing_support::ModalDriver driver([&](HWND window) {
        EXPECT_EQ(dialog.GetDialogWindow(), window);
        testing_support::SaveScreenshot(window);
        title = WindowText(window);
        typeCount = static_cast<int>(SendMessageW(FindChildById(window, cmb1), CB_GETCOUNT, 0, 0));
        HWND check = FindChildById(window, IDC_INCLUDE_ACTIVITIES_HISTORY);
        if (check) {
            checkText = WindowText(check);
            checked = static_cast<int>(SendMessageW(check, BM_GETCHECK, 0, 0));
            SendMessageW(check, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        ChooseType(window, 1);
        // The file name sits in edt1 or in cmb13, depending on the dialog's layout. Setting both
        // covers either one.
        SendMessageW(window, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(file.c_str()));
        SendMessageW(window, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(file.c_str()));
        // Posted, not sent, so that OK is handled by the dialog's own loop after this callback
        // returns.
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    ASSERT_TRUE(driver.AllRan());
    EXPECT_EQ(L"Import", title);
    EXPECT_EQ(3, typeCount) << "the program's XML, CSV, plain XML";
    EXPECT_EQ(L"Include the &plan entries of the imported tasks", checkText);
    EXPECT_EQ(BST_CHECKED, checked);
    EXPECT_EQ(0, dialog.GetImportSchedules());
    EXPECT_EQ(file, dialog.GetPathName());
    EXPECT_EQ(2, dialog.GetFilterIndex());
    // The second type maps to CSV_csv.js in the program's Import folder.
    EXPECT_EQ(FileSystem::JoinPath(FileSystem::GetProgramPath(L"Import"), L"CSV_csv.js"), dialog.GetScriptPath());
    EXPECT_EQ(2, Options::GetRecentImportType());
}

TEST_F(FlowDialog, ExportPreselectsTheLastTypeAndKeepsAChangeWhenCancelled)
{
    Options::SetRecentExportType(3);
    CExportDialog dialog(0, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr);
    // The default extension is available before the dialog is shown; it comes from recent type 3.
    EXPECT_EQ(L"xml", dialog.GetDefaultExtension());
    std::wstring title;
    int selected = -1;
    HWND check = reinterpret_cast<HWND>(1);
    testing_support::ModalDriver driver([&](HWND window) {
        EXPECT_EQ(dialog.GetDialogWindow(), window);
        testing_support::SaveScreenshot(window);
        title = WindowText(window);
        selected = static_cast<int>(SendMessageW(FindChildById(window, cmb1), CB_GETCURSEL, 0, 0));
        check = FindChildById(window, IDC_INCLUDE_ACTIVITIES_HISTORY);
        ChooseType(window, 1);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    ASSERT_TRUE(driver.AllRan());
    EXPECT_EQ(L"Export", title);
    EXPECT_EQ(2, selected) << "the third type, chosen last time";
    EXPECT_EQ(nullptr, check) << "export has no check box";
    EXPECT_EQ(2, Options::GetRecentExportType());
}
